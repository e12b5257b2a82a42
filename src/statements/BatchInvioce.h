#pragma once
// 거래명세서 일괄 발행: the goods headers of a period with a tick each, the goods lines of the one
// clicked, and the issue of one statement per ticked header (BatchStatementIssue). The ledgers
// open it modally by its class name.

#include <QDialog>
#include <vector>

#include "statements/BatchStatementIssue.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class PeriodShortcutPanel;
namespace ui {
class GridView;
}

class TBatchInvioce_f : public QDialog {
    Q_OBJECT
  public:
    explicit TBatchInvioce_f(QWidget* parent = nullptr);
    ~TBatchInvioce_f() override;

    int SelectNO = 0;       // the header whose lines are shown; during the loop, the one printed
    int SelectedCount = 0;  // rows ticked
    bool bm_exit = false;   // the stop asked of the running loop

    QComboBox *cmb_jong, *cmb_preview;
    PeriodShortcutPanel* period;
    QPushButton *btn_view, *btn_print, *btn_cnc, *btn_ext;
    QCheckBox* cbx_check;
    ui::GridView *cxGrid1, *cxGrid2;
    QLabel *lab_count, *lab_AmountSum;
    int gCount, gChoice, gDate, gGubun, gCucode, gCuname, gDacode, gDaname, gJukyo, gSalesum, gMemo,
        gNo, gGbcode;
    int lCode, lPummyung, lGukuk, lDanwi, lSu, lDan, lGum, lVat, lSum;

    // The rows in the order they were loaded; record i of cxGrid1 is rows()[i].
    const std::vector<statements::BatchRow>& rows() const { return rows_; }
    bool running() const { return running_; }

    void ac_inquierExecute();
    void ac_prtExecute();
    void ac_cncExecute();
    void LoadHeaderLines();

  protected:
    void reject() override;

  private:
    void CountChosenHeaders();
    void setChoice(int record, bool chosen);
    void setRunning(bool on);
    std::vector<statements::BatchRow> rows_;
    bool running_ = false;
};

extern TBatchInvioce_f* BatchInvioce_f;
