#pragma once
// A list window that an entry dialog it opened asks to read its rows again after a save, without
// reaching into the list's widgets.

class RefreshableList {
  public:
    virtual ~RefreshableList() = default;
    virtual void refreshList() = 0;
};
