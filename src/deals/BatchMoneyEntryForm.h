#pragma once
// The form both batch entries share: the title, the grid of every active customer and the
// three buttons. TPayment_f (collections E, payments F) and TDiscount_f (discounts G, H) differ
// only in their columns and in the kind they take from their opener.

#include <QDialog>
#include <functional>
#include <memory>

#include "deals/BatchMoneyEntry.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/CloseGuard.h"

class QLabel;
class QPushButton;

namespace ui {
class GridView;
}

namespace deals {

class BatchMoneyEntryForm : public QDialog {
    Q_OBJECT
  public:
    ~BatchMoneyEntryForm() override;

    int SelectNO = 0;  // cs_no of the header written last

    QLabel* lab_gerae;
    ui::GridView* grid;
    QPushButton *btn_savenclose, *btn_help, *btn_close;

    // The rows; null until the form is shown.
    BatchMoneyEntry* entry() const { return entry_.get(); }

    // "완료닫기": checks, writes every ticked row in one transaction, refreshes the opener and
    // closes. A refused or failed save keeps the form open with every row as it was.
    void ac_savecloseExecute();
    // True when a row was ticked or an amount or memo typed since the form was shown.
    bool unsaved() const;
    // Esc, the title bar's X and 취소닫기 ask before unsaved rows are dropped.
    void reject() override;

  protected:
    BatchMoneyEntryForm(QWidget* parent, bool discount);
    void showEvent(QShowEvent* e) override;
    // The kind the opener asks for, read when the form is shown; empty when none says.
    virtual QString openerKind() = 0;
    // The title for the kind.
    virtual QString title(QChar kind) const = 0;

  private:
    void FormShow();

    bool discount_;
    bool shown_ = false;
    bool completing_ = false;   // 완료닫기 is running
    ui::FormSnapshot atDoubt_;  // the rows when their save became not known
    ui::FormSnapshot typed_;    // the rows as the form was shown with them
    // Whether the rows are as the save in doubt wrote them.
    std::function<bool()> unchangedSinceDoubt() const;
    std::unique_ptr<BatchMoneyEntry> entry_;
    ui::CellStyle checkedStyle_;
};

}  // namespace deals
