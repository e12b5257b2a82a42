#pragma once
// The main window's menu tree as data: every top menu, submenu, item and separator in display
// order, with the window each item opens and the caller tags it sets first. Items whose effect
// is not simply opening a window (web pages, service pages, the electronic-invoice commands) are
// handled by the main window by name. Also the rules that disable and hide items at sign-in:
// the user's rights and the chosen electronic-invoice provider.

#include <QList>
#include <QSet>
#include <QString>

namespace menutable {

enum class Kind { Menu, Item, Separator };

struct Entry {
    const char* name = "";    // objectName of the action (and of the menu); "" for plain separators
    const char* parent = "";  // the menu that holds it; "" for the menu bar
    Kind kind = Kind::Item;
    const char* caption = "";
    const char* target = nullptr;    // class name of the window the item opens
    bool modal = false;              // the target is a modal dialog, not a tab
    const char* frm = nullptr;       // caller tag frm written before opening
    const char* opFrm3 = nullptr;    // caller tag op_frm3 written before opening
    const char* sitePage = nullptr;  // page code of the SmileEDI service pages
    bool visible = true;
};

const QList<Entry>& entries();
const Entry* find(const QString& name);

// The toolbar buttons, left to right, and the menu item whose handler each runs.
struct ToolButton {
    const char* name;
    const char* caption;
    const char* item;
};
const QList<ToolButton>& toolButtons();

// The rights columns of the signed-in user's damdang row.
struct UserRights {
    QString da_type;  // "A" administrator, "U" rights user
    QString da_deal, da_acount, da_estimate, da_management, da_report;
};

// Item and toolbar-button names to disable and to hide; a disabled menu disables all under it.
struct MenuStates {
    QSet<QString> disabled;
    QSet<QString> hidden;
    MenuStates& operator+=(const MenuStates& o);
};

MenuStates rightsStates(const UserRights& rights);
// From the settings row's ki_connected: "Hiworks", "SmileEDI" or anything else.
MenuStates providerStates(const QString& kiConnected);

}  // namespace menutable
