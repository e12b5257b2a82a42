// The batch electronic issue on a real data file: the batch documents as the services take
// them, each outcome of a row through the SmileEDI and Hiworks stand-ins (row state, the month's
// counter, the marks), a refused row sent again with a fresh number, marks on exactly the listed
// headers, a row with a broken date refused while the run goes on, and the window driven as a
// clerk would (no service chosen, 취소 between rows, controls shut while it runs).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "common/data/SettingsRow.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "common/window/WindowRegistry.h"
#include "einvoice/BatchIssue.h"
#include "einvoice/BatchTax.h"
#include "einvoice/DllTest.h"
#include "einvoice/HiworksDocument.h"
#include "einvoice/SmileEdiDocument.h"
#include "einvoice/SmileediOk.h"
#include "einvoice/WindowList.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoiceNumbering.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

using namespace einvoice;

BatchInvoice sampleRow() {
    BatchInvoice inv;
    inv.trade = Trade::Sale;
    inv.bun1 = QStringLiteral("2403");
    inv.bun2 = QStringLiteral("0007");
    inv.date = QDate(2024, 3, 31);
    inv.own = {QStringLiteral("111-22-33333"), QStringLiteral(" 0002 "), QStringLiteral("쿼르반"),
               QStringLiteral("홍길동"),       QStringLiteral("서울 "),  QStringLiteral("도매"),
               QStringLiteral("문구")};
    inv.ownContact = {QStringLiteral("김대리"), QStringLiteral("me@q.kr"), QStringLiteral("02-1")};
    inv.counter = {QStringLiteral("123-45-67890"),
                   QStringLiteral(" 0001 "),
                   QStringLiteral("가나상사"),
                   QStringLiteral("이사장"),
                   joinedAddress(QStringLiteral("부산"), QString()),
                   QStringLiteral("제조"),
                   QStringLiteral("종이")};
    inv.contacts[0] = {QString(), QStringLiteral("a@b.kr"), QStringLiteral("010-1")};
    inv.contacts[1] = {QStringLiteral("박과장"), QStringLiteral("c@d.kr"), QStringLiteral("010-2")};
    inv.receipt = QStringLiteral("청구");
    inv.item = QStringLiteral("연필 외 2");
    inv.supply = 1234.5;
    inv.vat = 123;
    inv.total = 1357.5;
    inv.cash = 0;
    return inv;
}

QString tags(const QByteArray& doc) {
    return text::fromAnsi(doc);
}

// The element's value in a tag text, or "absent".
QString smileValue(const QString& doc, const QString& name) {
    const QString open = QStringLiteral("<TaxInvoice.") + name + u'>';
    const int at = doc.indexOf(open);
    if (at < 0) return QStringLiteral("absent");
    const int from = at + open.size();
    return doc.mid(from, doc.indexOf(QStringLiteral("</TaxInvoice.") + name + u'>') - from);
}

QString hiworksValue(const QString& doc, const QString& name) {
    const QString open = u'<' + name + u'>';
    const int at = doc.indexOf(open);
    if (at < 0) return QStringLiteral("absent");
    const int from = at + open.size();
    return doc.mid(from, doc.indexOf(QStringLiteral("</") + name + u'>', from) - from);
}

// The elements where a batch document differs from a single one, for a sale and a purchase,
// taxable and exempt; every variant is one the service stand-ins take.
TEST(BatchDocumentTest, SmileEdiTakesTheRowsValuesAndOneItemLine) {
    const SmileEdiDocument sale = smileEdiBatchDocument(sampleRow(), "1112233333", "smileid");
    const QString s = tags(sale.text);
    EXPECT_EQ(smileEdiTagProblem(sale.text), QString());
    EXPECT_EQ(sale.direction, "N");
    const struct {
        const char* element;
        const char* value;
    } saleCases[] = {
        {"Doctype", "0101"},
        {"Serialnum", "24030007"},
        {"Publicdate", "20240331"},
        {"S_code", "0002"},
        {"S_address", "서울 "},
        {"R_compnum", "1234567890"},
        {"BusinessTypeCode", "01"},
        {"R_ceo", "이사장"},
        {"R_code", "0001"},
        {"R_address", "부산 "},
        {"R_a_name", ""},
        {"R_a_name2", "박과장"},
        {"Businesstype", "02"},
        {"Price", "1234"},
        {"Tax", "123"},
        {"P_cash", "0"},
        {"P_check", ""},
        {"P_credit", ""},
        {"Itemdate1", "20240331"},
        {"Itemname1", "연필 외 2"},
        {"Itemqnt1", ""},
        {"Itemprice1", "1234.5"},
        {"Itemtax1", "123"},
        {"Itemdate2", ""},
        {"Itemprice4", ""},
    };
    for (const auto& c : saleCases)
        EXPECT_EQ(smileValue(s, QString::fromLatin1(c.element)), QString::fromUtf8(c.value))
            << c.element;

    BatchInvoice p = sampleRow();
    p.trade = Trade::Purchase;
    p.exempt = true;
    p.receipt = QStringLiteral("기타");
    p.total = 2345.5;
    const SmileEdiDocument bought = smileEdiBatchDocument(p, "1112233333", "smileid");
    const QString b = tags(bought.text);
    EXPECT_EQ(smileEdiTagProblem(bought.text), QString());
    EXPECT_EQ(bought.direction, "R");
    const struct {
        const char* element;
        const char* value;
    } purchaseCases[] = {
        {"Doctype", "0301"},
        {"S_compnum", "1234567890"},
        {"S_code", "0001"},
        {"R_compnum", "1112233333"},
        {"R_a_id", "smileid"},
        {"R_a_email2", "수기입력"},
        {"Businesstype", "absent"},
        {"Price", "2346"},
        {"Tax", ""},
        {"Itemprice1", "2345.5"},
        {"Itemtax1", ""},
    };
    for (const auto& c : purchaseCases)
        EXPECT_EQ(smileValue(b, QString::fromLatin1(c.element)), QString::fromUtf8(c.value))
            << c.element;

    BatchInvoice noDate = sampleRow();
    noDate.date = QDate();
    EXPECT_THROW(smileEdiBatchDocument(noDate, "1", "u"), DocumentError);
}

TEST(BatchDocumentTest, HiworksHasOneAccountLineAndTheRowsContacts) {
    const QByteArray doc = hiworksBatchDocument(sampleRow());
    EXPECT_EQ(hiworksDocumentProblem(doc), QString());
    const QString h = tags(doc);
    EXPECT_EQ(h.count(QStringLiteral("<service_account_array>")), 1);
    const struct {
        const char* element;
        const char* value;
    } cases[] = {
        {"s_number", "111-22-33333"},
        {"r_number", "123-45-67890"},
        {"s_address", "서울"},
        {"r_address", "부산"},
        {"r_tnumber", "0001"},
        {"mm", "03"},
        {"dd", "31"},
        {"form", ""},
        {"count", ""},
        {"price", "1234.5"},
        {"tax_row", "123"},
        {"sum", "1357.5"},
        {"kind", "A"},
        {"d_type", "A"},
        {"sendtype", "S"},
        {"book_no", "2403"},
        {"serial", "0007"},
        {"issue_date", "2024-03-31"},
        {"p_type", "C"},
        {"money", "0"},
        {"bill", ""},
        {"uncollect", ""},
        {"c_name", "이사장"},
        {"c_name2", "박과장"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hiworksValue(h, QString::fromLatin1(c.element)), QString::fromUtf8(c.value))
            << c.element;

    BatchInvoice e = sampleRow();
    e.exempt = true;
    e.trade = Trade::Purchase;
    e.receipt.clear();
    e.credit = 10.25;
    const QString x = tags(hiworksBatchDocument(e));
    EXPECT_EQ(hiworksDocumentProblem(hiworksBatchDocument(e)), QString());
    for (const auto& [element, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"kind", "B"},
                                                                    {"d_type", "B"},
                                                                    {"sendtype", "R"},
                                                                    {"s_number", "123-45-67890"},
                                                                    {"s_tnumber", "0001"},
                                                                    {"r_tnumber", "0002"},
                                                                    {"price", "1357.5"},
                                                                    {"tax_row", ""},
                                                                    {"supplyprice", "1357.5"},
                                                                    {"tax", ""},
                                                                    {"p_type", ""},
                                                                    {"uncollect", "10.25"}})
        EXPECT_EQ(hiworksValue(x, QString::fromLatin1(element)), QString::fromUtf8(value))
            << element;
}

class BatchElectronicTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        if (HasFatalFailure()) return;
        ElectronicIssue::defaultPause() = [](int) {};
        programState().nowdate = QDateTime(QDate(2024, 3, 31), QTime(9, 0));
        programState().e_compnum = "1112233333";
        exec(
            {"update myinfo set ki_orderby = '코드순', se_youngsu = '영수', my_name = '쿼르반', "
             "my_saup = '111-22-33333'"});
        settingsrow::reopen(dm);
        setSmileEdi(&agent);
        setHiworksBill(&hiworks);
    }
    void TearDown() override {
        setSmileEdi(nullptr);
        setHiworksBill(nullptr);
        DataTest::TearDown();
    }
    int insert(const QString& sql, const db::Params& p) {
        int no = 0;
        dm->write([&] {
            no = int(db::insertReturning(*dm->Work_Transaction1, sql, p).field(0).asInt64());
        });
        return no;
    }
    int customer(const QString& code, const QString& name) {
        return insert(
            "insert into customer (cu_code, cu_nick, cu_name, cu_saupcode, cu_subcode, cu_daepyo, "
            "cu_cadd1, cu_cadd2, cu_uptae, cu_jongmok, cu_cudamdang, cu_handphon, cu_email, "
            "cu_gubun, cu_class, cu_tax, cu_won, cu_nowwon, cu_inout) values (:code, :name, "
            ":name, '222-33-44444', '0001', '이사장', '부산시', '2층', '제조', '종이', '김담당', "
            "'010-1', 'a@b.kr', 'M', 'A', 'I', 0, 0, 'I') returning cu_no",
            {{"code", code}, {"name", name}});
    }
    int deal(int cu, const QString& date, const char* kind, const char* vat, double sum) {
        const int h = insert(
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, cs_myung, "
            "cs_tax) values (:date, :cu, :sum, :kind, 'N', 'N') returning cs_no",
            {{"date", date}, {"cu", cu}, {"sum", sum}, {"kind", QString::fromLatin1(kind)}});
        if (vat)
            insert(
                "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
                "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
                "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno) "
                "select cs_date, cs_cu_no, 0, 'P1', '연필', '', 'EA', 1, :sum, :sum, 0, :sum, "
                ":vat, cs_gbcode_first, '1', cs_no from maechul_sum where cs_no = :cs "
                "returning ch_no",
                {{"sum", sum}, {"vat", QString::fromLatin1(vat)}, {"cs", h}});
        return h;
    }
    // One more goods line of header cs, as the deal form writes it.
    void line(int cu, int cs, const QString& name, double sum, const char* vat) {
        insert(
            "insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, ch_vat, "
            "ch_gbcode_first, ch_dno) select cs_date, :cu, :name, :sum, :vat, cs_gbcode_first, "
            "cs_no from maechul_sum where cs_no = :cs returning ch_no",
            {{"cu", cu},
             {"name", name},
             {"sum", sum},
             {"vat", QString::fromLatin1(vat)},
             {"cs", cs}});
    }
    // Another clerk's F10 of the deal: a paper tax invoice of its lines.
    invoices::SaveResult f10(int cs) {
        invoices::InvoiceDraft other;
        other.date = QStringLiteral("2024-03-20");
        other.bun1 = QStringLiteral("2403");
        other.name = QStringLiteral("가상사");
        other.supply = 1000;
        other.vat = 100;
        other.deals = {cs};
        return invoices::InvoiceStore(*dm).save(other);
    }
    // The rows of March's taxable sales as the window lists them, ready to send.
    std::vector<BatchElectronicRow> listed(bool exempt = false, bool discounts = false) {
        invoices::BatchFilter f;
        f.vat = exempt ? invoices::BatchVat::Exempt : invoices::BatchVat::Taxable;
        f.discounts = discounts;
        f.start = QStringLiteral("2024-03-01");
        f.end = QStringLiteral("2024-03-31");
        std::vector<BatchElectronicRow> rows;
        for (const invoices::BatchCustomer& c :
             invoices::BatchSelection(*dm).customers(f, QStringLiteral("코드순"))) {
            BatchElectronicRow r;
            r.cuNo = c.cuNo;
            r.cover = c.cover;
            r.inv.exempt = exempt;
            r.inv.date = QDate(2024, 3, 31);
            r.inv.own.name = QStringLiteral("쿼르반");
            r.inv.counter.number = c.saup;
            r.inv.counter.name = c.name;
            r.inv.item = c.summary;
            r.inv.supply = double(c.supply.value());
            r.inv.vat = double(c.vat.value());
            r.inv.total = double(c.total.value());
            rows.push_back(r);
        }
        return rows;
    }
    QString marks() {
        return testsupport::allRows(dm->Sale_Database1,
                                    "select cs_no, cs_tax from maechul_sum order by cs_no")
            .join(u' ');
    }
    QString proposal() {
        return invoices::InvoiceNumbering(*dm).proposeNext(QStringLiteral("2403")).value_or("-");
    }
    BatchElectronicRun smileRun() {
        BatchElectronicRun run(*dm, BatchService::SmileEdi);
        run.issuer = {"CH", "1112233333", "smileid", "pw"};
        return run;
    }
    SmileEdiStandIn agent;
    HiworksStandIn hiworks;
};

const QHash<QString, QVariant> kAccepting{{"SmSetUserInfo", true},
                                          {"SmInitTax", true},
                                          {"SmSendTax", true},
                                          {"SmTaxState", QByteArray("S")}};

// Each outcome of one row through SmileEDI and Hiworks: the calls, the message, the row's
// cells, the month's counter (given back unless the invoice was issued) and the marks.
TEST_F(BatchElectronicTest, EachOutcomeLeavesTheRowAndTheFileAsItSays) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", 1100);
    QHash<QString, QVariant> refused = kAccepting;
    refused["SmTaxState"] = QByteArray("X");
    refused["SmTaxStateMsg"] = QByteArray("no cert");
    refused["SmGetErrCount"] = 1;
    const struct {
        const char* name;
        QHash<QString, QVariant> replies;
        QString last;  // the calls' last but one (SmCloseTax ends every exchange)
        QString message, mark1, mark2, next, cs;
    } cases[] = {
        {"issuer refused", {}, "SmSetUserInfo", "발급자정보 설정오류", "", "", "0001", "N"},
        {"init refused",
         {{"SmSetUserInfo", true}, {"SmGetMessage", QByteArray("cert")}},
         "SmGetMessage",
         "초기화실패:cert",
         "",
         "",
         "0001",
         "N"},
        {"send refused",
         {{"SmSetUserInfo", true}, {"SmInitTax", true}, {"SmGetMessage", QByteArray("busy")}},
         "SmGetMessage",
         "실패 : busy",
         "",
         "",
         "0001",
         "N"},
        {"state X", refused, "SmGetErrCount", "오류 : 1건\n\nno cert", "실패", "", "0001", "N"},
        {"issued", kAccepting, "SmTaxStateMsg", "", "2403", "0001", "0002", "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from serial_count", "update maechul_sum set cs_tax = 'N'",
              "delete from invoice_cover"});
        recorder.messages.clear();
        agent.clear();
        agent.replies = c.replies;
        std::vector<BatchElectronicRow> rows = listed();
        ASSERT_EQ(rows.size(), 1u);
        BatchElectronicRun run = smileRun();
        run.send(rows[0]);
        const QStringList calls = agent.functions();
        ASSERT_GE(calls.size(), 2);
        EXPECT_EQ(calls.last(), "SmCloseTax");
        EXPECT_EQ(calls[calls.size() - 2], c.last);
        EXPECT_EQ(calls.count("SmCloseTax"), 1);
        EXPECT_FALSE(calls.contains("SmGetOkCount"));
        EXPECT_EQ(recorder.last(), c.message);
        EXPECT_EQ(rows[0].mark1, c.mark1);
        EXPECT_EQ(rows[0].mark2, c.mark2);
        EXPECT_EQ(proposal(), c.next);
        EXPECT_EQ(marks().section(u'|', 1), c.cs);
    }

    // Hiworks: a reply without the success code refuses the row and gives the number back.
    const struct {
        QByteArray reply;
        QString mark1, mark2, next, cs;
    } replies[] = {{"9999 denied", "실패", "", "0001", "N"},
                   {"OK 0000", "2403", "0001", "0002", "Y"}};
    for (const auto& c : replies) {
        SCOPED_TRACE(c.reply.constData());
        exec({"delete from serial_count", "update maechul_sum set cs_tax = 'N'",
              "delete from invoice_cover"});
        hiworks.clear();
        hiworks.replies["HiworksBillAPI_LaunchOutV2"] = c.reply;
        std::vector<BatchElectronicRow> rows = listed();
        BatchElectronicRun run(*dm, BatchService::Hiworks);
        int paused = 0;
        run.pause = [&](int ms) { paused += ms; };
        run.send(rows[0]);
        EXPECT_EQ(paused, 300);
        EXPECT_EQ(rows[0].mark1, c.mark1);
        EXPECT_EQ(rows[0].mark2, c.mark2);
        EXPECT_EQ(proposal(), c.next);
        EXPECT_EQ(marks().section(u'|', 1), c.cs);
    }
}

// A run: the refused row stays eligible and the next run sends it with the number then free;
// marks fall on exactly the listed goods headers (not the discount, not exempt lines, not
// another month); a row whose date was emptied is refused with a message and the run goes on;
// a stop between rows leaves the rest unsent.
TEST_F(BatchElectronicTest, RunsRowByRowAndRetriesTheRefusedWithAFreshNumber) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int da = customer("C3", "다상사");
    const int s1 = deal(ga, "2024-03-02", "A", "O", 1100);
    const int feb = deal(ga, "2024-02-28", "A", "O", 2200);
    const int exempt = deal(ga, "2024-03-03", "A", "N", 3300);
    const int discount = deal(ga, "2024-03-04", "G", nullptr, 100);
    const int s2 = deal(na, "2024-03-05", "A", "I", 4400);
    const int s3 = deal(da, "2024-03-06", "A", "O", 5500);

    // The first row is refused by the service, the second accepted, the third has no date.
    struct Agent : SmileEdiStandIn {
        int sends = 0;
        QByteArray SmTaxState(const QByteArray& s, const QByteArray& a,
                              const QByteArray& b) override {
            SmileEdiStandIn::SmTaxState(s, a, b);
            return ++sends == 1 ? QByteArray("X") : QByteArray("S");
        }
    } once;
    once.replies = kAccepting;
    setSmileEdi(&once);
    std::vector<BatchElectronicRow> rows = listed();
    ASSERT_EQ(rows.size(), 3u);
    rows[2].inv.date = QDate();
    BatchElectronicRun run = smileRun();
    BatchSendResult r = run.run(rows, {}, {});
    EXPECT_EQ(r.issued, 1);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(rows[0].mark1, "실패");
    EXPECT_TRUE(rows[0].eligible());
    EXPECT_EQ(rows[1].mark1 + "-" + rows[1].mark2, "2403-0001")
        << "the refused row's number went back and the next row took it";
    EXPECT_TRUE(rows[2].mark1.isEmpty());
    EXPECT_TRUE(recorder.last().startsWith("다상사: 작성일자가 올바르지 않아"))
        << recorder.last().toStdString();

    rows[2].chosen = false;
    r = run.run(rows, {}, {});
    EXPECT_EQ(r.issued, 1);
    EXPECT_EQ(rows[0].mark1 + "-" + rows[0].mark2, "2403-0002");
    EXPECT_EQ(rows[1].mark2, "0001") << "an issued row is never sent again";
    EXPECT_EQ(marks(), QStringLiteral("%1|Y %2|N %3|N %4|N %5|Y %6|N")
                           .arg(s1)
                           .arg(feb)
                           .arg(exempt)
                           .arg(discount)
                           .arg(s2)
                           .arg(s3));

    // 취소 before the second row: only the first goes. The marks of the runs above are taken
    // back first: a listing leaves out the deals that carry an invoice.
    exec({"update maechul_sum set cs_tax = 'N'", "delete from invoice_cover"});
    std::vector<BatchElectronicRow> again = listed();
    int asked = 0;
    r = run.run(again, [&] { return ++asked > 1; }, {});
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.issued, 1);
    EXPECT_TRUE(again[1].eligible());
    EXPECT_TRUE(again[2].eligible());
}

// The service issued the invoice but the marks could not be written: the invoice stands, so
// the row shows its number (it must never be sent again) and the clerk is told which deals lack
// their mark; the number stays used.
TEST_F(BatchElectronicTest, AFailedMarkAfterAnIssueIsToldAndTheRowStaysIssued) {
    const int ga = customer("C1", "가상사");
    const int cs = deal(ga, "2024-03-02", "A", "O", 1100);
    exec({"alter table maechul_sum add constraint no_mark_yet check (cs_tax <> 'Y')"});
    agent.replies = kAccepting;
    std::vector<BatchElectronicRow> rows = listed();
    BatchElectronicRun run = smileRun();
    EXPECT_EQ(run.send(rows[0]), BatchElectronicRun::RowResult::Issued);
    EXPECT_EQ(rows[0].mark1 + "-" + rows[0].mark2, "2403-0001");
    EXPECT_FALSE(rows[0].eligible());
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.last().contains("발행 표시를 기록하지 못했습니다"))
        << recorder.last().toStdString();
    EXPECT_EQ(proposal(), "0002");
    EXPECT_EQ(marks(), QStringLiteral("%1|N").arg(cs));
}

// A mixed deal (a taxed and an exempt line) listed for the 과세 run, then invoiced on paper by
// another clerk from the deal form: its row is not sent, and the clerk is told why. Its exempt
// line is still offered to the 계산서 run, whose issue ties it to the electronic invoice's
// number; a third listing offers nothing.
TEST_F(BatchElectronicTest, ARowInvoicedSinceTheListWasReadIsNotSentAndTheExemptLineWaits) {
    const int ga = customer("C1", "가상사");
    const int cs = deal(ga, "2024-03-02", "A", "O", 1100);
    line(ga, cs, "생물고등어", 7000, "N");
    agent.replies = kAccepting;
    std::vector<BatchElectronicRow> rows = listed();
    ASSERT_EQ(rows.size(), 1u);

    ASSERT_TRUE(f10(cs).ok);  // the other clerk's F10

    BatchElectronicRun run = smileRun();
    recorder.messages.clear();
    EXPECT_EQ(run.send(rows[0]), BatchElectronicRun::RowResult::Unchanged);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("이미 계산서가 발행된 거래")))
        << recorder.last().toStdString();
    EXPECT_FALSE(agent.functions().contains(QStringLiteral("SmSendTax")));
    EXPECT_TRUE(rows[0].eligible());

    std::vector<BatchElectronicRow> exempt = listed(true);
    ASSERT_EQ(exempt.size(), 1u);
    EXPECT_EQ(exempt[0].inv.total, 7000);
    EXPECT_EQ(run.send(exempt[0]), BatchElectronicRun::RowResult::Issued);
    EXPECT_EQ(
        testsupport::allRows(dm->Sale_Database1,
                             "select m.ch_pr_pummyung, c.ic_kind, c.ic_method, c.ic_bun1, "
                             "c.ic_bun2, coalesce(c.ic_te_no, 0) from invoice_cover c join "
                             "maechul m on m.ch_no = c.ic_ch_no order by m.ch_no"),
        (QStringList{
            QStringLiteral("연필|T|P|||%1")
                .arg(testsupport::allRows(dm->Sale_Database1, "select te_no from tex").value(0)),
            QStringLiteral("생물고등어|N|E|2403|%1|0").arg(exempt[0].mark2)}));
    EXPECT_TRUE(listed(true).empty());
    EXPECT_TRUE(listed().empty());
}

// Rows listed from deals that mix 과세, 영세 and 면세 lines, with a 할인 in the month; then
// another clerk edits one listed deal (its lines written anew, 3,300) and deletes another. Their
// rows are not sent: each is refused with its reason, and no number is spent. The next listing
// offers the edited deal, which issues once.
TEST_F(BatchElectronicTest, ARowWhoseDealChangedOrWentAwaySinceTheListIsNotSent) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    const int edited = deal(ga, "2024-03-02", "A", "O", 1100);
    line(ga, edited, "수출품", 3000, "Z");
    line(ga, edited, "생물고등어", 7000, "N");
    deal(ga, "2024-03-04", "G", nullptr, 100);
    const int gone = deal(na, "2024-03-05", "A", "O", 2200);
    agent.replies = kAccepting;
    std::vector<BatchElectronicRow> rows = listed(false, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].inv.total, 1000);

    // The other clerk's edit writes the goods lines anew; his delete takes the deal away.
    exec({QStringLiteral("delete from maechul where ch_dno = %1").arg(edited),
          QStringLiteral("delete from maechul where ch_dno = %1").arg(gone),
          QStringLiteral("delete from maechul_sum where cs_no = %1").arg(gone)});
    line(ga, edited, "연필", 3300, "O");

    BatchElectronicRun run = smileRun();
    recorder.messages.clear();
    const BatchSendResult r = run.run(rows, {}, {});
    EXPECT_EQ(r.issued, 0);
    EXPECT_FALSE(agent.functions().contains(QStringLiteral("SmSendTax")));
    ASSERT_EQ(recorder.messages.size(), 2);
    for (const auto& m : recorder.messages)
        EXPECT_TRUE(m.text.endsWith(
            QStringLiteral("목록을 읽은 뒤 거래가 고쳐지거나 삭제되었습니다. 다시 조회하십시오.")))
            << m.text.toStdString();
    EXPECT_TRUE(rows[0].eligible());
    EXPECT_EQ(proposal(), "0001");
    EXPECT_EQ(scalar("select count(*) from invoice_cover"), "0");

    std::vector<BatchElectronicRow> again = listed(false, true);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].inv.total, 3200);
    EXPECT_EQ(run.run(again, {}, {}).issued, 1);
    EXPECT_TRUE(listed(false, true).empty());
}

namespace {

// SmileEDI accepting every invoice, with another clerk's F10 of `deal` landing while the
// document is on its way.
struct SmileEdiF10WhileSending : SmileEdiStandIn {
    bool SmSendTax(const QByteArray& direction, int flag) override {
        const bool sent = SmileEdiStandIn::SmSendTax(direction, flag);
        if (f10) landed = f10();
        return sent;
    }
    std::function<invoices::SaveResult()> f10;
    invoices::SaveResult landed;
};

}  // namespace

// A batch row sent while another clerk's F10 of its deal lands: the row's lines were claimed
// in the file with its number, so the F10 is refused and the electronic invoice covers them;
// never both stored.
TEST_F(BatchElectronicTest, AnF10LandingWhileTheRowIsInFlightIsRefused) {
    const int ga = customer("C1", "가상사");
    const int cs = deal(ga, "2024-03-02", "A", "O", 1100);
    line(ga, cs, "생물고등어", 7000, "N");
    SmileEdiF10WhileSending sending;
    sending.replies = kAccepting;
    sending.f10 = [&] { return f10(cs); };
    setSmileEdi(&sending);
    std::vector<BatchElectronicRow> rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    BatchElectronicRun run = smileRun();
    run.agent = &sending;
    EXPECT_EQ(run.send(rows[0]), BatchElectronicRun::RowResult::Issued);
    EXPECT_FALSE(sending.landed.ok);
    EXPECT_TRUE(sending.landed.alreadyCovered);
    EXPECT_EQ(scalar("select count(*) from tex"), "0");
    EXPECT_EQ(testsupport::allRows(dm->Sale_Database1,
                                   "select m.ch_pr_pummyung, c.ic_method, c.ic_bun2 from "
                                   "invoice_cover c join maechul m on m.ch_no = c.ic_ch_no"),
              QStringList{"연필|E|0001"});
    EXPECT_EQ(marks(), QStringLiteral("%1|Y").arg(cs));
}

class BatchWindowTest : public BatchElectronicTest {
  protected:
    void useSmileEdi() {
        exec({"update myinfo set ki_connected = 'SmileEDI', smile_id = 'id', smile_pw = 'pw'"});
        settingsrow::reopen(dm);
    }
};

// Without a service the clerk is told so and 취소 never shows; with SmileEDI the run shuts every
// control but 취소, 취소 stops it between rows, the issued rows turn blue with their numbers and
// the rest stay eligible; a change of the period empties the list.
TEST_F(BatchWindowTest, IssuesThroughTheChosenServiceAndStopsOnCancel) {
    const int ga = customer("C1", "가상사");
    const int na = customer("C2", "나상사");
    deal(ga, "2024-03-02", "A", "O", 11000);
    deal(na, "2024-03-05", "A", "O", 2200);
    TBatchTax_f w;
    EXPECT_EQ(w.windowTitle(), "전자세금계산서 일괄 발급");
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_view->click();
    ui::GridData& g = w.taGrid1->data();
    ASSERT_EQ(g.recordCount(), 2);
    EXPECT_EQ(w.lab_count->text(), "2/2");
    EXPECT_EQ(g.text(0, w.cBusiness), "영수");

    recorder.messages.clear();
    w.btn_print->click();
    EXPECT_EQ(recorder.last(),
              "전자세금계산서 연계 사업자가 선택되어 있지 않습니다.\n\n전자세금계산서 연계 "
              "사업자 선택 창으로 이동합니다.");
    EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));
    EXPECT_TRUE(agent.calls.isEmpty());

    useSmileEdi();
    // The first send looks at the window and presses 취소.
    struct Agent : SmileEdiStandIn {
        TBatchTax_f* w = nullptr;
        bool cancelShown = false, viewEnabled = true;
        bool SmSendTax(const QByteArray& d, int f) override {
            cancelShown = w->btn_cnc->isVisibleTo(w);
            viewEnabled = w->btn_view->isEnabled() || w->period->isEnabled();
            w->btn_cnc->click();
            return SmileEdiStandIn::SmSendTax(d, f);
        }
    } pressing;
    pressing.w = &w;
    pressing.replies = kAccepting;
    setSmileEdi(&pressing);
    recorder.messages.clear();
    // After the run, 취소 hidden, the SmileEDI notice: its texts, its 관리 button opening the
    // service's sales-invoice search, its 닫기.
    einvoice::registerWindows();
    QStringList notices;
    bool cancelHidden = false;
    recorder.onModal = [&](QDialog* d) {
        notices << d->metaObject()->className();
        cancelHidden = !w.btn_cnc->isVisibleTo(&w);
        if (auto* ok = qobject_cast<TSmileediOk_f*>(d)) {
            QStringList texts;
            for (const QLabel* l : ok->findChildren<QLabel*>()) texts << l->text();
            EXPECT_EQ(texts,
                      (QStringList{"아래 전자세금계산서 관리를 클릭하여 전송된 전자세금계산서 "
                                   "확인하십시오.",
                                   "쿼르반에서 SmileEDI를 이용하여 전자세금계산서를 발급하시면 "
                                   "전송 즉시 국세청 신고 완료됩니다.",
                                   "아래 [전자세금계산서 관리] 버튼을 클릭하여 신고 완료된 "
                                   "전자세금계산서를 확인하십시오."}));
            EXPECT_EQ(ok->windowTitle(), "전자세금계산서 전송 확인");
            EXPECT_EQ(ok->btn_urlOpen->text(), "전자세금계산서 관리");
            ok->btn_urlOpen->click();
            ok->btn_ext->click();
        }
        return d->result();
    };
    w.btn_print->click();
    recorder.onModal = nullptr;
    EXPECT_EQ(notices, QStringList{"TSmileediOk_f"});
    EXPECT_TRUE(cancelHidden);
    const ServiceCall& site = pressing.calls.last();
    EXPECT_EQ(site.function, "SmEdiSiteOpen");
    EXPECT_EQ(site.args.value(4), "DTI_S_SEARCH");
    EXPECT_TRUE(pressing.cancelShown);
    EXPECT_FALSE(pressing.viewEnabled);
    EXPECT_EQ(recorder.messages[0].text,
              "2건의 전자세금계산서를 발급하도록 선택하였습니다.\n\n지금 발급하시겠습니까?");
    EXPECT_EQ(g.text(0, w.cMark1) + "-" + g.text(0, w.cMark2), "2403-0001");
    EXPECT_TRUE(g.text(1, w.cMark2).isEmpty());
    EXPECT_TRUE(w.rows()[1].eligible());
    ASSERT_NE(g.cellStyle(0, w.cMark1), nullptr);
    EXPECT_EQ(g.cellStyle(0, w.cMark1)->name, "BlueGrid");
    EXPECT_EQ(g.cellStyle(1, w.cMark1), nullptr);
    g.editCell(1, w.cChoice, false);
    ASSERT_NE(g.cellStyle(1, w.cMark1), nullptr);
    EXPECT_EQ(g.cellStyle(1, w.cMark1)->name, "GrayGrid");
    EXPECT_EQ(w.lab_count->text(), "0/2");
    g.editCell(1, w.cChoice, true);
    EXPECT_EQ(w.lab_count->text(), "1/2");
    EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));
    EXPECT_TRUE(w.btn_view->isEnabled());

    w.period->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
    EXPECT_EQ(g.recordCount(), 0);
}

// The detail lines of a clicked customer: goods lines with their amounts and, with discounts
// included, each discount as "할인" with its total negated and 0 in 수량, 단가, 금액 and 세액.
TEST_F(BatchWindowTest, TheDetailLinesShowADiscountWithZeros) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", 11000);
    deal(ga, "2024-03-04", "G", nullptr, 1000);
    TBatchTax_f w;
    w.cmb_cds2->setCurrentIndex(0);  // 할인 포함
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_view->click();
    ASSERT_EQ(w.taGrid1->data().recordCount(), 1);
    w.taGrid1->focusRecord(0);
    w.ShowCustomerLines();
    const ui::GridData& g = w.taGrid2->data();
    QStringList shown;
    for (int r = 0; r < g.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c) cells << g.displayText(r, c);
        shown << cells.join(u'|');
    }
    EXPECT_EQ(shown, (QStringList{"2024-03-02|매출|P1|연필||EA|1|11,000|11,000|0|11,000",
                                  "2024-03-04|할인|||||0|0|0|0|-1,000"}));
}

// The electronic runs select the rows the paper runs do: with 할인 포함 each deducts a 할인 only
// from its customer's goods of the run's class, lists no 할인 alone, and names the others.
TEST_F(BatchWindowTest, EachRunDeductsADiscountOnlyFromGoodsOfItsClassAndNamesTheRest) {
    const int ga = customer("C1", "가나농기");
    const int lee = customer("C2", "이만수");
    const int ex = customer("C3", "수출상사");
    deal(ga, "2024-03-02", "A", "O", 11000);
    deal(ga, "2024-03-05", "G", nullptr, 1100);
    deal(lee, "2024-03-03", "A", "N", 7000);
    deal(lee, "2024-03-06", "G", nullptr, 500);
    deal(ex, "2024-03-04", "A", "Z", 5000);
    deal(ex, "2024-03-07", "G", nullptr, 1000);
    struct Case {
        const char* run;
        bool exempt;
        int vatClass;
        QStringList rows, named;
    };
    const QString gaTold = QStringLiteral("  가나농기  할인 1,100원  2024-03-05");
    const QString leeTold = QStringLiteral("  이만수  할인 500원  2024-03-06");
    const QString exTold = QStringLiteral("  수출상사  할인 1,000원  2024-03-07");
    const Case cases[] = {
        {"과세", false, 0, {"가나농기 9900"}, {leeTold, exTold}},
        {"영세", false, 1, {"수출상사 4000"}, {gaTold, leeTold}},
        {"계산서", true, 0, {"이만수 6500"}, {gaTold, exTold}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        std::unique_ptr<TBatchTax_f> w;
        if (c.exempt)
            w = std::make_unique<TBatchTaxE_f>();
        else
            w = std::make_unique<TBatchTax_f>();
        if (!c.exempt) w->cmb_cds1->setCurrentIndex(c.vatClass);
        w->cmb_cds2->setCurrentIndex(0);  // 할인 포함
        w->period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        recorder.messages.clear();
        w->btn_view->click();
        const ui::GridData& g = w->taGrid1->data();
        QStringList shown;
        for (int r = 0; r < g.recordCount(); ++r)
            shown << QStringLiteral("%1 %2").arg(g.text(r, w->cCompName)).arg(g.number(r, w->cSum));
        EXPECT_EQ(shown, c.rows);
        for (const QString& n : c.named)
            EXPECT_TRUE(recorder.last().contains(n)) << recorder.last().toStdString();
        EXPECT_TRUE(recorder.last().endsWith(
            QStringLiteral("수정세금계산서로 처리하거나 다음 발행 때 포함하십시오.")))
            << recorder.last().toStdString();
    }
}

TEST_F(BatchWindowTest, TheExemptWindowSendsTheTotalAlone) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "N", 7000);
    useSmileEdi();
    agent.replies = kAccepting;
    TBatchTaxE_f w;
    EXPECT_EQ(w.windowTitle(), "전자계산서 일괄 발급");
    EXPECT_FALSE(w.cmb_cds1->isVisibleTo(&w));
    EXPECT_TRUE(w.cmb_cds2->isEnabled()) << "an exempt run deducts 할인 from its goods";
    EXPECT_LT(w.cVos, 0);
    EXPECT_EQ(BatchTaxE_f, &w);
    w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w.btn_view->click();
    ASSERT_EQ(w.taGrid1->data().recordCount(), 1);
    w.btn_print->click();
    ASSERT_TRUE(agent.functions().contains("SmAddTax"));
    const QString doc = text::fromAnsi(agent.calls[2].args[0]);
    EXPECT_EQ(smileValue(doc, "Doctype"), "0301");
    EXPECT_EQ(smileValue(doc, "Price"), "7000");
    EXPECT_EQ(smileValue(doc, "Tax"), "");
    EXPECT_EQ(w.rows()[0].mark2, "0001");
}

// 닫기, 조회 and a change of side or period ask before cells typed over in rows not yet issued
// are dropped; a list read and not touched goes unasked, and a refused filter change shows the
// list's own filter again.
TEST_F(BatchWindowTest, ClosingReadingOrFilteringAgainAsksBeforeTypedCellsAreDropped) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", 11000);
    struct Case {
        const char* name;
        const char* control;  // a button clicked, or the side or the period changed
        bool edit;
        ui::Answer answer;
        bool asked, dropped;
    };
    const Case cases[] = {
        {"close untouched", "btn_ext", false, ui::Answer::Yes, false, true},
        {"close edited, No", "btn_ext", true, ui::Answer::No, true, false},
        {"close edited, Yes", "btn_ext", true, ui::Answer::Yes, true, true},
        {"read edited, No", "btn_view", true, ui::Answer::No, true, false},
        {"read edited, Yes", "btn_view", true, ui::Answer::Yes, true, true},
        {"side untouched", "side", false, ui::Answer::Yes, false, true},
        {"side edited, No", "side", true, ui::Answer::No, true, false},
        {"period edited, No", "period", true, ui::Answer::No, true, false},
        {"period edited, Yes", "period", true, ui::Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBatchTax_f w;
        w.show();
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_view->click();
        ui::GridData& g = w.taGrid1->data();
        ASSERT_EQ(g.recordCount(), 1);
        if (c.edit) EXPECT_TRUE(g.editCell(0, w.cRemark, QStringLiteral("3월분")).accepted);
        recorder.messages.clear();
        recorder.answers = {c.answer};
        const QLatin1String control(c.control);
        if (control == QLatin1String("side"))
            w.cmb_gubun->setCurrentIndex(1);
        else if (control == QLatin1String("period"))
            w.period->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
        else
            (control == QLatin1String("btn_ext") ? w.btn_ext : w.btn_view)->click();
        EXPECT_EQ(recorder.messages.size(), c.asked ? 1 : 0);
        const bool filtering = control == QLatin1String("side") || control == "period";
        if (control == QLatin1String("btn_ext")) EXPECT_EQ(w.isVisible(), !c.dropped);
        if (filtering) EXPECT_EQ(g.recordCount(), c.dropped ? 0 : 1);
        if (filtering && !c.dropped) {
            EXPECT_EQ(w.cmb_gubun->currentIndex(), 0);
            EXPECT_EQ(w.period->startdate->date(), QDate(2024, 3, 1));
            EXPECT_EQ(w.period->enddate->date(), QDate(2024, 3, 31));
        }
        if (!c.dropped) EXPECT_EQ(g.text(0, w.cRemark), QStringLiteral("3월분"));
    }
}

// The service setting decides what 발급 does: without a service or without its sign-in values
// the clerk is told which (nothing is sent, no number taken, 취소 never shows); with Hiworks
// complete the rows go through Hiworks. A word typed into an amount is refused and the amount
// kept.
TEST_F(BatchWindowTest, TheServiceSettingDecidesWhereTheRowsGo) {
    const int ga = customer("C1", "가상사");
    deal(ga, "2024-03-02", "A", "O", 11000);
    const provider::Texts texts = provider::taxTexts();
    const struct {
        const char* name;
        const char* settings;
        QString message;
        bool sentByHiworks;
    } cases[] = {
        {"none", "ki_connected = null", texts.none, false},
        {"SmileEDI without password", "ki_connected = 'SmileEDI', smile_id = 'id', smile_pw = ''",
         texts.smileMissing, false},
        {"Hiworks without domain",
         "ki_connected = 'Hiworks', hiworks_domain = '', hiworks_id = 'me', hiworks_no = 'K'",
         texts.hiworksMissing, false},
        {"Hiworks",
         "ki_connected = 'Hiworks', hiworks_domain = 'q.kr', hiworks_id = 'me', "
         "hiworks_no = 'K'",
         QString(), true},
    };
    hiworks.replies["HiworksBillAPI_LaunchOutV2"] = QByteArray("0000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec({QStringLiteral("update myinfo set %1").arg(QString::fromLatin1(c.settings))});
        settingsrow::reopen(dm);
        hiworks.clear();
        agent.clear();
        TBatchTax_f w;
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_view->click();
        ui::GridData& g = w.taGrid1->data();
        ASSERT_EQ(g.recordCount(), 1);
        EXPECT_FALSE(g.editCell(0, w.cVos, QStringLiteral("천원")).accepted);
        EXPECT_EQ(g.number(0, w.cVos), 10000);
        recorder.messages.clear();
        w.btn_print->click();
        EXPECT_TRUE(agent.calls.isEmpty());
        EXPECT_EQ(hiworks.functions().contains("HiworksBillAPI_LaunchOutV2"), c.sentByHiworks);
        EXPECT_EQ(w.rows()[0].issued(), c.sentByHiworks);
        EXPECT_FALSE(w.btn_cnc->isVisibleTo(&w));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(recorder.last(), c.message);
            EXPECT_EQ(proposal(), "0001");
        }
        exec({"delete from serial_count"});
    }
}

// The ledgers' 일괄 발급 entries and the menu's "tax" open these by class name: each name makes
// its real window, held in its global while it lives.
TEST_F(BatchWindowTest, EachClassNameOpensItsRealWindow) {
    einvoice::registerWindows();
    const struct {
        const char* name;
        const char* title;
        std::function<QWidget*()> global;
    } cases[] = {
        {"TBatchTax_f", "전자세금계산서 일괄 발급", [] { return BatchTax_f; }},
        {"TBatchTaxE_f", "전자계산서 일괄 발급", [] { return BatchTaxE_f; }},
        {"TDllTest_f", "전자세금계산서", [] { return DllTest_f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const windows::Registration* r = windows::find(QString::fromLatin1(c.name));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, windows::Kind::Modal);
        std::unique_ptr<QWidget> w(r->create(nullptr));
        EXPECT_STREQ(w->metaObject()->className(), c.name);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.global(), w.get());
    }
}

// Pictures for a person to look at, written only when QUORVAN_INVOICE_SHOTS names a folder:
// both windows with an issued, a refused and a left-out row.
TEST_F(BatchWindowTest, Shots) {
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    useSmileEdi();
    const int ga = customer("C1", "가나상사(주)");
    const int na = customer("C2", "다라문구");
    const int da = customer("C3", "마바사 유통");
    for (const char* vat : {"O", "N"}) {
        deal(ga, "2024-03-02", "A", vat, 152500);
        deal(na, "2024-03-12", "A", vat, 17600);
        deal(da, "2024-03-20", "A", vat, 22000);
    }
    struct Agent : SmileEdiStandIn {
        int sends = 0;
        QByteArray SmTaxState(const QByteArray& s, const QByteArray& a,
                              const QByteArray& b) override {
            SmileEdiStandIn::SmTaxState(s, a, b);
            return ++sends % 2 == 0 ? QByteArray("X") : QByteArray("S");
        }
    } alternating;
    alternating.replies = kAccepting;
    setSmileEdi(&alternating);
    const auto shoot = [&](TBatchTax_f& w, const char* file) {
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_view->click();
        ui::GridData& g = w.taGrid1->data();
        g.editCell(2, w.cChoice, false);
        alternating.sends = 0;
        w.btn_print->click();
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + u'/' + QString::fromLatin1(file)));
    };
    TBatchTax_f tax;
    shoot(tax, "einvoice-batch-tax.png");
    TBatchTaxE_f exempt;
    shoot(exempt, "einvoice-batch-exempt.png");
}

}  // namespace
