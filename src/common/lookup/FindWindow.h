#pragma once
// A find dialog (customers, products, employees, books, cash-book items): the search text the
// caller may set before it opens, FormShow run once at the first show, and the list below the
// bar with its row indicator and its layout menu.

#include <QDialog>

#include "common/lookup/LookupRun.h"

class QBoxLayout;
class QLineEdit;

namespace ui {
class GridView;
}

namespace lookup {

class FindWindow : public QDialog, public SearchTextInput {
    Q_OBJECT
  public:
    QLineEdit* edt_find = nullptr;

    void setSearchText(const QString& text) override;
    virtual void FormShow() = 0;

  protected:
    explicit FindWindow(QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // Adds the list to `column`, taking the room left, with the layout menu saved under
    // layoutName.
    void addList(QBoxLayout* column, ui::GridView* grid, const QString& layoutName);

    bool shown_ = false;
};

}  // namespace lookup
