/*
 * Builds the controls and grid columns that the batch issue windows share, and keeps a customer
 * row's amounts adding up after typing. The tax flag decides which amount columns exist, so a grid
 * and the amounts read from it have to be given the same flag. designBatchGrid hands back the
 * column indexes, and takeTypedAmounts reaches the cells through them; the line grid hands none
 * back. The payment helpers carry an amount that may be missing between a cell and an optional.
 */
#include "invoices/BatchGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/money/LineAmounts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "deals/DetailGrids.h"
#include "platform/ui/GridData.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

namespace invoices {

namespace {

// The band and the editor are set through the index that shown() returns, since shown() is given
// neither. The same index goes back to the caller for BatchGridColumns.
int textColumn(ui::GridData& g, const char* name, const QString& caption, int width, int band) {
    const int c = gridcolumns::shown(g, name, caption, width);
    g.column(c).band = band;
    g.column(c).editor = ui::CellEditor::Text;
    return c;
}

// Sets the Money editor on top of deals::moneyColumn, so these cells can be typed over. The line
// grid calls deals::moneyColumn directly and sets no editor.
int moneyCell(ui::GridData& g, const char* name, const QString& caption, int band) {
    const int c = deals::moneyColumn(g, name, caption, 90, deals::wonFormat());
    g.column(c).band = band;
    g.column(c).editor = ui::CellEditor::Money;
    return c;
}

}  // namespace

// The title row is added to v here, but b.top is not: the caller has to put it into a layout
// itself, or the two groups stay unplaced. No signal of these controls is connected here either;
// that is left to the caller, who finds them in the returned struct.
BatchTopBar buildBatchTopBar(QWidget* window, QVBoxLayout* v, const QString& title, bool tax) {
    BatchTopBar b;
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(ui::titleLabel(title, window), 1);
    b.close = ui::button(window, "btn_ext", QStringLiteral("닫기"));
    titleRow->addWidget(b.close);
    v->addLayout(titleRow);

    b.top = new QHBoxLayout;
    auto* all = new QGroupBox(QStringLiteral("일괄적용"), window);
    auto* allL = new QHBoxLayout(all);
    b.check = new QCheckBox(all);
    b.check->setObjectName(QStringLiteral("cbx_check"));
    b.check->setChecked(true);
    b.batchDate = ui::button(all, "btn_BatchDate", QStringLiteral("작성일자"));
    allL->addWidget(b.check);
    allL->addWidget(b.batchDate);
    b.top->addWidget(all);

    auto* query = new QGroupBox(QStringLiteral("조회"), window);
    auto* queryL = new QHBoxLayout(query);
    b.side = new QComboBox(query);
    b.side->setObjectName(QStringLiteral("cmb_gubun"));
    b.side->addItems({QStringLiteral("매출"), QStringLiteral("매입")});
    b.vatClass = new QComboBox(query);
    b.vatClass->setObjectName(QStringLiteral("cmb_cds1"));
    b.vatClass->addItems({QStringLiteral("과세"), QStringLiteral("영세")});
    // Exempt windows get this combo too, only hidden, so b.vatClass is not null there and its
    // index stays on the first entry, 과세, unless code changes it.
    b.vatClass->setVisible(tax);
    b.discounts = new QComboBox(query);
    b.discounts->setObjectName(QStringLiteral("cmb_cds2"));
    b.discounts->addItems({QStringLiteral("할인 포함"), QStringLiteral("할인 포함 안함 ")});
    // Starts on 할인 포함 안함; without this line the combo would show its first entry, which includes
    // the discounts. It runs before the caller can connect a slot, so it sets off no query.
    b.discounts->setCurrentIndex(1);
    b.period = new PeriodShortcutPanel(query);
    b.inquire = ui::button(query, "ac_inquire", QStringLiteral("조회"));
    queryL->addWidget(b.side);
    queryL->addWidget(b.vatClass);
    queryL->addWidget(b.discounts);
    queryL->addWidget(b.period);
    queryL->addWidget(b.inquire);
    b.top->addWidget(query);
    return b;
}

// The bands are added before the columns because each shown column names its band by the index
// that addBand returned. A new shown column needs its band set as well, and a field in
// BatchGridColumns if other code is to reach it.
BatchGridColumns designBatchGrid(ui::GridData& g, bool tax) {
    using namespace gridcolumns;
    BatchGridColumns c;
    const int bFirst = g.addBand({.name = QStringLiteral("band0"), .fixed = true});
    const int bSerial = g.addBand(
        {.name = QStringLiteral("band1"), .caption = QStringLiteral("일련번호"), .fixed = true});
    const int bFixed = g.addBand(
        {.name = QStringLiteral("band2"), .caption = QStringLiteral("사업자"), .fixed = true});
    const int bBiz = g.addBand({QStringLiteral("band3"), QStringLiteral("사업자")});
    const int bPerson1 = g.addBand({QStringLiteral("band4"), QStringLiteral("담당자1")});
    const int bPerson2 = g.addBand({QStringLiteral("band5"), QStringLiteral("담당자2")});
    const int bIssue = g.addBand({QStringLiteral("band6"), QStringLiteral("발행정보")});
    const int bPay = g.addBand({QStringLiteral("band7"), QStringLiteral("결제정보")});
    c.cCount = shown(g, "taGrid1TV1count", QStringLiteral("No"), 40);
    g.column(c.cCount).numeric = true;
    g.column(c.cCount).band = bFirst;
    c.cChoice = shown(g, "taGrid1TV1choice", QStringLiteral("선택"), 40);
    g.column(c.cChoice).numeric = true;
    g.column(c.cChoice).editor = ui::CellEditor::Check;
    g.column(c.cChoice).band = bFirst;
    // The hidden key gets no band and no editor here, unlike the shown columns around it.
    c.cCuno = hiddenKey(g, "taGrid1TV1cuno");
    // Neither serial column is given an editor: the number comes from the store, and BatchRun::run
    // puts its two parts into mark1 and mark2 of the row.
    c.cMark1 = shown(g, "taGrid1TV1mark1", QStringLiteral("번호1"), 45);
    g.column(c.cMark1).band = bSerial;
    c.cMark2 = shown(g, "taGrid1TV1mark2", QStringLiteral("번호2"), 45);
    g.column(c.cMark2).band = bSerial;
    c.cCompCode = textColumn(g, "taGrid1TV1compcode", QStringLiteral("등록번호"), 95, bFixed);
    c.cCompSubCode =
        textColumn(g, "taGrid1TV1compsubcode", QStringLiteral("종사업장번호"), 80, bFixed);
    c.cCompName = textColumn(g, "taGrid1TV1compname", QStringLiteral("상호"), 130, bFixed);
    c.cCeo = textColumn(g, "taGrid1TV1ceo", QStringLiteral("성명"), 70, bBiz);
    c.cAdd1 = textColumn(g, "taGrid1TV1add1", QStringLiteral("주소"), 160, bBiz);
    c.cAdd2 = textColumn(g, "taGrid1TV1add2", QStringLiteral("주소2"), 100, bBiz);
    c.cType = textColumn(g, "taGrid1TV1type", QStringLiteral("업태"), 70, bBiz);
    c.cClass = textColumn(g, "taGrid1TV1classification", QStringLiteral("종목"), 70, bBiz);
    c.cPerson1 = textColumn(g, "taGrid1TV1person1", QStringLiteral("이름1"), 60, bPerson1);
    c.cPhone1 = textColumn(g, "taGrid1TV1phone1", QStringLiteral("전화번호1"), 90, bPerson1);
    c.cMail1 = textColumn(g, "taGrid1TV1mail1", QStringLiteral("메일1"), 120, bPerson1);
    c.cPerson2 = textColumn(g, "taGrid1TV1person2", QStringLiteral("이름2"), 60, bPerson2);
    c.cPhone2 = textColumn(g, "taGrid1TV1phone2", QStringLiteral("전화번호2"), 90, bPerson2);
    c.cMail2 = textColumn(g, "taGrid1TV1mail2", QStringLiteral("메일2"), 120, bPerson2);
    c.cDate = shown(g, "taGrid1TV1Date", QStringLiteral("작성일자"), 85);
    g.column(c.cDate).band = bIssue;
    g.column(c.cDate).editor = ui::CellEditor::Date;
    c.cPummyung = textColumn(g, "taGrid1TV1pummyung", QStringLiteral("품명"), 150, bIssue);
    // On an exempt window cVos and cTax keep -1. That is why takeTypedAmounts returns before it
    // touches them when tax is false.
    if (tax) {
        c.cVos = moneyCell(g, "taGrid1TV1vos", QStringLiteral("공급가액"), bIssue);
        c.cTax = moneyCell(g, "taGrid1TV1tax", QStringLiteral("세액"), bIssue);
    }
    c.cSum = moneyCell(g, "taGrid1TV1sum", QStringLiteral("합계"), bIssue);
    c.cBusiness = shown(g, "taGrid1TV1businesscode", QStringLiteral("구분"), 50);
    g.column(c.cBusiness).band = bIssue;
    g.column(c.cBusiness).editor = ui::CellEditor::List;
    // Both halves of each pair hold the same text, so the cell's value is the word shown.
    // BatchRun::draftOf and takeStoredCells compare with exactly these words to get "y" or "c"; a
    // word changed here has to be changed there too, or the invoice loses its 구분.
    g.column(c.cBusiness).listItems = {{QStringLiteral("영수"), QStringLiteral("영수")},
                                       {QStringLiteral("청구"), QStringLiteral("청구")}};
    c.cRemark = textColumn(g, "taGrid1TV1Remark", QStringLiteral("적요"), 150, bIssue);
    // The four payment cells may stay empty. BatchRun::draftOf counts an empty one as 0.
    c.cMoney = moneyCell(g, "taGrid1TV1money", QStringLiteral("현금"), bPay);
    c.cMoneyCheck = moneyCell(g, "taGrid1TV1moneycheck", QStringLiteral("수표"), bPay);
    c.cBill = moneyCell(g, "taGrid1TV1bill", QStringLiteral("어음"), bPay);
    c.cUncollect = moneyCell(g, "taGrid1TV1uncollect", QStringLiteral("외상미수금"), bPay);
    return c;
}

void designBatchLineGrid(ui::GridData& g, bool tax) {
    using namespace gridcolumns;
    shown(g, "taGrid2TV1date", QStringLiteral("날짜"), 80);
    shown(g, "taGrid2TV1gubun", QStringLiteral("구분"), 45);
    shown(g, "taGrid2TV1code", QStringLiteral("코드"), 70);
    shown(g, "taGrid2TV1pummyung", QStringLiteral("품명"), 180);
    shown(g, "taGrid2TV1gukuk", QStringLiteral("규격"), 90);
    shown(g, "taGrid2TV1danwi", QStringLiteral("단위"), 50);
    // Without a main window there is nobody to turn the setting into a format, so whole won is
    // used. The setting is read while the grid is being designed; a preference changed later does
    // not reach columns already added.
    const auto decimals = [](const char* setting) {
        return main_f ? main_f->decimalsFormat(
                            settingsrow::text(dbmdl_f, QString::fromLatin1(setting)))
                      : deals::wonFormat();
    };
    deals::moneyColumn(g, "taGrid2TV1su", QStringLiteral("수량"), 70, decimals("ki_sosu_su"));
    deals::moneyColumn(g, "taGrid2TV1dan", QStringLiteral("단가"), 80, decimals("ki_sosu_dan"));
    if (tax) {
        deals::moneyColumn(g, "taGrid2TV1gum", QStringLiteral("금액"), 90, deals::wonFormat());
        deals::moneyColumn(g, "taGrid2TV1vat", QStringLiteral("세액"), 80, deals::wonFormat());
    }
    deals::moneyColumn(g, "taGrid2TV1sum", QStringLiteral("합계"), 90, deals::wonFormat());
}

// A missing amount is written as an invalid QVariant and not as 0, so that the cell shows nothing
// and a typed 0 remains something else.
void setOptionalAmount(ui::GridData& g, int row, int column, const std::optional<double>& v) {
    if (v)
        g.setNumber(row, column, *v);
    else
        g.setValue(row, column, QVariant());
}

// Null has to be asked for first: number() gives a plain double, which cannot tell an empty cell
// from a 0.
std::optional<double> optionalAmount(const ui::GridData& g, int row, int column) {
    if (g.isNull(row, column)) return std::nullopt;
    return g.number(row, column);
}

// Nothing tells which cell was edited; it is found by comparing the cells with supply, vat and
// total. The caller therefore has to pass the amounts the cells showed before the edit. With
// 10,000 / 1,000 / 11,000 before and 1,200 typed as VAT, the second comparison differs and the
// total becomes 11,200.
void takeTypedAmounts(ui::GridData& g, int r, const BatchGridColumns& c, bool tax, bool zeroRated,
                      double& supply, double& vat, double& total) {
    const double sum = g.number(r, c.cSum);
    // An exempt row takes its one amount as both total and supply. vat is left as the caller
    // passed it, and no cell is written.
    if (!tax) {
        total = sum;
        supply = sum;
        return;
    }
    const double vos = g.number(r, c.cVos), v = g.number(r, c.cTax);
    // Supply and VAT are looked at before the total, so when one of them changed, a total that
    // differs as well is overwritten by their sum.
    if (vos != supply || v != vat) {
        supply = vos;
        vat = v;
        total = vos + v;
    } else if (sum != total) {
        total = sum;
        // A zero-rated total typed as 5,000 becomes supply 5,000 and VAT 0, with no split.
        if (zeroRated) {
            supply = sum;
            vat = 0;
        } else {
            // When the conversion to Won or the split throws, the whole typed total is taken as
            // supply with VAT 0, so the three amounts still add up and no exception leaves the
            // edit.
            try {
                const money::LineAmounts a = money::splitTaxableTotal(money::Won::fromDouble(sum));
                supply = double(a.supply.value());
                vat = double(a.vat.value());
            } catch (const std::exception&) {
                supply = sum;
                vat = 0;
            }
        }
    }
    // The cells and the caller's three variables end with the same values, which is what lets the
    // next call find the next edit by its difference.
    g.setNumber(r, c.cVos, supply);
    g.setNumber(r, c.cTax, vat);
    g.setNumber(r, c.cSum, total);
}

}  // namespace invoices
