/*
 * Turns the arguments of each column helper into one ui::GridColumn, so shown and hidden columns
 * differ only in their flags, caption and width. The pop-up actions pass the layout name on to
 * gridlayout, and Enter is caught by an event filter on the inner tree view.
 */
#include "common/grid/GridColumns.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include "common/grid/GridLayout.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"

namespace gridcolumns {

namespace {

int add(ui::GridData& grid, const char* name, const QString& caption, int width, bool visible,
        bool numeric) {
    ui::GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    // One flag drives both settings: a column that starts hidden is not offered for customisation,
    // a shown one is.
    c.customisable = visible;
    c.numeric = numeric;
    return grid.addColumn(c);
}

}  // namespace

int shown(ui::GridData& grid, const char* name, const QString& caption, int width) {
    return add(grid, name, caption, width, true, false);
}

int hiddenKey(ui::GridData& grid, const char* name) {
    return add(grid, name, QString(), 40, false, true);
}

int hiddenText(ui::GridData& grid, const char* name) {
    return add(grid, name, QString(), 30, false, false);
}

QMenu* layoutMenu(QWidget* parent, ui::GridView* view, const QString& layoutName) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("Popup_grid1"));
    // parent is the context of the connection, so the action stops calling the lambda once parent
    // is destroyed. view is captured as a bare pointer and must live as long as the menu can be
    // used.
    menu->addAction(QStringLiteral("셋팅저장"), parent,
                    [view, layoutName] { gridlayout::SettingSave(view, layoutName); });
    menu->addAction(QStringLiteral("원래대로"), parent,
                    [layoutName] { gridlayout::SettingOriginal(layoutName); });
    view->setContextMenu(menu);
    return menu;
}

namespace {

class EnterFilter : public QObject {
  public:
    EnterFilter(QObject* parent, std::function<void()> act)
        : QObject(parent), act_(std::move(act)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                act_();
                // Returning true stops the key here, so the tree view never handles it.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> act_;
};

}  // namespace

void onEnter(ui::GridView* view, std::function<void()> act) {
    QTreeView* tv = view->treeView();
    // The tree view owns the filter and deletes it with itself. A second call adds another filter,
    // and the newest one takes the key first.
    tv->installEventFilter(new EnterFilter(tv, std::move(act)));
}

}  // namespace gridcolumns
