// One electronic issue through each service's stand-in on a real data file: the calls made for
// each answer of the service, the messages, the month's counter (claimed before sending, given
// back when nothing was issued) and the marks of the covered deal; a failed marking after the
// service issued the invoice; numbers and documents refused before anything is sent.

#include <gtest/gtest.h>

#include <functional>

#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/HiworksDocument.h"
#include "invoices/InvoiceNumbering.h"
#include "invoices/InvoiceStore.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "support/ServiceWhileSending.h"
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
    // Whether the service took it is unknown: the number is not offered again, and the deal's
    // lines stay held by it (unmarked), so that they are never sent on a second invoice.
    EXPECT_EQ(proposal(), "0002");
    EXPECT_EQ(scalar("select list(distinct ic_method || ic_bun2) from invoice_cover"), "S0001");
    EXPECT_EQ(mark(), "N");
    EXPECT_NE(ElectronicIssue(*dm).smileEdi(agent, invoice(), {{csNo}}, issuer).result,
              IssueOutcome::Result::Issued);
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("이미 계산서가 발행된 거래")))
        << recorder.last().toStdString();

    exec({"delete from invoice_cover"});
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

namespace {

using HiworksWhileSending = testsupport::ServiceWhileSending;

// Another clerk stores a paper tax invoice (F10) of the same deal meanwhile.
class HiworksF10WhileSending : public HiworksWhileSending {
  public:
    HiworksF10WhileSending() {
        meanwhile = [this] {
            if (f10) landed = f10();
        };
    }
    std::function<invoices::SaveResult()> f10;
    invoices::SaveResult landed;
};

// A deal of 과세, 영세 and 면세 lines with a 할인, sent as an electronic tax invoice while another
// clerk's F10 of the same deal lands: the lines were claimed for the send in the file before it
// left, so the F10 is refused and the electronic invoice covers the taxed and zero-rated lines
// alone. A refused send drops its claim (and gives its number back): the F10 after it stores.
TEST_F(ElectronicIssueTest, AnF10LandingWhileTheSendIsInFlightIsRefused) {
    deals::DealDraft d = sale(0, 0, 1);
    d.goods.push_back(line(p1, QStringLiteral("양념소스"), 1, 1000, 1000, 100));
    d.goods.push_back(line(p2, QStringLiteral("수출품"), 1, 3000, 3000, 0, QStringLiteral("Z")));
    d.goods.push_back(
        line(p2, QStringLiteral("생물고등어"), 1, 7000, 7000, 0, QStringLiteral("N")));
    const deals::SaveResult mixed = deals::DealStore(dm).save(d);
    ASSERT_TRUE(mixed.ok);
    const int deal = mixed.MaSelectNO;
    auto f10 = [&] {
        invoices::InvoiceDraft other;
        other.date = QStringLiteral("2024-03-20");
        other.bun1 = QStringLiteral("2403");
        other.name = QStringLiteral("가나상사");
        other.supply = 4000;
        other.vat = 100;
        other.deals = {deal};
        return invoices::InvoiceStore(*dm).save(other);
    };
    auto ties = [&] {
        return testsupport::allRows(dm->Sale_Database1,
                                    QStringLiteral("select m.ch_pr_pummyung, c.ic_method, "
                                                   "coalesce(c.ic_bun2, c.ic_te_no) from "
                                                   "invoice_cover c join maechul m on m.ch_no = "
                                                   "c.ic_ch_no where m.ch_dno = %1 order by "
                                                   "m.ch_no")
                                        .arg(deal));
    };

    // Accepted with the F10 landing in flight: the F10 is refused, never both stored.
    ElectronicIssue issue(*dm);
    issue.pause = [](int) {};
    HiworksF10WhileSending accepting;
    accepting.reply = "result=10000;";
    accepting.f10 = f10;
    recorder.messages.clear();
    EXPECT_EQ(issue.hiworks(accepting, invoice(), {{deal}}, account).result,
              IssueOutcome::Result::Issued);
    EXPECT_FALSE(accepting.landed.ok);
    EXPECT_TRUE(accepting.landed.alreadyCovered);
    EXPECT_EQ(count("select count(*) from tex"), 0);
    EXPECT_EQ(ties(), (QStringList{"양념소스|E|0001", "수출품|E|0001"}));
    EXPECT_EQ(scalar(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(deal)),
              "Y");

    // Refused by the service: the F10 in flight was refused as well, but the claim is dropped
    // with the refusal and the number given back, so the F10 tried again stores.
    exec({"delete from invoice_cover", "update maechul_sum set cs_tax = 'N'",
          "delete from serial_count"});
    HiworksF10WhileSending refusing;
    refusing.reply = "result=99999;";
    refusing.f10 = f10;
    EXPECT_EQ(issue.hiworks(refusing, invoice(), {{deal}}, account).result,
              IssueOutcome::Result::NotIssued);
    EXPECT_TRUE(ties().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(deal)),
              "N");
    EXPECT_EQ(proposal(), "0001") << "the refused send's number went back";
    ASSERT_TRUE(f10().ok);
    const QString paper = scalar("select te_no from tex");
    EXPECT_EQ(ties(), (QStringList{"양념소스|P|" + paper, "수출품|P|" + paper}));
}

}  // namespace

namespace {

// A deal sent as an electronic tax invoice while another clerk corrects it in the deal form
// (one 볼펜 more): the edit writes the deal anew under a new header, and the claim's pending ties
// go with its lines. The edit names the invoice as the one being sent. Accepted, the invoice
// covers the corrected lines and the sender is told the deal changed under it; refused, the
// claim is dropped wherever its lines went, the new header is offered again (F10 stores) and
// the number goes back. A deal deleted in flight is told to the sender too.
TEST_F(ElectronicIssueTest, ADealCorrectedWhileItsSendIsInFlightLeavesNoClaimBehind) {
    struct Case {
        const char* name;
        QByteArray reply;
        bool deleted;
    };
    for (const Case& c :
         {Case{"accepted", "result=10000;", false}, Case{"refused", "result=99999;", false},
          Case{"accepted, deal deleted", "result=10000;", true}}) {
        SCOPED_TRACE(c.name);
        exec({"delete from invoice_cover", "delete from tex", "delete from serial_count",
              "update maechul_sum set cs_tax = 'N'"});
        const int first = csNo;
        deals::SaveResult edited;
        HiworksWhileSending api;
        api.reply = c.reply;
        api.meanwhile = [&] {
            if (c.deleted) {
                deals::DealStore store(dm);
                const QStringList named = store.coveringInvoices(first);
                EXPECT_EQ(named, QStringList{"전송 중인 전자세금계산서 2403-0001"});
                store.deleteHeader(first, store.stampNow(first), named);
                return;
            }
            std::optional<deals::DealDraft> d = deals::DealStore(dm).load(first);
            ASSERT_TRUE(d);
            // One more 볼펜 than the deal holds.
            const double su = d->goods[0].su.toDouble() + 1;
            d->goods[0].su = dealtest::dec(su);
            d->goods[0].gum = dealtest::won(qint64(su * 1000 * 10 / 11 + 0.5));
            d->goods[0].vat = dealtest::won(qint64(su * 1000) - d->goods[0].gum.value());
            d->goods[0].sum = dealtest::won(qint64(su * 1000));
            d->ContentEditCheck = true;
            edited = deals::DealStore(dm).save(*d);
        };
        ElectronicIssue issue(*dm);
        issue.pause = [](int) {};
        recorder.messages.clear();
        const IssueOutcome out = issue.hiworks(api, invoice(), {{first}}, account);
        const bool accepted = c.reply == "result=10000;";
        EXPECT_EQ(out.result,
                  accepted ? IssueOutcome::Result::Issued : IssueOutcome::Result::NotIssued);
        EXPECT_EQ(count("select count(*) from invoice_cover where ic_method = 'S'"), 0)
            << "a claim left pending";
        if (!c.deleted) {
            ASSERT_TRUE(edited.ok) << edited.message.toStdString();
            csNo = edited.MaSelectNO;
            EXPECT_NE(csNo, first);
            EXPECT_TRUE(edited.coverNotice.contains(u"전송 중인 전자세금계산서 2403-0001"))
                << edited.coverNotice.toStdString();
            EXPECT_FALSE(edited.coverNotice.contains(u"번호 모름"));
        }
        if (accepted) {
            EXPECT_EQ(count(QStringLiteral("select count(*) from invoice_cover c join maechul m "
                                           "on m.ch_no = c.ic_ch_no where c.ic_method = 'E' and "
                                           "c.ic_bun2 = '0001' and m.ch_dno = %1")
                                .arg(csNo)),
                      c.deleted ? 0 : 1);
            if (!c.deleted) {
                EXPECT_EQ(mark(), "Y");
            }
            EXPECT_TRUE(recorder.last().contains(
                u"전자세금계산서 2403-0001: 전송하는 동안 이 계산서가 다루는 거래가 고쳐지거나 "
                u"삭제되었습니다"))
                << recorder.last().toStdString();
        } else {
            EXPECT_EQ(count("select count(*) from invoice_cover"), 0);
            EXPECT_EQ(mark(), "N") << "the corrected deal is offered again";
            EXPECT_EQ(proposal(), "0001") << "the refused send's number went back";
            invoices::InvoiceDraft f10;
            f10.date = QStringLiteral("2024-03-20");
            f10.bun1 = QStringLiteral("2403");
            f10.name = QStringLiteral("가나상사");
            f10.supply = 3636;
            f10.vat = 364;
            f10.deals = {csNo};
            EXPECT_TRUE(invoices::InvoiceStore(*dm).save(f10).ok);
        }
        if (c.deleted) {
            // A fresh deal for the next case.
            deals::DealDraft d = sale(1, 0, 0);
            csNo = deals::DealStore(dm).save(d).MaSelectNO;
        }
    }
}

}  // namespace
