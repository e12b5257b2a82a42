#pragma once
// The window every master list (customers, products, employees, product groups, cash-book items,
// books) is: a list, an entry panel and the column 등록 / 수정 / 삭제 / 저장 / 취소. It keeps the
// list and the panel on one record, asks before typed work is dropped, shows a listed record
// read-only, opens a new or an edited entry, runs the save and shows what was saved, takes a
// deleted record's row away, and prints and exports the list under the report right. Each window
// fills in the steps that are its own: its fields, what a stored record shows, and its save and
// delete rules.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "common/entry/MasterEntry.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/PrintStyles.h"
#include "common/program/ReportRight.h"
#include "platform/print/PrintEngine.h"
#include "platform/ui/CloseGuard.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ui {
class GridView;
}
namespace nextcode {
struct CodeTable;
}

namespace masterentry {

class MasterWindow : public QDialog {
    Q_OBJECT
  public:
    QPushButton *ac_new = nullptr, *ac_edt = nullptr, *ac_del = nullptr, *ac_sav = nullptr,
                *ac_cnc = nullptr;
    QString iporsu;  // "i" while 등록, "s" while 수정
    int no = 0;      // the panel's record; 0 for none
    QString code;    // its code as the list showed it

    Mode mode() const { return entry_.mode(); }
    // True while 등록 or 수정 holds a value other than the one the panel was opened with.
    bool unsaved() const;
    // Esc, the title bar's X and 닫기 ask before typed work is dropped.
    void reject() override;

    // Run once, when the window is first shown.
    virtual void FormShow() = 0;
    virtual void ac_newExecute() = 0;
    virtual void ac_edtExecute() = 0;
    virtual void ac_savExecute() = 0;
    virtual void ac_delExecute() = 0;
    // 취소: the panel empties and no row is current.
    void ac_cncExecute();

    // The list record whose key is `key`, -1 when none.
    int recordOfNo(int key) const;
    void focusRecord(int record);
    // Takes the list row of the deleted record away and leaves the panel empty.
    void removeShownRow();

    // 출력: the list printed under the report right (nothing without a print style).
    void ac_printExecute();
    // 엑셀 > 화면: the list as shown, to a workbook, under the report right.
    void ac_excelscreenExecute();
    // The list as printed.
    print::PrintedDocument listDocument() const;

    // Deletes the shown record through the compare a save runs (MasterEntry::remove): `write`
    // deletes it. Done, its row goes and the panel empties; another user's change shows the
    // record as now stored and deletes nothing; another user's delete takes the row away. Every
    // refusal and failure has been told. True when the record is no longer stored. The
    // delete-choice dialogs run their choice through it.
    bool removeShown(const std::function<void()>& write);
    using Remover = std::function<bool(const std::function<void()>& write)>;
    Remover remover() {
        return [this](const std::function<void()>& write) { return removeShown(write); };
    }

  protected:
    // table: the master table the window writes; an edit or a delete runs only as it was loaded.
    MasterWindow(QWidget* parent, const data::MasterTable& table);

    // The steps each window fills in.
    virtual QList<QWidget*> panelControls() const = 0;
    virtual void setEditors(bool on) = 0;
    // Empties the panel's fields and forgets its record.
    virtual void Comp_Clear() = 0;
    // Shows the stored record `no` in the panel; false when it is no longer stored. May throw.
    virtual bool loadRecord() = 0;
    // A new entry's starting values, after the fields were emptied.
    virtual void newEntry() {}

    // Binds the list to the panel (the list's key and code columns) and the entry column's
    // buttons to their handlers. Called once the widgets exist.
    void bindList(ui::GridView* grid, int keyColumn, int codeColumn);
    struct ListOutput {
        std::function<TPrintStyle*()> style;  // none: nothing is printed
        std::function<QString()> title;       // of the printed list
        QString screenTitle;                  // of the screen export
        reportright::Tell screenTell = reportright::Tell::Error;
    };
    void setListOutput(ListOutput output);
    // The list's buttons atop the window: 출력 (ac_print), which prints the list, 엑셀
    // (`excelName`), whose menu's 화면 exports the list as shown, and 닫기 (ac_ext), which closes
    // through the close guard. The window connects the menu's other two items.
    struct ListButtons {
        QPushButton *print = nullptr, *excel = nullptr, *close = nullptr;
        ExcelMenu menu;
    };
    ListButtons listButtons(const char* excelName = "btn_excel",
                            const QString& importCaption = QStringLiteral("가져오기"));
    // The list's context menu: the layout items, 그룹 모두 펼치기 / 접기, and 등록, 수정, 삭제,
    // 취소.
    QMenu* listMenu(ui::GridView* grid, const QString& layoutName);
    // Enter in `boxes` moves to the next box; in `last`, to 저장.
    void enterMovesOn(const QList<QWidget*>& boxes, QWidget* last);
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    void setMode(Mode m);
    // Shows the record of a list row in the panel (the row became current).
    void showRecord(int record);
    // The panel's record read again as stored, read-only, the typing dropped.
    void reloadShown();
    // Empties the panel: no record, idle.
    void clearPanel();
    // The row the user clicked becomes current, the panel following it.
    void chooseRow(int record);

    // 등록: after the close guard's question an empty panel, the code box holding
    // proposeCode's code (given the code of the current row, else of the list's last shown row
    // when orLast), and the focus in `first`.
    void startNew(QLineEdit* codeBox, bool orLast,
                  const std::function<QString(const std::optional<QString>&)>& proposeCode,
                  QWidget* first);
    // 등록 whose code is the next one of `table` after the current row's code (else the list's
    // last shown row's), filling gaps when `fill` is checked.
    void startNew(QLineEdit* codeBox, const nextcode::CodeTable& table, const QCheckBox* fill,
                  QWidget* first);
    // The code of the list's current row (else of its last shown row when orLast).
    std::optional<QString> focusedCode(bool orLast) const;
    // 수정 of the shown record, the focus in `first`.
    void startEdit(QWidget* first);

    struct SaveFocus {
        QWidget* missing;    // when a required field is empty
        QWidget* duplicate;  // when the code is taken
        QWidget* refused = nullptr;
    };
    // What 저장 saves: the entry 등록 opened, or the record 수정 opened.
    bool savesNew() const { return iporsu == u"i" && entry_.mode() == Mode::New; }
    bool savesEdit() const { return iporsu == u"s" && entry_.mode() == Mode::Editing; }
    // Runs the save of the new (isNew) or edited (isEdit) entry; true when saved. A refusal
    // puts the focus where it points. With neither, the panel turns read-only and idle.
    bool runSave(const SaveSteps& s, bool isNew, bool isEdit, const SaveFocus& focus);
    // Writes the saved record into its row (a new row for a new record, made current).
    int writeSavedRow(bool isNew, const std::function<void(int record)>& set);
    // After a save: the record as stored written into its row (writeSavedRow), its code and name
    // kept as the panel's.
    void keepSaved(bool isNew, const QString& storedCode, const QString& storedName,
                   const std::function<void(int record)>& set);
    // After a save: the saved record stays shown, its row current when the list shows it.
    void showSaved();
    // The delete's last steps: the question naming the shown record (nounWithParticle: "품목을"),
    // then removeShown(remove).
    void deleteShown(const QString& nounWithParticle, const std::function<void()>& remove);
    // The delete's first steps: the user's right (said as an error or as information), the
    // row moved to just before settled, a record shown. False when there is nothing to delete.
    bool mayDelete(bool tellAsError);

    // 관리's move of the shown record between in use ("I") and no longer in use ("O"): after the
    // question for its present `state` (toOut or toIn), `write` stores the other state within
    // one write that first claims the record as the panel loaded it, its in/out `column` holding
    // `state` (MasterEntry::moveInOut). Another user's change is refused naming the field, and
    // the record shown as now stored (typed work kept); another user's delete takes its row
    // away. True once the write ran; false when the user declined, the state is neither, or the
    // move was refused or failed (and said why).
    bool moveInOut(const data::MasterColumn& column, const QString& state, const QString& toOut,
                   const QString& toIn, const std::function<void(const QString& to)>& write);

    MasterEntry entry_;
    ListBinding* rows_ = nullptr;  // the list's current row is the panel's record
    int selLine = -1;              // the panel's record's list row
    QString shownName_;            // the stored name of the record the panel shows
    ui::FormSnapshot typed_;       // the panel as 등록 or 수정 opened it
    bool shown_ = false;

  private:
    // Shows the stored record `no` in the panel, read-only; empties the panel when it is gone.
    bool showPanelRecord();

    ui::GridView* list_ = nullptr;
    int keyColumn_ = 0, codeColumn_ = 0;
    QWidget* lastBox_ = nullptr;
    ListOutput output_;
};

}  // namespace masterentry
