/*
 * Shows customers in a bulk edit grid and converts between grid records and the rows that bulkedit
 * loads, checks and saves. The constructor builds the columns and keeps their indexes, which
 * Grid_Fill and rowOf then use to write and read the cells. A fill loads the pick lists, then the
 * rows; check and save each read the chosen records back from the grid. The load also fills
 * asLoaded_, which is handed on to the save.
 */
#include "masterdata/CustomerNameEdit.h"

#include "common/code/CodeWords.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/CustomerQuery.h"
#include "masterdata/Customer.h"
#include "platform/ui/GridView.h"

TCustomerNameEdit_f* CustomerNameEdit_f = nullptr;

namespace {
// Prefix of the column names. The flag column gets it bare, the others add their own ending.
const QString kCustomerGridView = QStringLiteral("cuGrid1TV1");
}

TCustomerNameEdit_f::TCustomerNameEdit_f(QWidget* parent)
    : BulkEditWindow(parent, QStringLiteral("일괄 거래처 수정"),
                     QStringLiteral("CustomerNameEdit1"), QStringLiteral("완료닫기")) {
    CustomerNameEdit_f = this;
    setObjectName(QStringLiteral("CustomerNameEdit_f"));
    cuGrid1 = new ui::GridView(this);
    cuGrid1->setObjectName(QStringLiteral("cuGrid1"));
    setGrid(cuGrid1);

    // A band is created before its columns, since each visible column is given the index of the
    // band it stands in. The key columns get neither a caption nor a band.
    const int fixed = band("cuGrid1TV1Band0", QString());
    colChoice = flagColumn(kCustomerGridView);
    colNo = rowKeyColumn(kCustomerGridView + QStringLiteral("CUNO"));
    colCode = textColumn(kCustomerGridView + QStringLiteral("CODE"), QStringLiteral("거래처코드"),
                         fixed, 80, false);
    const int nick = band("cuGrid1TV1Band1", QString());
    colNick = textColumn(kCustomerGridView + QStringLiteral("NICK"), QStringLiteral("거래처명"),
                         nick, 140);
    const int person = band("cuGrid1TV1Band2", QStringLiteral("담당사원"));
    // The employee takes three columns: the number, which has no caption, and the code and name
    // the user sees. The first lookup registered below ties the three together, and the book
    // columns work the same way with the second.
    colDaNo = keyColumn(kCustomerGridView + QStringLiteral("DANO"));
    colDaCode = textColumn(kCustomerGridView + QStringLiteral("DACODE"), QStringLiteral("코드"),
                           person, 70);
    colDaName = textColumn(kCustomerGridView + QStringLiteral("DANAME"), QStringLiteral("사원명"),
                           person, 90);
    const int book = band("cuGrid1TV1Band3", QStringLiteral("주결제 장부"));
    colBoNo = keyColumn(kCustomerGridView + QStringLiteral("BONO"));
    colBoCode =
        textColumn(kCustomerGridView + QStringLiteral("BOCODE"), QStringLiteral("코드"), book, 70);
    colBoName = textColumn(kCustomerGridView + QStringLiteral("BONAME"), QStringLiteral("장부명"),
                           book, 100);
    const int biz = band("cuGrid1TV1Band4", QStringLiteral("사업자 등록증 정보"));
    colSaupcode = textColumn(kCustomerGridView + QStringLiteral("SAUPCODE"),
                             QStringLiteral("사업자번호"), biz, 100);
    colSubcode = textColumn(kCustomerGridView + QStringLiteral("SUBCODE"),
                            QStringLiteral("종사업장번호"), biz, 80);
    colName =
        textColumn(kCustomerGridView + QStringLiteral("NAME"), QStringLiteral("상호"), biz, 140);
    colDaepyo = textColumn(kCustomerGridView + QStringLiteral("DAEPYO"), QStringLiteral("대표자명"),
                           biz, 80);
    colCpost = textColumn(kCustomerGridView + QStringLiteral("CPOST"), QStringLiteral("우편번호"),
                          biz, 70);
    colCadd1 =
        textColumn(kCustomerGridView + QStringLiteral("CADD1"), QStringLiteral("주소1"), biz, 200);
    colCadd2 =
        textColumn(kCustomerGridView + QStringLiteral("CADD2"), QStringLiteral("주소2"), biz, 150);
    colUptae =
        textColumn(kCustomerGridView + QStringLiteral("UPTAE"), QStringLiteral("업태"), biz, 90);
    colJongmok =
        textColumn(kCustomerGridView + QStringLiteral("JONGMOK"), QStringLiteral("종목"), biz, 90);
    const int contact = band("cuGrid1TV1Band5", QStringLiteral("연락처"));
    colCudamdang = textColumn(kCustomerGridView + QStringLiteral("CUDAMDANG"),
                              QStringLiteral("담당1"), contact, 70);
    colHandphon = textColumn(kCustomerGridView + QStringLiteral("HANDPHON"),
                             QStringLiteral("휴대폰1"), contact, 100);
    colEmail = textColumn(kCustomerGridView + QStringLiteral("EMAIL"), QStringLiteral("e-mail1"),
                          contact, 120);
    colCudamdang2 = textColumn(kCustomerGridView + QStringLiteral("CUDAMDANG2"),
                               QStringLiteral("담당2"), contact, 70);
    colHandphon2 = textColumn(kCustomerGridView + QStringLiteral("HANDPHON2"),
                              QStringLiteral("휴대폰2"), contact, 100);
    colEmail2 = textColumn(kCustomerGridView + QStringLiteral("EMAIL2"), QStringLiteral("e-mail2"),
                           contact, 120);
    colTel1 = textColumn(kCustomerGridView + QStringLiteral("TEL1"), QStringLiteral("전화1"),
                         contact, 100);
    colTel2 = textColumn(kCustomerGridView + QStringLiteral("TEL2"), QStringLiteral("전화2"),
                         contact, 100);
    colFax =
        textColumn(kCustomerGridView + QStringLiteral("FAX"), QStringLiteral("FAX"), contact, 100);
    const int rest = band("cuGrid1TV1Band6", QString());
    // Words and letters pair by position: 매출처 with O, 매입처 with I, 혼합처 with M. Reordering one list
    // alone would tie a word to the wrong letter.
    colGubun =
        listColumn(kCustomerGridView + QStringLiteral("GUBUN"), QStringLiteral("구분"), rest, 70,
                   {QStringLiteral("매출처"), QStringLiteral("매입처"), QStringLiteral("혼합처")},
                   {QStringLiteral("O"), QStringLiteral("I"), QStringLiteral("M")});
    // The six letters are fixed while their captions are fetched when the window is built. They
    // pair by position, so the captions are expected in the order A to F.
    colClass = listColumn(kCustomerGridView + QStringLiteral("CLASS"), QStringLiteral("출고등급"),
                          rest, 80, customerlookup::gradeCaptions(dbmdl_f),
                          {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")});
    // The letters are taken by index from codewords so that they line up with vatWords. The 5 has
    // to stay equal to the number of words there.
    QStringList vatLetters;
    for (int i = 0; i < 5; ++i) vatLetters << codewords::vatLetter(i);
    colTax = listColumn(kCustomerGridView + QStringLiteral("TAX"), QStringLiteral("과세구분"), rest,
                        70, codewords::vatWords(), vatLetters);
    colSafewon =
        numberColumn(kCustomerGridView + QStringLiteral("SAFEWON"), QStringLiteral("적정잔액"),
                     rest, 90, bulkedit::decimalsFormat(QStringLiteral("0")));
    colMemo =
        textColumn(kCustomerGridView + QStringLiteral("MEMO"), QStringLiteral("메모"), rest, 150);

    // Each lookup ties the number, code and name fields of a pick list to three grid columns,
    // given in that same order. Swapping two of them on one side would put, for example, names
    // into the code column.
    ui::GridData& g = data();
    g.addLookup({dbmdl_f->PersonData1, QStringLiteral("m_dano"), QStringLiteral("m_dacode"),
                 QStringLiteral("m_daname"), colDaNo, colDaCode, colDaName});
    g.addLookup({dbmdl_f->BooksData1, QStringLiteral("m_bono"), QStringLiteral("m_bocode"),
                 QStringLiteral("m_boname"), colBoNo, colBoCode, colBoName});
    g.refresh();  // the header takes its columns before they are arranged
    cuGrid1->applyArrangement();

    // The parent is looked up when the function runs, not now. If it is no customer list, or there
    // is no parent, the cast gives null and nothing is refreshed.
    refreshOpener = [this] {
        if (auto* opener = qobject_cast<Tcustomer_f*>(parentWidget())) opener->List_Query();
    };
}

TCustomerNameEdit_f::~TCustomerNameEdit_f() {
    // The global is left alone if another window has since put itself there.
    if (CustomerNameEdit_f == this) CustomerNameEdit_f = nullptr;
}

void TCustomerNameEdit_f::fill() {
    // The sort key is read again on each fill, so an order changed in the settings counts from the
    // next fill on.
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    // The pick lists first: the rows' lookup cells are checked against them.
    dbmdl_f->fillPickList(dbmdl_f->PersonData1);
    dbmdl_f->fillPickList(dbmdl_f->BooksData1);
    // The rows shown and asLoaded_ come from the same load. They have to stay a pair, because save
    // hands asLoaded_ over together with the edited rows.
    Grid_Fill(bulkedit::loadCustomers(dbmdl_f, orderbykey, &asLoaded_));
}

void TCustomerNameEdit_f::Grid_Fill(const std::vector<bulkedit::CustomerRow>& rows) {
    ui::GridData& g = data();
    g.beginUpdate();
    // Going through zero drops the records of the previous fill, so nothing left on them is
    // carried into the new rows.
    g.setRecordCount(0);
    g.setRecordCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const bulkedit::CustomerRow& c = rows[r];
        // Each row starts unticked, also after a refill.
        g.setNumber(r, colChoice, 0);
        g.setNumber(r, colNo, c.cu_no);
        g.setText(r, colCode, c.cu_code);
        g.setText(r, colNick, c.cu_nick);
        g.setNumber(r, colDaNo, c.da_no);
        g.setText(r, colDaCode, c.da_code);
        g.setText(r, colDaName, c.da_name);
        g.setNumber(r, colBoNo, c.bo_no);
        g.setText(r, colBoCode, c.bo_code);
        g.setText(r, colBoName, c.bo_name);
        g.setText(r, colSaupcode, c.cu_saupcode);
        g.setText(r, colSubcode, c.cu_subcode);
        g.setText(r, colName, c.cu_name);
        g.setText(r, colDaepyo, c.cu_daepyo);
        g.setText(r, colCpost, c.cu_cpost);
        g.setText(r, colCadd1, c.cu_cadd1);
        g.setText(r, colCadd2, c.cu_cadd2);
        g.setText(r, colUptae, c.cu_uptae);
        g.setText(r, colJongmok, c.cu_jongmok);
        g.setText(r, colCudamdang, c.cu_cudamdang);
        g.setText(r, colHandphon, c.cu_handphon);
        g.setText(r, colEmail, c.cu_email);
        g.setText(r, colCudamdang2, c.cu_cudamdang2);
        g.setText(r, colHandphon2, c.cu_handphon2);
        g.setText(r, colEmail2, c.cu_email2);
        g.setText(r, colTel1, c.cu_tel1);
        g.setText(r, colTel2, c.cu_tel2);
        g.setText(r, colFax, c.cu_fax);
        // The kind, grade and tax cells take the values just as loaded, and rowOf reads the same
        // cells back into the same fields.
        g.setText(r, colGubun, c.gubun);
        g.setText(r, colClass, c.gradeLetter);
        g.setText(r, colTax, c.tax);
        g.setNumber(r, colSafewon, c.cu_safewon);
        g.setText(r, colMemo, c.cu_memo);
    }
    // Filling the cells is not an edit by the user. The marks are cleared after the last cell is
    // set, so a fresh list starts without changed rows.
    g.clearChangedRows();
    g.endUpdate();
    // With no rows there is no record 0 to focus.
    if (!rows.empty()) cuGrid1->focusRecord(0);
}

// The reverse of Grid_Fill: each column filled there, except the tick, is read back here. A new
// field needs a line in both; if it is missing here, the check and the write get the field's
// default value instead of what the grid shows.
bulkedit::CustomerRow TCustomerNameEdit_f::rowOf(int r) const {
    bulkedit::CustomerRow c;
    // The keys are narrowed to int, while cu_safewon below takes the cell's number as it is.
    c.cu_no = int(numberOf(r, colNo));
    c.cu_code = textOf(r, colCode);
    c.cu_nick = textOf(r, colNick);
    c.da_no = int(numberOf(r, colDaNo));
    c.da_code = textOf(r, colDaCode);
    c.da_name = textOf(r, colDaName);
    c.bo_no = int(numberOf(r, colBoNo));
    c.bo_code = textOf(r, colBoCode);
    c.bo_name = textOf(r, colBoName);
    c.cu_saupcode = textOf(r, colSaupcode);
    c.cu_subcode = textOf(r, colSubcode);
    c.cu_name = textOf(r, colName);
    c.cu_daepyo = textOf(r, colDaepyo);
    c.cu_cpost = textOf(r, colCpost);
    c.cu_cadd1 = textOf(r, colCadd1);
    c.cu_cadd2 = textOf(r, colCadd2);
    c.cu_uptae = textOf(r, colUptae);
    c.cu_jongmok = textOf(r, colJongmok);
    c.cu_cudamdang = textOf(r, colCudamdang);
    c.cu_handphon = textOf(r, colHandphon);
    c.cu_email = textOf(r, colEmail);
    c.cu_cudamdang2 = textOf(r, colCudamdang2);
    c.cu_handphon2 = textOf(r, colHandphon2);
    c.cu_email2 = textOf(r, colEmail2);
    c.cu_tel1 = textOf(r, colTel1);
    c.cu_tel2 = textOf(r, colTel2);
    c.cu_fax = textOf(r, colFax);
    c.gubun = textOf(r, colGubun);
    c.gradeLetter = textOf(r, colClass);
    c.tax = textOf(r, colTax);
    c.cu_safewon = numberOf(r, colSafewon);
    c.cu_memo = textOf(r, colMemo);
    return c;
}

// Keeps the order of records, so a position in the result is a position in records and not a grid
// record. For records 4 and 9 the result has two rows, and row 1 is grid record 9.
std::vector<bulkedit::CustomerRow> TCustomerNameEdit_f::rowsOf(
    const std::vector<int>& records) const {
    std::vector<bulkedit::CustomerRow> rows;
    rows.reserve(records.size());
    for (int r : records) rows.push_back(rowOf(r));
    return rows;
}

// Judges the cells as they stand in the grid at this moment, for the given records only.
std::optional<bulkedit::Problem> TCustomerNameEdit_f::check(const std::vector<int>& records) const {
    return bulkedit::checkCustomers(rowsOf(records));
}

// Reads the records from the grid again instead of reusing the rows of check, so both see the same
// values only while no cell changes in between.
void TCustomerNameEdit_f::save(const std::vector<int>& records) {
    bulkedit::saveCustomers(dbmdl_f, rowsOf(records), &asLoaded_);
}
