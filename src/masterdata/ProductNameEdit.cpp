/*
 * Shows products in a grid for editing many at once and writes the chosen rows back. fill loads
 * the rows and Grid_Fill spreads them over the cells; for check and save the base window passes
 * record numbers, which rowsOf and rowOf turn back into ProductRow values. asLoaded_ is handed to
 * the load and again to the save, so the two belong together. The column numbers set in the
 * constructor are what both directions rely on.
 */
#include "masterdata/ProductNameEdit.h"

#include <QShortcut>

#include "common/code/CodeWords.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/CustomerQuery.h"
#include "masterdata/Product.h"
#include "platform/ui/GridView.h"

TProductNameEdit_f* ProductNameEdit_f = nullptr;

namespace {
// Prefix of the column names: with "NO" added it gives prGrid1TV1NO.
const QString kProductGridView = QStringLiteral("prGrid1TV1");
}

TProductNameEdit_f::TProductNameEdit_f(QWidget* parent)
    : BulkEditWindow(parent, QStringLiteral("일괄 품목 수정"), QStringLiteral("ProductNameEdit1"),
                     QStringLiteral("완료닫기(&X)")) {
    ProductNameEdit_f = this;
    setObjectName(QStringLiteral("ProductNameEdit_f"));
    prGrid1 = new ui::GridView(this);
    prGrid1->setObjectName(QStringLiteral("prGrid1"));
    // The band and column helpers below name no grid, so the window must be given its grid before
    // they are called.
    setGrid(prGrid1);
    // Prices and quantities take their decimal places from separate settings. They are read once,
    // here, so a setting changed later shows only in a window built afterwards.
    const ui::NumberFormat price =
        bulkedit::decimalsFormat(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan")));
    const ui::NumberFormat quantity =
        bulkedit::decimalsFormat(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));

    const int fixed = band("prGrid1TV1Band0", QString());
    // Each helper returns the number of its column, and Grid_Fill and rowOf address cells by it. A
    // new column needs a line here and one in each of those two.
    colChoice = flagColumn(kProductGridView);
    colNo = rowKeyColumn(kProductGridView + QStringLiteral("NO"));
    colCode = textColumn(kProductGridView + QStringLiteral("CODE"), QStringLiteral("코드"), fixed,
                         80, false);
    const int item = band("prGrid1TV1Band1", QStringLiteral("품목"));
    colPummyung = textColumn(kProductGridView + QStringLiteral("PUMMYUNG"), QStringLiteral("품명"),
                             item, 160);
    colGukuk =
        textColumn(kProductGridView + QStringLiteral("GUKUK"), QStringLiteral("규격"), item, 90);
    colDanwi =
        textColumn(kProductGridView + QStringLiteral("DANWI"), QStringLiteral("단위"), item, 50);
    const int group = band("prGrid1TV1Band2", QStringLiteral("품목분류"));
    colPbNo = keyColumn(kProductGridView + QStringLiteral("PBNO"));
    colPbCode =
        textColumn(kProductGridView + QStringLiteral("PBCODE"), QStringLiteral("코드"), group, 70);
    colPbName =
        textColumn(kProductGridView + QStringLiteral("PBNAME"), QStringLiteral("분류"), group, 100);
    const int prices = band("prGrid1TV1Band3", QStringLiteral("단가"));
    // Letters and words are matched by position: the letter at index i belongs to the word at
    // index i, so both must keep the order of the codewords indexes 0 to 4.
    QStringList vatLetters;
    for (int i = 0; i < 5; ++i) vatLetters << codewords::vatLetter(i);
    // A list of the five words only: a word typed outside it is refused, not stored as "I".
    colTax = listColumn(kProductGridView + QStringLiteral("TAX"), QStringLiteral("과세구분"),
                        prices, 70, codewords::vatWords(), vatLetters);
    colInprice = numberColumn(kProductGridView + QStringLiteral("INPRICE"),
                              QStringLiteral("입고가"), prices, 90, price);
    const QStringList grades = customerlookup::gradeCaptions(dbmdl_f);
    static const char* const names[6] = {"OUTPRICEA", "OUTPRICEB", "OUTPRICEC",
                                         "OUTPRICED", "OUTPRICEE", "OUTPRICEF"};
    // value(i) gives an empty text past the end of the list: with only four captions, grades E and
    // F get a column without a heading instead of an invalid access.
    for (int i = 0; i < 6; ++i)
        colOutprice[i] = numberColumn(kProductGridView + QString::fromLatin1(names[i]),
                                      grades.value(i), prices, 90, price);
    const int safe = band("prGrid1TV1Band4", QString());
    colSafesu = numberColumn(kProductGridView + QStringLiteral("SAFESU"),
                             QStringLiteral("적정재고"), safe, 80, quantity);
    const int memo = band("prGrid1TV1Band5", QString());
    colMemo =
        textColumn(kProductGridView + QStringLiteral("MEMO"), QStringLiteral("메모"), memo, 150);

    // Pairs the number, code and name fields of PrGroupData1 with the three group columns, so that
    // the cells of a row describe one and the same group.
    data().addLookup({dbmdl_f->PrGroupData1, QStringLiteral("m_pbno"), QStringLiteral("m_pbcode"),
                      QStringLiteral("m_pbname"), colPbNo, colPbCode, colPbName});
    data().refresh();  // the header takes its columns before they are arranged
    prGrid1->applyArrangement();

    auto* altX = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this);
    connect(altX, &QShortcut::activated, this, &BulkEditWindow::ac_extExecute);
    // The cast gives null when the window has no parent or one of another kind, and then nothing
    // is refreshed.
    refreshOpener = [this] {
        if (auto* opener = qobject_cast<TProduct_f*>(parentWidget())) opener->List_All();
    };
}

TProductNameEdit_f::~TProductNameEdit_f() {
    if (ProductNameEdit_f == this) ProductNameEdit_f = nullptr;
}

// The sort key and the group choices are fetched anew with the rows, so each fill works with the
// current setting and the current groups.
void TProductNameEdit_f::fill() {
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    dbmdl_f->fillPickList(dbmdl_f->PrGroupData1);
    Grid_Fill(bulkedit::loadProducts(dbmdl_f, orderbykey, &asLoaded_));
}

void TProductNameEdit_f::Grid_Fill(const std::vector<bulkedit::ProductRow>& rows) {
    ui::GridData& g = data();
    g.beginUpdate();
    // Going through 0 drops the earlier records before the new ones are made.
    g.setRecordCount(0);
    g.setRecordCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const bulkedit::ProductRow& p = rows[r];
        g.setNumber(r, colChoice, 0);
        g.setNumber(r, colNo, p.pr_no);
        g.setText(r, colCode, p.pr_code);
        g.setText(r, colPummyung, p.pr_pummyung);
        g.setText(r, colGukuk, p.pr_gukuk);
        g.setText(r, colDanwi, p.pr_danwi);
        g.setNumber(r, colPbNo, p.pb_no);
        g.setText(r, colPbCode, p.pb_code);
        g.setText(r, colPbName, p.pb_name);
        g.setText(r, colTax, p.tax);
        g.setNumber(r, colInprice, p.pr_inprice);
        for (int i = 0; i < 6; ++i) g.setNumber(r, colOutprice[i], p.outprices[i]);
        g.setNumber(r, colSafesu, p.pr_safesu);
        g.setText(r, colMemo, p.pr_memo);
    }
    // Must follow the loop: the cells written above are loaded values, not the user's edits, and
    // may not be left marked as changed.
    g.clearChangedRows();
    g.endUpdate();
    // An empty result has no record 0 to focus.
    if (!rows.empty()) prGrid1->focusRecord(0);
}

// The reverse of Grid_Fill. A column filled there but left out here would reach check and save
// with its default value instead of the cell's. The tick is not part of the product and is not
// read back.
bulkedit::ProductRow TProductNameEdit_f::rowOf(int r) const {
    bulkedit::ProductRow p;
    p.pr_no = int(numberOf(r, colNo));
    p.pr_code = textOf(r, colCode);
    p.pr_pummyung = textOf(r, colPummyung);
    p.pr_gukuk = textOf(r, colGukuk);
    p.pr_danwi = textOf(r, colDanwi);
    p.pb_no = int(numberOf(r, colPbNo));
    p.pb_code = textOf(r, colPbCode);
    p.pb_name = textOf(r, colPbName);
    p.tax = textOf(r, colTax);
    p.pr_inprice = numberOf(r, colInprice);
    for (int i = 0; i < 6; ++i) p.outprices[i] = numberOf(r, colOutprice[i]);
    p.pr_safesu = numberOf(r, colSafesu);
    p.pr_memo = textOf(r, colMemo);
    return p;
}

// The result keeps the order of the record numbers: for records 2 and 5, rows[0] is record 2 and
// rows[1] is record 5. The functions that receive it see only these positions, not the grid's.
std::vector<bulkedit::ProductRow> TProductNameEdit_f::rowsOf(
    const std::vector<int>& records) const {
    std::vector<bulkedit::ProductRow> rows;
    rows.reserve(records.size());
    for (int r : records) rows.push_back(rowOf(r));
    return rows;
}

std::optional<bulkedit::Problem> TProductNameEdit_f::check(const std::vector<int>& records) const {
    return bulkedit::checkProducts(rowsOf(records));
}

void TProductNameEdit_f::save(const std::vector<int>& records) {
    // Takes the same asLoaded_ that loadProducts was given in fill, so a save without an earlier
    // fill has nothing to go by.
    bulkedit::saveProducts(dbmdl_f, rowsOf(records), &asLoaded_);
}
