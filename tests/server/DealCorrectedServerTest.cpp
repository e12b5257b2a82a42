// A clerk corrects or deletes a deal in the deal form while another clerk's electronic send or
// paper invoice edit of it is open, through the server as the shop's own account. The send, the
// correction landing while the document is with the service: whatever the service answers, no
// claim is left pending, the deal's lines end on at most one invoice, a refused send leaves the
// corrected deal free for its next invoice, and an accepted one is told to its sender as issued
// over a deal that changed. The edit, the correction landing between its load and its save: it
// is saved and its clerk told that it no longer matches its goods, or covers none.

#include <gtest/gtest.h>

#include <functional>

#include "RefusingService.h"
#include "TwoUsers.h"
#include "deals/DealStore.h"
#include "einvoice/BatchIssue.h"
#include "einvoice/ElectronicIssue.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "support/ServiceWhileSending.h"

namespace {

using CorrectedWhileSending = testsupport::ServiceWhileSending;

// Both tests start from a sale written through connection a and let connection b change it midway.
// Each case makes its own customer and deal, but rows of earlier cases stay in the tables, so a
// count without a deal number covers them too.
class DealCorrectedServerTest : public TwoUsersOnServer {
  protected:
    // Ends the current list transaction and opens a new one before reading, so the count is not
    // taken in a transaction begun before the other clerk's save. A query that yields no value
    // gives -1, which no expected count equals, so it cannot pass for a zero.
    qint64 number(const QString& sql) {
        a.List_Transaction1->commit();
        a.List_Transaction1->startTransaction();
        return db::scalar<qint64>(*a.List_Transaction1, sql).value_or(-1);
    }
    // A sale of 소파 (과세) and 쌀 (면세) to a customer of its own; its header.
    int sale(int i) {
        int cs = 0;
        a.write([&] {
            db::Transaction& tr = *a.Work_Transaction1;
            const QString code = QStringLiteral("S%1").arg(i);
            const qint64 cu =
                db::insertReturning(
                    tr,
                    QStringLiteral("insert into customer (cu_code, cu_name, cu_nick, cu_gubun, "
                                   "cu_class, cu_tax, cu_inout, cu_won, cu_nowwon) values (:c, "
                                   ":c, :c, 'M', 'A', 'I', 'I', 0, 0) returning cu_no"),
                    {{QStringLiteral("c"), code}})
                    .field(0)
                    .asInt64();
            // The header total is that of the two lines below: 3,300 for 소파 with its VAT plus
            // 7,000 for 쌀. It starts with cs_tax 'N', and the returned cs_no links the lines to it
            // through ch_dno.
            cs = int(
                db::insertReturning(tr,
                                    QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, "
                                                   "cs_cucode, cs_cunick, cs_salesum, "
                                                   "cs_gbcode_first, cs_tax) values ('2024-06-10', "
                                                   ":cu, :c, :c, 10300, 'A', 'N') returning cs_no"),
                                    {{QStringLiteral("cu"), cu}, {QStringLiteral("c"), code}})
                    .field(0)
                    .asInt64());
            // Only the first line carries VAT: 3,000 + 300 = 3,300 of kind 'I'. The second is
            // 7,000 + 0 of kind 'N', there to show that an invoice of 3,300 can match the deal's
            // taxed part alone.
            for (const auto& [name, gum, vat, kind] :
                 {std::tuple{"소파", 3000, 300, "I"}, std::tuple{"쌀", 7000, 0, "N"}})
                db::exec(tr,
                         QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                        "ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
                                        "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, "
                                        "ch_dno) values ('2024-06-10', :cu, :name, 1, :gum, "
                                        ":gum, :vat, :sum, :kind, 'A', '1', :cs)"),
                         {{QStringLiteral("cu"), cu},
                          {QStringLiteral("name"), QString::fromUtf8(name)},
                          {QStringLiteral("gum"), gum},
                          {QStringLiteral("vat"), vat},
                          {QStringLiteral("sum"), gum + vat},
                          {QStringLiteral("kind"), QString::fromLatin1(kind)},
                          {QStringLiteral("cs"), cs}});
        });
        return cs;
    }
    // Clerk b corrects the deal: 소파 two instead of one. The new header, and what b is told.
    std::pair<int, QString> correct(int cs) {
        // Loads the deal afresh through b, so the edit starts from what is stored at that moment.
        // A deal that cannot be loaded gives header 0 and no notice, the same header as a refused
        // save, and callers test for a number above 0.
        std::optional<deals::DealDraft> d = deals::DealStore(&b).load(cs);
        if (!d) return {0, {}};
        for (deals::GoodsLine& l : d->goods)
            if (l.pummyung == u"소파") {
                // Quantity and amounts are set together because the draft is filled directly: 2 at
                // 3,000 is 6,000, VAT 600, sum 6,600. The 쌀 line keeps its values.
                l.su = money::Decimal3::fromDouble(2);
                l.gum = money::Won(6000);
                l.vat = money::Won(600);
                l.sum = money::Won(6600);
            }
        d->ContentEditCheck = true;
        const deals::SaveResult r = deals::DealStore(&b).save(*d);
        return {r.ok ? r.MaSelectNO : 0, r.coverNotice};
    }
};

TEST_F(DealCorrectedServerTest, ADealCorrectedDuringTheSendNeverStrandsTheClaim) {
    struct Case {
        const char* name;
        bool batch;
        QByteArray reply;
        bool accepted;
    };
    // The reply text decides the outcome: result=10000 stands for acceptance and result=99999 for
    // refusal, once for each way of sending.
    const Case cases[] = {{"single, accepted", false, "result=10000;", true},
                          {"single, refused", false, "result=99999;", false},
                          {"batch row, accepted", true, "result=10000;", true},
                          {"batch row, refused", true, "result=99999;", false}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the messages shown during this case. The handler is installed before the send,
        // since the accepted case later looks for the sender's warning among these texts.
        QuietHandler told;
        ui::ScopedHandler scoped(&told);
        const int cs = sale(i++);
        // Starts as header 0 with an empty notice and is filled only by the callback below. If the
        // callback never ran, the check for a header above 0 would fail.
        std::pair<int, QString> corrected;
        CorrectedWhileSending api;
        api.reply = c.reply;
        // Runs while the document is with the service, after the send has begun and before its
        // reply is handled. It has to be set before either kind of send starts.
        api.meanwhile = [&] { corrected = correct(cs); };
        // The number stays empty unless the send succeeds, so emptiness serves as the sign of a
        // refusal for both ways of sending.
        QString volume = QStringLiteral("2406"), issuedNumber;
        if (c.batch) {
            einvoice::BatchElectronicRun run(a, einvoice::BatchService::Hiworks);
            run.api = &api;
            // Replaces the wait with nothing, so the test does not spend real time on it.
            run.pause = [](int) {};
            run.account = {"d", "u", "k", "p"};
            std::vector<einvoice::BatchElectronicRow> rows(1);
            // A reference into the vector, read again after the run for the number it leaves in
            // the row, so the vector must not grow in between.
            einvoice::BatchElectronicRow& row = rows.front();
            row.inv.date = QDate(2024, 6, 30);
            row.inv.counter.name = QStringLiteral("S%1").arg(i);
            row.inv.item = QStringLiteral("소파");
            row.inv.supply = 3000;
            row.inv.vat = 300;
            row.inv.total = 3300;
            row.cover.headers = {cs};
            row.cover.vatKinds = QStringLiteral("IO");
            // The line number is looked up before the run, while the deal still has its first
            // lines. Only the 'I' line is taken, so the cover agrees with the row's 3,000 + 300 =
            // 3,300 and leaves 쌀 out.
            row.cover.lines = {int(number(QStringLiteral("select ch_no from maechul where ch_dno "
                                                         "= %1 and ch_vat = 'I'")
                                              .arg(cs)))};
            row.cover.asListed = true;
            run.run(rows, {}, {});
            issuedNumber = row.mark2;
        } else {
            einvoice::ElectronicIssue issue(a);
            issue.pause = [](int) {};
            einvoice::ElectronicInvoice inv;
            inv.date = QDate(2024, 6, 30);
            inv.bun1 = volume;
            inv.bun2 = QStringLiteral("0001");
            inv.counter.name = QStringLiteral("S%1").arg(i);
            // The figures are those of the 소파 line before the correction: one at 3,000, supply
            // 3,000 and VAT 300. The document sent therefore differs from the corrected deal's
            // 6,600.
            inv.lines[0] = {"06", "30", QStringLiteral("소파"), "", "", 1, 3000, 3000, 300};
            const einvoice::IssueOutcome out =
                issue.hiworks(api, inv, {{cs}}, {"d", "u", "k", "p"});
            // The number is taken only from an issued outcome; any other result leaves it empty.
            if (out.result == einvoice::IssueOutcome::Result::Issued) issuedNumber = out.number;
        }
        ASSERT_GT(corrected.first, 0) << "the correction was refused";
        // The checks below follow the header number the correction returned, not the one the
        // invoice was sent for.
        const int now = corrected.first;
        // The notice shows that the correction met the claim while it was pending. Only the volume
        // part, 2406-, is compared, because the number after it depends on the case.
        EXPECT_TRUE(corrected.second.contains(u"전송 중인 전자세금계산서 2406-"))
            << corrected.second.toStdString();
        // Counted over the whole table, so a claim left by an earlier case would fail here as
        // well.
        EXPECT_EQ(number("select count(*) from invoice_cover where ic_method = 'S'"), 0)
            << "a claim left pending";
        EXPECT_EQ(!issuedNumber.isEmpty(), c.accepted);
        if (c.accepted) {
            // The join goes through the corrected deal's own lines, so a cover row still pointing
            // at a line of the earlier deal would not count. Exactly one row must tie its 소파 to
            // the number just issued.
            EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover c join maechul m "
                                            "on m.ch_no = c.ic_ch_no where c.ic_method = 'E' "
                                            "and c.ic_bun2 = '%1' and m.ch_dno = %2 and "
                                            "m.ch_pr_pummyung = '소파'")
                                 .arg(issuedNumber)
                                 .arg(now)),
                      1);
            EXPECT_EQ(number(QStringLiteral("select count(*) from maechul_sum where cs_no = %1 "
                                            "and cs_tax = 'Y'")
                                 .arg(now)),
                      1);
            EXPECT_TRUE(
                told.texts.join(u'\n').contains(u"전송하는 동안 이 계산서가 다루는 거래가 "
                                                u"고쳐지거나 삭제되었습니다"))
                << told.texts.join(u'\n').toStdString();
        } else {
            // No method is named in the condition, so a leftover tie of whatever kind to the
            // corrected deal fails the check.
            EXPECT_EQ(number(QStringLiteral("select count(*) from invoice_cover where ic_dno = "
                                            "%1")
                                 .arg(now)),
                      0);
            EXPECT_EQ(number(QStringLiteral("select count(*) from maechul_sum where cs_no = %1 "
                                            "and cs_tax = 'N'")
                                 .arg(now)),
                      1)
                << "the corrected deal is offered again";
            // Clerk b's F10 of the corrected deal now stores.
            invoices::InvoiceDraft f10;
            f10.date = QStringLiteral("2024-06-30");
            f10.bun1 = QStringLiteral("2406");
            f10.name = QStringLiteral("S");
            // The amounts are those of the corrected 소파 line, 6,000 + 600 = 6,600, not the 3,300
            // of the refused document.
            f10.supply = 6000;
            f10.vat = 600;
            f10.deals = {now};
            EXPECT_TRUE(invoices::InvoiceStore(b).save(f10).ok);
        }
    }
    // Run once after all cases, over every cover row. Rows with a null line number are left out
    // because grouping would put them together and report them as one line covered several times.
    EXPECT_EQ(number("select count(*) from (select ic_ch_no from invoice_cover where ic_ch_no is "
                     "not null group by ic_ch_no having count(*) > 1)"),
              0);
}

// Clerk a edits the paper tax invoice of a deal (F10, 소파 3,300) while clerk b corrects the deal
// (소파 two, 6,600) or deletes it; a's save, after, is stored and says what no longer matches, and
// the invoice opened again says it too.
TEST_F(DealCorrectedServerTest, AnInvoiceEditSavedAfterItsDealChangedOrWentSaysSo) {
    struct Case {
        const char* name;
        bool deleted;
        const char* told;
    };
    // Each text is the opening of the expected notice and is compared as a prefix; the second
    // stops in mid-sentence. In the first, 3,300 is the invoice's 3,000 + 300, and 6,600 is the
    // taxed goods after the correction, without the 7,000 of 쌀.
    const Case cases[] = {
        {"corrected", false,
         "이 세금계산서는 다루는 거래와 맞지 않습니다: 합계 3,300원이 다루는 품목의 합계 "
         "6,600원과 다릅니다."},
        {"deleted", true, "이 세금계산서가 다루던 거래가 삭제되어, 이제 어느 거래의 품목도"}};
    int i = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int cs = sale(i++);
        invoices::InvoiceDraft f10;
        f10.date = QStringLiteral("2024-06-12");
        f10.bun1 = QStringLiteral("2406");
        // The counter has already moved on, so i - 1 gives the code of the customer just made: the
        // first case creates S10 and names S10 here.
        f10.name = QStringLiteral("S%1").arg(i - 1);
        f10.supply = 3000;
        f10.vat = 300;
        f10.deals = {cs};
        const invoices::SaveResult issued = invoices::InvoiceStore(a).save(f10);
        ASSERT_TRUE(issued.ok) << issued.message.toStdString();
        // Renews the list transaction before each load, so the second call can show what b and the
        // later save have stored since the first.
        auto load = [&] {
            a.List_Transaction1->commit();
            a.List_Transaction1->startTransaction();
            return invoices::InvoiceStore(a).load(invoices::InvoiceKind::Tax, issued.key);
        };
        std::optional<invoices::InvoiceDraft> d = load();
        ASSERT_TRUE(d);
        // Before b acts, the invoice's 3,300 equals the deal's taxed line, so there is nothing to
        // tell. This shows that the later notice comes from b's change.
        EXPECT_TRUE(d->coverNotice.isEmpty()) << d->coverNotice.toStdString();
        if (c.deleted) {
            // The stamp and the covering invoices are read at the moment of deletion, so b deletes
            // the deal as it now stands, with its invoice known.
            deals::DealStore store(&b);
            store.deleteHeader(cs, store.stampNow(cs), store.coveringInvoices(cs));
        } else {
            ASSERT_GT(correct(cs).first, 0);
        }
        // Only the memo is changed, in the draft loaded before b's change. The amounts stay at
        // 3,000 and 300, so the mismatch is not of a's making.
        d->bigo = QStringLiteral("메모");
        const invoices::SaveResult saved = invoices::InvoiceStore(a).save(*d);
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
        EXPECT_TRUE(saved.notice.startsWith(QString::fromUtf8(c.told)))
            << saved.notice.toStdString();
        // Only the corrected deal's invoice is opened again; the deleted case ends with the notice
        // given by the save.
        if (!c.deleted) {
            const std::optional<invoices::InvoiceDraft> again = load();
            ASSERT_TRUE(again);
            EXPECT_TRUE(again->coverNotice.startsWith(QString::fromUtf8(c.told)))
                << again->coverNotice.toStdString();
        }
    }
}

}  // namespace
