// One electronic issue through each service's stand-in on a real data file: the calls made for
// each answer of the service, the messages, the month's counter (claimed before sending, given
// back when nothing was issued) and the marks of the covered deal; a failed marking after the
// service issued the invoice; numbers and documents refused before anything is sent.

#include <gtest/gtest.h>

#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/HiworksDocument.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

using namespace einvoice;

class ElectronicIssueTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        ElectronicIssue::defaultPause() = [](int) {};
        deals::DealDraft d = sale(1, 0, 0);
        const deals::SaveResult r = deals::DealStore(dm).save(d);
        ASSERT_TRUE(r.ok);
        csNo = r.MaSelectNO;
    }
    void TearDown() override {
        ElectronicIssue::defaultPause() = [](int) {};
        DealTest::TearDown();
    }
    ElectronicInvoice invoice() {
        ElectronicInvoice inv;
        inv.date = QDate(2024, 3, 5);
        inv.bun1 = QStringLiteral("2403");
        inv.bun2 = QStringLiteral("0001");
        inv.own = {QStringLiteral("111-22-33333"), {}, QStringLiteral("쿼르반"), {}, {}, {}, {}};
        inv.counter = {
            QStringLiteral("123-45-67890"), {}, QStringLiteral("가나상사(주)"), {}, {}, {}, {}};
        inv.lines[0] = {"03", "05", QStringLiteral("볼펜"), "", "", 3, 1000, 2727, 273};
        inv.supply = 2727;
        inv.vat = 273;
        return inv;
    }
    QString proposal() {
        return *invoices::InvoiceNumbering(*dm).proposeNext(QStringLiteral("2403"));
    }
    QString mark() {
        return scalar(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(csNo));
    }
    SmileEdiIssuer issuer{"CH", "1112233333", "smileid", "pw"};
    HiworksAccount account{"example.com", "me", "KEY", "P1"};
    int csNo = 0;
};

TEST_F(ElectronicIssueTest, SmileEdiCallsAndRecordsByTheAgentsAnswers) {
    const QStringList head{"SmSetUserInfo", "SmInitTax", "SmAddTax", "SmSendTax"};
    const QStringList state{"SmSetUserInfo", "SmInitTax",  "SmAddTax",
                            "SmSendTax",     "SmTaxState", "SmTaxStateMsg"};
    const struct {
        const char* name;
        QHash<QString, QVariant> replies;
        QStringList calls;
        QString message;
        bool issued;
    } cases[] = {
        {"user info refused", {}, {"SmSetUserInfo", "SmCloseTax"}, "발행자정보 설정오류", false},
        {"init refused",
         {{"SmSetUserInfo", true}, {"SmGetMessage", text::toAnsi(QStringLiteral("인증서 없음"))}},
         {"SmSetUserInfo", "SmInitTax", "SmGetMessage", "SmCloseTax"},
         "초기화실패:인증서 없음",
         false},
        {"send refused",
         {{"SmSetUserInfo", true}, {"SmInitTax", true}, {"SmGetMessage", QByteArray("busy")}},
         head + QStringList{"SmGetMessage", "SmCloseTax"},
         "실패 : busy",
         false},
        {"state X",
         {{"SmSetUserInfo", true},
          {"SmInitTax", true},
          {"SmSendTax", true},
          {"SmTaxState", QByteArray("X")},
          {"SmTaxStateMsg", QByteArray("no cert")},
          {"SmGetErrCount", 1}},
         state + QStringList{"SmGetErrCount", "SmCloseTax"},
         "오류 : 1건\n\nno cert",
         false},
        {"state E",
         {{"SmSetUserInfo", true},
          {"SmInitTax", true},
          {"SmSendTax", true},
          {"SmTaxState", QByteArray("E")},
          {"SmTaxStateMsg", QByteArray("dup")},
          {"SmGetErrCount", 2}},
         state + QStringList{"SmGetErrCount", "SmCloseTax"},
         "오류 : 2건\n\ndup",
         false},
        {"empty state",
         {{"SmSetUserInfo", true},
          {"SmInitTax", true},
          {"SmSendTax", true},
          {"SmTaxStateMsg", QByteArray("?")}},
         state + QStringList{"SmGetErrCount", "SmCloseTax"},
         "오류 : 0건\n\n?",
         false},
        {"issued",
         {{"SmSetUserInfo", true},
          {"SmInitTax", true},
          {"SmSendTax", true},
          {"SmTaxState", QByteArray("S")},
          {"SmGetOkCount", 1}},
         state + QStringList{"SmGetOkCount", "SmCloseTax"},
         "전자세금계산서 전송에 성공하였습니다.\n성공 건수 : 1",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from serial_count", "update maechul_sum set cs_tax = 'N'",
              "delete from invoice_cover"});
        recorder.messages.clear();
        SmileEdiStandIn agent;
        agent.replies = c.replies;
        const IssueOutcome out = ElectronicIssue(*dm).smileEdi(agent, invoice(), {{csNo}}, issuer);
        EXPECT_EQ(agent.functions(), c.calls);
        EXPECT_EQ(recorder.last(), c.message);
        EXPECT_EQ(out.result == IssueOutcome::Result::Issued, c.issued);
        // Issued: the number is the month's last and the deal is marked. Otherwise the number
        // was given back and nothing is marked.
        EXPECT_EQ(proposal(), c.issued ? "0002" : "0001");
        EXPECT_EQ(mark(), c.issued ? "Y" : "N");
        if (c.calls.size() > 4) {
            EXPECT_EQ(agent.calls[0].args,
                      (QList<QByteArray>{"CH", "1112233333", "smileid", "pw"}));
            EXPECT_EQ(agent.calls[3].args, (QList<QByteArray>{"N", "0"}));
        }
        if (c.calls.size() > 6)
            EXPECT_EQ(agent.calls[4].args,
                      (QList<QByteArray>{"24030001", "1112233333", "1234567890"}));
    }
}

TEST_F(ElectronicIssueTest, HiworksRegistersOnlyWhenTheReplyHoldsTheSuccessCode) {
    const struct {
        const char* name;
        QByteArray reply;
        bool issued;
        QString message;
    } cases[] = {
        {"refused", "9999 bad key", false,
         "전자세금계산서 전송에 실패하였습니다.\n\n실패 message : 9999 bad key"},
        {"success code inside a longer reply", "result=10000;", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from serial_count", "update maechul_sum set cs_tax = 'N'",
              "delete from invoice_cover"});
        recorder.messages.clear();
        HiworksStandIn api;
        api.replies["HiworksBillAPI_LaunchOutV2"] = c.reply;
        int paused = 0;
        ElectronicIssue issue(*dm);
        issue.pause = [&](int ms) { paused += ms; };
        const IssueOutcome out = issue.hiworks(api, invoice(), {{csNo}}, account);
        ASSERT_EQ(api.functions(), QStringList{"HiworksBillAPI_LaunchOutV2"});
        EXPECT_EQ(api.calls[0].args.mid(1), (QList<QByteArray>{"example.com", "KEY", "me", "P1"}));
        EXPECT_EQ(api.calls[0].args[0], hiworksDocument(invoice()));
        EXPECT_EQ(paused, 300);
        EXPECT_EQ(out.result == IssueOutcome::Result::Issued, c.issued);
        EXPECT_EQ(recorder.last(), c.message);
        EXPECT_EQ(proposal(), c.issued ? "0002" : "0001");
        EXPECT_EQ(mark(), c.issued ? "Y" : "N");
    }
}

// A service library that fails inside the exchange.
class ThrowingAgent : public SmileEdiStandIn {
  public:
    bool SmSendTax(const QByteArray&, int) override { throw std::runtime_error("agent crashed"); }
};
class ThrowingApi : public HiworksStandIn {
  public:
    QByteArray HiworksBillAPI_LaunchOutV2(const QByteArray&, const QByteArray&, const QByteArray&,
                                          const QByteArray&, const QByteArray&) override {
        throw std::runtime_error("api crashed");
    }
};

TEST_F(ElectronicIssueTest, AFailureInsideTheExchangeIsToldAndKeepsTheNumberUsed) {
    ThrowingAgent agent;
    agent.replies = {{"SmSetUserInfo", true}, {"SmInitTax", true}};
    IssueOutcome out = ElectronicIssue(*dm).smileEdi(agent, invoice(), {{csNo}}, issuer);
    EXPECT_EQ(out.result, IssueOutcome::Result::NotIssued);
    EXPECT_EQ(agent.functions().last(), "SmCloseTax");
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.last(), "전송 Exception:agent crashed");
    // Whether the service took it is unknown: the number is not offered again.
    EXPECT_EQ(proposal(), "0002");

    ThrowingApi api;
    out = ElectronicIssue(*dm).hiworks(api, invoice(), {{csNo}}, account);
    EXPECT_EQ(out.result, IssueOutcome::Result::NotIssued);
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("전자세금계산서 전송 중 오류")));
    EXPECT_EQ(proposal(), "0003");
    EXPECT_EQ(mark(), "N");
}

TEST_F(ElectronicIssueTest, AFailedMarkingAfterTheIssueIsToldWithTheSuccess) {
    exec({"create exception no_mark 'no mark'",
          "create trigger no_mark for maechul_sum before update as begin "
          "if (new.cs_tax = 'Y') then exception no_mark; end"});
    HiworksStandIn api;
    api.replies["HiworksBillAPI_LaunchOutV2"] = QByteArray("0000");
    const IssueOutcome out = ElectronicIssue(*dm).hiworks(api, invoice(), {{csNo}}, account);
    EXPECT_EQ(out.result, IssueOutcome::Result::Issued);
    EXPECT_FALSE(out.marksRecorded);
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(
        recorder.last().startsWith(QStringLiteral("전자세금계산서 전송에 성공하였습니다.")));
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("발행 표시를 기록하지 못했습니다")));
    // The number stays the invoice's: the next one is proposed.
    EXPECT_EQ(proposal(), "0002");
}

TEST_F(ElectronicIssueTest, ATakenNumberIsReplacedByTheNextFreeOneBeforeSending) {
    exec({"insert into serial_count (sc_bun1, sc_bun2) values ('2403', '0005')"});
    SmileEdiStandIn agent;
    agent.replies = {{"SmSetUserInfo", true},
                     {"SmInitTax", true},
                     {"SmSendTax", true},
                     {"SmTaxState", QByteArray("S")},
                     {"SmGetOkCount", 1}};
    const IssueOutcome out = ElectronicIssue(*dm).smileEdi(agent, invoice(), {{csNo}}, issuer);
    EXPECT_EQ(out.number, "0006");
    EXPECT_TRUE(agent.calls[2].args[0].contains("<TaxInvoice.Serialnum>24030006<"));
    EXPECT_EQ(agent.calls[4].args[0], "24030006");
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("2403-0006")));
    EXPECT_EQ(proposal(), "0007");
}

TEST_F(ElectronicIssueTest, RefusesBeforeSendingWhatCannotBeSent) {
    const struct {
        const char* name;
        std::function<void(ElectronicInvoice&)> change;
        QString message;
    } cases[] = {
        {"number 0000", [](ElectronicInvoice& i) { i.bun2 = "0000"; }, "일련번호는 0001부터"},
        {"number past 9999", [](ElectronicInvoice& i) { i.bun2 = "10000"; }, "일련번호는 0001부터"},
        {"number 00-1", [](ElectronicInvoice& i) { i.bun2 = "00-1"; }, "일련번호는 0001부터"},
        {"text outside the code page",
         [](ElectronicInvoice& i) { i.counter.name = QStringLiteral("가나€"); }, "€"},
        {"amount beyond 2^53", [](ElectronicInvoice& i) { i.supply = 1e17; }, "공급가액"},
        {"no date", [](ElectronicInvoice& i) { i.date = QDate(); }, "작성일자"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElectronicInvoice inv = invoice();
        c.change(inv);
        SmileEdiStandIn agent;
        HiworksStandIn api;
        EXPECT_EQ(ElectronicIssue(*dm).smileEdi(agent, inv, {{csNo}}, issuer).result,
                  IssueOutcome::Result::Refused);
        EXPECT_TRUE(recorder.last().contains(c.message)) << recorder.last().toStdString();
        EXPECT_EQ(ElectronicIssue(*dm).hiworks(api, inv, {{csNo}}, account).result,
                  IssueOutcome::Result::Refused);
        EXPECT_TRUE(agent.calls.isEmpty());
        EXPECT_TRUE(api.calls.isEmpty());
        EXPECT_EQ(count("select count(*) from serial_count"), 0);
    }
}

}  // namespace

namespace {

// The electronic invoice is tied to the deal's lines by its number; a second one for the same
// deal is refused before anything is sent or numbered.
TEST_F(ElectronicIssueTest, ASecondInvoiceOfTheSameDealIsNotSent) {
    HiworksStandIn api;
    api.replies["HiworksBillAPI_LaunchOutV2"] = QByteArray("result=10000;");
    ElectronicIssue issue(*dm);
    issue.pause = [](int) {};
    ASSERT_EQ(issue.hiworks(api, invoice(), {{csNo}}, account).result,
              IssueOutcome::Result::Issued);
    EXPECT_EQ(testsupport::allRows(dm->Sale_Database1,
                                   "select ic_kind, ic_method, ic_bun1, ic_bun2 from "
                                   "invoice_cover"),
              QStringList{"T|E|2403|0001"});

    HiworksStandIn again;
    again.replies["HiworksBillAPI_LaunchOutV2"] = QByteArray("result=10000;");
    recorder.messages.clear();
    EXPECT_NE(issue.hiworks(again, invoice(), {{csNo}}, account).result,
              IssueOutcome::Result::Issued);
    EXPECT_TRUE(again.functions().isEmpty());
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("이미 계산서가 발행된 거래")))
        << recorder.last().toStdString();
    EXPECT_EQ(proposal(), "0002");
}

}  // namespace
