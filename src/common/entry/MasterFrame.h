#pragma once
// The frame every master window (customers, products, employees, product groups, cash-book
// items, books) shares around what is its own (columns, fields, SQL and rules): the list's
// print, document and screen export under the report right, the search box, the list refresh
// that keeps the panel's record, a double click that edits a row, the delete question naming
// the record and the removal of a deleted record's row.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "common/entry/MasterEntry.h"
#include "common/grid/PrintStyles.h"
#include "common/program/ReportRight.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/GridView.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace masterentry {

// The list as printed: the grid in the window's style, the list's title above and the business
// name at the foot.
print::PrintedDocument listDocument(const ui::GridData& grid, TPrintStyle& style,
                                    const QString& title);
// The list's print after the report right (an information box). No style (the main window is
// not there to give one): nothing after the right is checked.
void printList(const ui::GridData& grid, TPrintStyle* style, const QString& title, QWidget* parent);
// The list's screen export to a workbook after the report right.
void exportScreen(const ui::GridData& grid, const QString& title,
                  reportright::Tell how = reportright::Tell::Error);

// A strip added to `root`: `left` at the left and `buttons` at the right.
void addStrip(QBoxLayout* root, QWidget* left, const QList<QPushButton*>& buttons);
// The strip atop the window, added to `root`: its title in bold (lab_title) at the left and
// `buttons` at the right. Returns the title.
QLabel* titleStrip(QWidget* window, QBoxLayout* root, const QString& title,
                   const QList<QPushButton*>& buttons);

// A box of an entry panel, named `name`, taking at most maxLength characters.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength);

// A radio button named `name`.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption);

// The code box of an entry panel (edt_code, twenty characters) and its 채움 (chb_fill, checked),
// which has the proposed code fill the first gap in the codes.
void codeFields(QWidget* panel, QLineEdit*& code, QCheckBox*& fill);

// The search strip above the list, added to `root`: the group "찾기" with the text (edt_find),
// the field it searches (cmb_find, from `fields`), 찾기 (btn_find) and 모두 (btn_all). A list that
// keeps records no longer in use adds the group "보기" with the records in use, those no longer
// in use and all (rdo_in, checked, rdo_out, rdo_inout) and the group "관리" with the button that
// moves a record between the two (btn_inout).
struct SearchStrip {  // the window's own pointers the strip sets
    QLineEdit*& text;
    QComboBox*& field;
    QPushButton*& find;
    QPushButton*& all;
};
struct UseCaptions {
    QString inUse, outOfUse, move;
};
struct UseStrip {  // likewise
    QRadioButton*& inUse;
    QRadioButton*& outOfUse;
    QRadioButton*& every;
    QPushButton*& move;
};
void searchStrip(QWidget* window, QBoxLayout* root, const QStringList& fields,
                 const SearchStrip& into);
void searchStrip(QWidget* window, QBoxLayout* root, const QStringList& fields,
                 const SearchStrip& into, const UseCaptions& use, const UseStrip& useInto);

// The menu of a list's 엑셀 button: 내보내기 with 화면 (the screen) and 가져오기용 (the layout the
// import reads), and 가져오기. The window connects the three.
struct ExcelMenu {
    QMenu* menu = nullptr;
    QAction *screen = nullptr, *forImport = nullptr, *import = nullptr;
};
ExcelMenu excelMenu(QPushButton* excel, const QString& importCaption = QStringLiteral("가져오기"));

// The entry column, added to `column` above a stretch: 등록 (F2), 수정 (F3), 삭제 (F4), 저장 (F5),
// 취소 (F6) and 도움말 (F1), named ac_new, ac_edt, ac_del, ac_sav, ac_cnc and ac_help.
void entryButtons(QWidget* window, QBoxLayout* column, QPushButton*& add, QPushButton*& edit,
                  QPushButton*& del, QPushButton*& save, QPushButton*& cancel, QPushButton*& help);
// The same column without 도움말.
void entryButtons(QWidget* window, QBoxLayout* column, QPushButton*& add, QPushButton*& edit,
                  QPushButton*& del, QPushButton*& save, QPushButton*& cancel);

// Enter (Return or the keypad's) pressed: in the panel it moves to the next box, from the last
// to 저장, and presses no button.
bool isEnter(const QEvent* e);

// The search box: 찾기 and Enter in the box search, 모두 lists every record again.
void wireSearch(QLineEdit* box, QPushButton* find, QPushButton* all, QObject* context,
                const std::function<void()>& search, const std::function<void()>& listAll);

// Keeps the list and the panel on one record (ListBinding); a double click on a row shows it and
// starts editing it (edit).
ListBinding* bindList(ui::GridView* grid, int keyColumn, const MasterEntry& entry,
                      ListBinding::Panel panel, QWidget* window, const std::function<void()>& edit);

// Whether the window may replace its list with `rows`, whose key member is `key`
// (ListBinding::mayReplace): asked before anything of the list or the window's copy of it
// changes, so that No leaves both as they were.
template <class Row, class Key>
bool mayReplaceList(ListBinding* binding, const std::vector<Row>& rows, Key Row::*key) {
    return binding->mayReplace([&](int k) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const Row& r) { return int(r.*key) == k; });
    });
}

// Fills the list again, a row per record written by setRow(record, row), and keeps the panel's
// record current where listed (ListBinding::listRead). Returns the panel's record's row.
template <class Row, class SetRow>
int refill(ui::GridView* grid, ListBinding* binding, const std::vector<Row>& rows, SetRow setRow) {
    ui::GridData& g = grid->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const Row& r : rows) setRow(g.appendRecord(), r);
    g.endUpdate();
    return binding->listRead();
}

// Writes a saved record into the list: into a row appended for it (append) or into `record`.
// Returns the row, which is out of the list's range when there was none to write.
int writeRow(ui::GridData& g, bool append, int record, const std::function<void(int record)>& set);

// The delete question naming the record (deleteQuestion), asked: true on yes.
bool confirmDelete(const QString& name, const QString& nounWithParticle);

// Takes a deleted record's row out of the list; nothing for -1.
void removeRow(ui::GridData& g, int record);

}  // namespace masterentry
