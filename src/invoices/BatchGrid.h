#pragma once
// The two grids every batch issue window shows, paper or electronic: the customer rows under
// their bands (the number, the tick, the serial and who the invoice is for stay in sight while
// the rest scrolls), and the lines of the customer clicked. The tax windows carry supply and VAT
// besides the total; the exempt windows only the total.

#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;
class PeriodShortcutPanel;

namespace ui {
class GridData;
}

namespace invoices {

// The columns of the customer grid; -1 for a column the window does not have.
struct BatchGridColumns {
    int cCount = -1, cChoice = -1, cCuno = -1, cMark1 = -1, cMark2 = -1, cCompCode = -1,
        cCompSubCode = -1, cCompName = -1, cCeo = -1, cAdd1 = -1, cAdd2 = -1, cType = -1,
        cClass = -1, cPerson1 = -1, cPhone1 = -1, cMail1 = -1, cPerson2 = -1, cPhone2 = -1,
        cMail2 = -1, cDate = -1, cPummyung = -1, cVos = -1, cTax = -1, cSum = -1, cBusiness = -1,
        cRemark = -1, cMoney = -1, cMoneyCheck = -1, cBill = -1, cUncollect = -1;
};

// Adds the bands and columns of the customer grid ("taGrid1").
BatchGridColumns designBatchGrid(ui::GridData& g, bool tax);
// Adds the columns of the line grid ("taGrid2"): quantity and price in the decimals of the
// settings, 금액 and 세액 on the tax windows only.
void designBatchLineGrid(ui::GridData& g, bool tax);

// The controls above the grids of every batch window: the title with 닫기, the 일괄적용 group
// (tick and 작성일자) and the 조회 group (side, VAT class on the tax windows, discounts, period,
// 조회). `top` is the row they stand in, left open for the window's own groups.
struct BatchTopBar {
    QPushButton* close = nullptr;
    QCheckBox* check = nullptr;
    QPushButton* batchDate = nullptr;
    QComboBox* side = nullptr;
    QComboBox* vatClass = nullptr;
    QComboBox* discounts = nullptr;
    PeriodShortcutPanel* period = nullptr;
    QPushButton* inquire = nullptr;
    QHBoxLayout* top = nullptr;
};
BatchTopBar buildBatchTopBar(QWidget* window, QVBoxLayout* v, const QString& title, bool tax);

// Takes the amounts typed in row r's 공급가액, 세액 and 합계 cells into supply, vat and total (the
// row's amounts before the edit). On a tax window the total is the supply plus the VAT: an edit
// of either sets the total, a typed total is split again (all supply when zero-rated), and the
// cells show the result, so that what is issued adds up. An exempt row's total is its supply.
void takeTypedAmounts(ui::GridData& g, int r, const BatchGridColumns& c, bool tax, bool zeroRated,
                      double& supply, double& vat, double& total);

// A payment cell: empty for no amount.
void setOptionalAmount(ui::GridData& g, int row, int column, const std::optional<double>& v);
std::optional<double> optionalAmount(const ui::GridData& g, int row, int column);

}  // namespace invoices
