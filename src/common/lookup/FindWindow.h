#pragma once
// A find dialog (customers, products, employees, books, cash-book items): the search text the
// caller may set before it opens, FormShow run once at the first show, and the list below the
// bar with its row indicator and its layout menu.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/lookup/FindDialog.h"
#include "common/lookup/LookupRun.h"
#include "platform/ui/GridView.h"

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lookup {

class FindWindow : public QDialog, public SearchTextInput {
    Q_OBJECT
  public:
    QLineEdit* edt_find = nullptr;

    void setSearchText(const QString& text) override;
    void setSearchField(SearchField field) override { searchField_ = field; }
    virtual void FormShow() = 0;

  protected:
    explicit FindWindow(QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // The bar's search text (edt_find) and, given `fields`, the field it searches (cmb_find),
    // added to `bar`. Returns the field, none without fields.
    QComboBox* addSearchText(QBoxLayout* bar, const QStringList& fields = {});
    // The bar of a lookup, added to `column`: the search text with its `fields`, then 모두
    // (btn_all), 찾기 (btn_find), 선택 (btn_choice) and 닫기 (btn_ext), made into the window's own
    // pointers. Returns the field, none without fields.
    struct BarButtons {
        QPushButton*& all;
        QPushButton*& find;
        QPushButton*& choose;
        QPushButton*& close;
    };
    QComboBox* addLookupBar(QBoxLayout* column, const QStringList& fields, const BarButtons& into);
    // The bar of a finder that may register a new record, added to `column`: 모두 (acFindAll),
    // the search text with its `fields`, 찾기 (acFiindPart), 선택 (acChoice), 신규 (acNew) and 닫기
    // (acExit).
    struct NewRecordBar {  // the window's own pointers the bar sets
        QComboBox*& field;
        QPushButton*& all;
        QPushButton*& find;
        QPushButton*& choose;
        QPushButton*& add;
        QPushButton*& close;
    };
    void addNewRecordBar(QBoxLayout* column, const QStringList& fields, const NewRecordBar& into);
    // 신규: the register (entryWindow, told under `caption`) for one new record; the list is read
    // again whatever it saved (listAll), and a record it saved is chosen (choose) from its row.
    void chooseNewRecord(const QString& entryWindow, const QString& caption, ui::GridView* grid,
                         int keyColumn, const std::function<void()>& listAll,
                         const std::function<void()>& choose);
    // Fills the list again, a row per record written by setRow(g, record, row), and shows its
    // first row current.
    template <class Row, class SetRow>
    static void fillList(ui::GridView* grid, const std::vector<Row>& rows, SetRow setRow) {
        ui::GridData& g = grid->data();
        g.beginUpdate();
        g.setRecordCount(0);
        for (const Row& r : rows) setRow(g, g.appendRecord(), r);
        g.endUpdate();
        finddialog::showFirst(grid);
    }
    // Adds the list to `column`, taking the room left, with the layout menu saved under
    // layoutName.
    void addList(QBoxLayout* column, ui::GridView* grid, const QString& layoutName);

    bool shown_ = false;
    // The field the caller asked the search text to be searched in.
    SearchField searchField_ = SearchField::Preferred;
};

}  // namespace lookup
