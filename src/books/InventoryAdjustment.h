#pragma once
// The stock adjustment entry: every product with its present stock, an adjustment quantity and a
// memo per product, saved for the ticked products under one date in one write.

#include <QDialog>

#include "books/Adjustments.h"
#include "common/data/EntryInDoubt.h"
#include "platform/ui/CloseGuard.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class RefreshableList;

namespace ui {
class GridView;
}

class TInventoryAdjustment_f : public QDialog {
    Q_OBJECT
  public:
    explicit TInventoryAdjustment_f(RefreshableList* list, QWidget* parent = nullptr);
    ~TInventoryAdjustment_f() override;

    QDateEdit* dte_date;
    QLineEdit* edt_memo;
    QPushButton *btn_selectall, *btn_selectno, *ac_close, *ac_ext;
    ui::GridView* prGrid1;
    int cChoice, cPbName, cCode, cPummyung, cGukuk, cDanwi, cNowsu, cResultsu, cNo, cEdtsu, cJukyo;

    void FormShow();
    void OpenProductList();
    void FillAdjustmentGrid();
    bool isTicked(int record) const;
    void setTicked(int record, bool on);
    void btn_selectallClick();
    void btn_selectnoClick();
    // "완료닫기": saves the ticked records; on a refusal or a failure the dialog stays open with
    // its entries. True when saved.
    bool ac_extExecute();
    // True while a quantity, a memo or a tick differs from the list as it was filled.
    bool unsaved() const;
    // Esc, the title bar's X and 취소닫기 ask before typed adjustments are dropped.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void quantityEdited(int record);
    RefreshableList* list_;
    std::vector<books::AdjustmentProduct> products_;
    std::vector<double> enteredQty_;  // the quantity of each record when last seen
    bool shown_ = false;
    ui::FormSnapshot filled_;
    ui::FormSnapshot atDoubt_;  // the rows when their save became not known
    // A save whose commit reply was lost and could not be looked up yet: the keys it inserted.
    data::InDoubt<std::vector<qint64>> saveDoubt_;
    // The keys of adjustments a save in doubt stored before the rows were changed: the next
    // save replaces them with the rows as they stand.
    std::vector<qint64> replacing_;
    // Looks the save in doubt up (common/data/EntryInDoubt.h).
    data::EntryLookUp lookUpDoubt();
    QList<QWidget*> enteredControls() const;
};

extern TInventoryAdjustment_f* InventoryAdjustment_f;
