#pragma once
// 품목 선택: fills the goods line of a deal, an estimate or a purchase order. The registered pane
// lists the products on sale with the customer's grade price and the stock; the history pane the
// latest goods lines of the side. The unit-price mode 등록단가 / 이전단가 / 검색단가 decides which
// price a registered product brings.

#include <QDialog>
#include <QSet>
#include <optional>
#include <vector>

#include "common/lookup/GoodsLineTarget.h"
#include "common/price/UnitPrice.h"
#include "masterdata/ProductStore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class GridView;
}

class TProductChoice_f : public QDialog {
    Q_OBJECT
  public:
    explicit TProductChoice_f(QWidget* parent = nullptr);
    ~TProductChoice_f() override;

    int cu_no = 0;
    QString clas;
    int g1SelectLine = -1;
    int g2SelectLine = -1;

    QComboBox* cmbType;
    QPushButton *btnProduct, *btn_ext;
    QWidget* pnlReg1;
    QCheckBox* chbReg;
    QLineEdit* edtFindReg;
    QComboBox* cmbFindReg;
    QPushButton *btnFindReg, *btnFindRegAll;
    ui::GridView* pcGrid1;
    QWidget* pnlHistory1;
    QCheckBox* chbHistory;
    QLineEdit* edtFindHistory;
    QComboBox *cmbFindHistory, *cmbCustomer;
    QPushButton* btnFindHistory;
    ui::GridView* pcGrid2;

    void FormShow();
    void acFindRegAll();
    void acFindReg();
    void acFindComp();
    void acFindHistory();
    void acGrid1Click();
    void acGrid2Click();
    // The list of cmbType / cmbCustomer closed: offer to keep the choice.
    void cmbTypeCloseUp();
    void cmbCustomerCloseUp();
    void setRegisteredMode(bool registered);
    // The products the customer traded on this side, as listed last.
    const QSet<int>& tradedProducts() const { return traded_; }

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::optional<price::Side> side() const;
    std::optional<QString> regFilter(bool* byCode) const;
    void loadTraded(const std::optional<QString>& find, bool byCode);
    void fillRegistered(std::vector<masterdata::ProductRow> rows);
    void fillHistory(std::vector<price::HistoryLine> lines);
    void write(const GoodsLinePick& pick);
    GoodsLinePick registeredPick(const masterdata::ProductRow& p) const;
    static GoodsLinePick historyPick(const price::HistoryLine& h);

    std::vector<masterdata::ProductRow> regRows_;
    std::vector<price::HistoryLine> historyRows_;
    QSet<int> traded_;
    int colNo, colCode, colName, colGukuk, colDanwi, colIn, colOut, colVat, colNow, colSafe;
    int hCuNo, hPrNo, hDate, hCuCode, hCuNick, hPrCode, hName, hGukuk, hDanwi, hSu, hDan, hVat,
        hGum, hSaleVat, hSum;
    bool shown_ = false;
    bool mirroring_ = false;
};

extern TProductChoice_f* ProductChoice_f;
