// What each invoice covers, on a real data file with deals that mix taxed, exempt and
// zero-rated lines and a 할인 in the month: a 할인 is deducted by one run only; a mixed deal's
// exempt and zero-rated lines stay offered to the runs of their kind after its taxed lines were
// invoiced (batch or form); a row whose deal another clerk invoiced after the list was read is
// refused with its reason while the run goes on; a deleted invoice sets its lines free, and a
// run, a run, a delete and a run give each line one invoice; a deal edited keeps its lines'
// invoices; every read of the ties finds them by their keys, never by reading them all.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <initializer_list>

#include "BatchFixture.h"
#include "common/deal/InvoiceCover.h"
#include "invoices/BatchRun.h"
#include "invoices/DealLinePicker.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoiceList.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"

namespace {

using batchtest::BatchRunTest;
using invoices::BatchSide;
using invoices::BatchVat;
using invoices::InvoiceKind;

class InvoiceCoverTest : public BatchRunTest {
  protected:
    // Lists the run of the class and issues every row; the rows as they came out.
    std::vector<invoices::BatchIssueRow> runOf(BatchVat vat, bool discounts,
                                               invoices::BatchRunResult* result = nullptr) {
        std::vector<invoices::BatchIssueRow> r =
            invoices::batchRows(invoices::BatchSelection(*dm).customers(
                                    filter(BatchSide::Sales, vat, discounts), "코드순"),
                                "2024-03-31", "청구");
        const invoices::BatchRunResult done = issue(vat, r);
        if (result) *result = done;
        return r;
    }
    invoices::BatchRunResult issue(BatchVat vat, std::vector<invoices::BatchIssueRow>& r) {
        return invoices::BatchRun(*dm,
                                  vat == BatchVat::Exempt ? InvoiceKind::Exempt : InvoiceKind::Tax,
                                  BatchSide::Sales)
            .run(r, false, {}, {}, nullptr);
    }
    struct MixedLine {
        const char* name;
        const char* vat;
        double sum;
    };
    // A sale whose lines are of several VAT classes.
    int mixed(int cu, const QString& date, std::initializer_list<MixedLine> lines) {
        double total = 0;
        for (const MixedLine& l : lines) total += l.sum;
        const int cs = header(cu, date, "A", total);
        for (const MixedLine& l : lines) line(cs, QString::fromUtf8(l.name), l.vat, l.sum);
        return cs;
    }
    QStringList mark(int cs) {
        return rows(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1")
                        .arg(cs)
                        .toUtf8()
                        .constData());
    }
    int leftOut(BatchVat vat) {
        int n = -1;
        invoices::BatchSelection(*dm).customers(filter(BatchSide::Sales, vat, false), "코드순", &n);
        return n;
    }
    // Every goods line of the file with the number of invoices that cover it.
    QStringList coverOfLines() {
        return rows(
            "select m.ch_pr_pummyung, (select count(*) from invoice_cover c where c.ic_ch_no = "
            "m.ch_no) from maechul m order by m.ch_no");
    }
};

// a sale of 11,000 and a 할인 of 1,000, the 과세 run with 할인 포함 issues 10,000; a later
// sale of 2,200 in the month is issued whole by the next run, since the 할인 was deducted: 12,200
// invoiced where 12,200 is due. The 영세 run after them deducts it no more either.
TEST_F(InvoiceCoverTest, ADiscountIsDeductedByOneRunOnly) {
    const int ga = customer("C1", "가나상사");
    mixed(ga, "2024-03-02",
          {{"양념소스", "O", 11000}, {"생물고등어", "N", 7000}, {"수출품", "Z", 1000}});
    const int discount = header(ga, "2024-03-03", "G", 1000);

    runOf(BatchVat::Taxable, true);
    EXPECT_EQ(rows("select te_salesum from tex order by te_no"), QStringList{"10000"});
    deal(ga, "2024-03-10", "A", "O", {{"양념소스", 2200}});
    EXPECT_EQ(
        listing(filter(BatchSide::Sales, BatchVat::Taxable, true)).value(0).section('|', 2, 2),
        "2000/200/2200")
        << "the 할인 is not offered again";
    runOf(BatchVat::Taxable, true);
    EXPECT_EQ(rows("select te_salesum from tex order by te_no"), (QStringList{"10000", "2200"}));
    EXPECT_EQ(rows("select sum(te_salesum) from tex"), QStringList{"12200"});

    runOf(BatchVat::ZeroRated, true);
    EXPECT_EQ(rows("select te_salesum from tex order by te_no"),
              (QStringList{"10000", "2200", "1000"}));
    EXPECT_EQ(rows("select count(*) from invoice_cover where ic_hal_no is not null"),
              QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("select ic_kind from invoice_cover where ic_hal_no = %1")
                       .arg(discount)
                       .toUtf8()
                       .constData()),
              QStringList{"T"});
}

// a deal of 생물고등어 (exempt, 7,000), 양념소스 (taxed, 1,100) and 수출품 (zero-rated,
// 3,000). Once its taxed line is invoiced by the 과세 run, the 영세 run still offers 3,000 and
// the 계산서 run 7,000, and neither says it left a deal out; the 계산서 of the 계산서 합계표 holds
// the 7,000. The same after the tax form (F10): its invoice covers the taxed and zero-rated
// lines, and the exempt line waits for a 계산서.
TEST_F(InvoiceCoverTest, AMixedDealsLinesOfEachClassWaitForAnInvoiceOfTheirKind) {
    const int ga = customer("C1", "가나상사");
    const int na = customer("C2", "나다상사");
    auto mixedDeal = [&](int cu) {
        return mixed(cu, "2024-03-05",
                     {{"생물고등어", "N", 7000}, {"양념소스", "O", 1100}, {"수출품", "Z", 3000}});
    };
    const int batch = mixedDeal(ga);
    const int form = mixedDeal(na);
    ASSERT_TRUE(formInvoice(InvoiceKind::Tax, {form}, 4000).ok);  // F10 on the deal

    runOf(BatchVat::Taxable, false);
    EXPECT_EQ(rows("select te_name, te_salesum from tex where te_name <> '폼상대'"),
              QStringList{"가나상사|1100"});
    EXPECT_EQ(leftOut(BatchVat::ZeroRated), 1) << "the form's invoice covers the zero-rated line";
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::ZeroRated, false)),
              QStringList{QStringLiteral("가나상사|수출품|3000/0/3000|%1").arg(batch)});
    runOf(BatchVat::ZeroRated, false);

    EXPECT_EQ(leftOut(BatchVat::Exempt), 0) << "no 계산서 covers an exempt line yet";
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::Exempt, false)),
              (QStringList{QStringLiteral("가나상사|생물고등어|7000/0/7000|%1").arg(batch),
                           QStringLiteral("나다상사|생물고등어|7000/0/7000|%1").arg(form)}));
    runOf(BatchVat::Exempt, false);
    EXPECT_EQ(rows("select bi_name, bi_salesum from bil order by bi_name"),
              (QStringList{"가나상사|7000", "나다상사|7000"}));
    EXPECT_EQ(coverOfLines(), (QStringList{"생물고등어|1", "양념소스|1", "수출품|1", "생물고등어|1",
                                           "양념소스|1", "수출품|1"}));
    EXPECT_EQ(leftOut(BatchVat::Exempt), 2);

    // A second tax invoice of the form for a deal its first covers is refused, nothing stored.
    const invoices::SaveResult again = formInvoice(InvoiceKind::Tax, {form});
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.alreadyCovered);
    EXPECT_TRUE(again.message.contains(QStringLiteral("이미 계산서가 발행된 거래")))
        << again.message.toStdString();
    EXPECT_EQ(rows("select count(*) from tex where te_name = '폼상대'"), QStringList{"1"});
}

// the list is read; another clerk issues one deal's tax invoice from the deal form;
// this clerk's 발급 refuses that row with its reason, stores nothing for it, and issues the
// others.
TEST_F(InvoiceCoverTest, ARowInvoicedByAnotherClerkSinceTheListWasReadIsRefused) {
    const int ga = customer("C1", "가나상사");
    const int na = customer("C2", "나다상사");
    const int gaDeal =
        mixed(ga, "2024-03-05", {{"양념소스", "O", 1100}, {"생물고등어", "N", 7000}});
    deal(na, "2024-03-06", "A", "O", {{"양념소스", 2200}});
    header(ga, "2024-03-07", "G", 100);
    std::vector<invoices::BatchIssueRow> r =
        invoices::batchRows(invoices::BatchSelection(*dm).customers(
                                filter(BatchSide::Sales, BatchVat::Taxable, true), "코드순"),
                            "2024-03-31", "청구");
    ASSERT_EQ(r.size(), 2u);

    ASSERT_TRUE(formInvoice(InvoiceKind::Tax, {gaDeal}).ok);  // the other clerk
    const invoices::BatchRunResult done = issue(BatchVat::Taxable, r);
    EXPECT_EQ(done.issued, 1);
    ASSERT_EQ(done.refused.size(), 1);
    EXPECT_EQ(done.refused[0].row, 0);
    EXPECT_FALSE(done.refused[0].inDoubt);
    EXPECT_TRUE(
        done.refusalText().startsWith(QStringLiteral("1번 가나상사: 이미 계산서가 발행된 거래")))
        << done.refusalText().toStdString();
    EXPECT_TRUE(r[0].waiting());
    EXPECT_EQ(rows("select te_name, te_salesum from tex order by te_no"),
              (QStringList{"폼상대|1100", "나다상사|2200"}));
    EXPECT_EQ(rows("select count(*) from invoice_cover where ic_hal_no is not null"),
              QStringList{"0"})
        << "the refused row's 할인 is not deducted";
}

// a run, a second run, the invoice deleted from the invoice list and a third run give
// each line one invoice; the delete clears the mark of the deal it set free.
TEST_F(InvoiceCoverTest, ADeletedInvoiceSetsItsLinesFreeAndEachLineGetsOneInvoice) {
    const int ga = customer("C1", "가나상사");
    const int cs = mixed(ga, "2024-03-05", {{"양념소스", "O", 1100}, {"생물고등어", "N", 7000}});
    header(ga, "2024-03-07", "G", 100);

    std::vector<invoices::BatchIssueRow> first = runOf(BatchVat::Taxable, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(runOf(BatchVat::Taxable, true).empty());
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"1000"});
    EXPECT_EQ(mark(cs), QStringList{"Y"});

    const int key = rows("select te_no from tex").value(0).toInt();
    invoices::InvoiceList list(*dm, InvoiceKind::Tax);
    QString stamp;
    list.lines(key, &stamp);
    ASSERT_TRUE(list.remove(key, stamp).ok);
    EXPECT_EQ(rows("select count(*) from invoice_cover"), QStringList{"0"});
    EXPECT_EQ(mark(cs), QStringList{"N"});

    EXPECT_EQ(runOf(BatchVat::Taxable, true).size(), 1u);
    EXPECT_TRUE(runOf(BatchVat::Taxable, true).empty());
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"1000"});
    EXPECT_EQ(coverOfLines(), (QStringList{"양념소스|1", "생물고등어|0"}));
    EXPECT_EQ(rows("select count(*) from invoice_cover c join tex t on t.te_no = c.ic_te_no"),
              QStringList{"2"})
        << "the line and the 할인, on the invoice that stands";
}

// The ties of a shop's years are read at every save, list and run: each read finds them by line,
// 할인 or invoice through the file's keys. A tax invoice and an exempt invoice of the same number,
// and a line and a 할인 header of the same number, are told apart.
TEST_F(InvoiceCoverTest, EveryReadOfTheTiesFindsThemByTheirKeys) {
    const int ga = customer("C1", "가나상사");
    const int na = customer("C2", "나다상사");
    const int gaDeal = mixed(ga, "2024-03-05", {{"양념소스", "O", 1100}, {"생물고등어", "N", 7000}});
    header(ga, "2024-03-07", "G", 100);
    const int naDeal = mixed(na, "2024-03-06", {{"간장", "O", 2200}, {"배추", "N", 3000}});
    // A 할인 of the next month, which the March runs leave alone.
    const int naDiscount = header(na, "2024-04-02", "G", 200);
    auto texOf = [&](const char* name) {
        return rows(QStringLiteral("select te_no from tex where te_name = '%1'")
                        .arg(QString::fromUtf8(name))
                        .toUtf8()
                        .constData())
            .value(0)
            .toInt();
    };
    invoices::SaveResult edit;
    const struct {
        const char* what;
        std::function<void()> work;
    } steps[] = {
        {"the tax form (F10) on 나다상사's deal",
         [&] { ASSERT_TRUE(formInvoice(InvoiceKind::Tax, {naDeal}).ok); }},
        {"the 과세 run with its 할인, listed and issued", [&] { runOf(BatchVat::Taxable, true); }},
        {"the 계산서 run, listed and issued", [&] { runOf(BatchVat::Exempt, false); }},
        {"the questions of a form",
         [&] {
             deal::CoverRequest r;
             r.headers = {gaDeal};
             r.vatKinds = QStringLiteral("IO");
             EXPECT_TRUE(deal::anyCovered(*dm, r));
             EXPECT_TRUE(deal::freeOfDeal(*dm, gaDeal, "IOZN", true).lines.value(0).covered);
             EXPECT_EQ(deal::deductedDiscounts(*dm, deal::CoverOwner::tax(texOf("가나상사"))).size(),
                       1);
             EXPECT_TRUE(
                 deal::deductedDiscounts(*dm, deal::CoverOwner::exempt(texOf("가나상사"))).isEmpty())
                 << "an exempt invoice of the tax invoice's number deducts nothing";
         }},
        {"the picker of an edit",
         [&] {
             const QList<invoices::DealPickRow> picked = invoices::DealLinePicker(*dm).read(
                 na, false, invoices::PickVatClass::Taxable, "2024-03-01", "2024-04-30",
                 deal::CoverOwner::tax(texOf("폼상대")));
             EXPECT_EQ(picked.size(), 2) << "its own line and the free 할인";
         }},
        {"an edit loaded and saved through 거래 불러오기",
         [&] {
             std::optional<invoices::InvoiceDraft> d =
                 invoices::InvoiceStore(*dm).load(InvoiceKind::Tax, texOf("폼상대"));
             ASSERT_TRUE(d);
             EXPECT_TRUE(d->covered);
             d->deals = {naDeal};
             d->discounts = {naDiscount};
             edit = invoices::InvoiceStore(*dm).save(*d);
             EXPECT_TRUE(edit.ok) << edit.message.toStdString();
         }},
        {"an exempt invoice deleted",
         [&] {
             const int key = rows("select bi_no from bil where bi_name = '가나상사'").value(0).toInt();
             invoices::InvoiceList list(*dm, InvoiceKind::Exempt);
             QString stamp;
             list.lines(key, &stamp);
             ASSERT_TRUE(list.remove(key, stamp).ok);
         }},
    };
    for (const auto& step : steps) {
        const qint64 before = tieWalks();
        step.work();
        EXPECT_EQ(tieWalks() - before, 0) << step.what;
    }
    EXPECT_EQ(coverOfLines(), (QStringList{"양념소스|1", "생물고등어|0", "간장|1", "배추|1"}))
        << "the exempt invoice's delete leaves the tax invoice of its number whole";
    EXPECT_EQ(rows("select count(*) from invoice_cover where ic_hal_no is not null"),
              QStringList{"2"});
}

// Two links of one line are refused by the file itself, whoever writes them.
TEST_F(InvoiceCoverTest, TheFileRefusesASecondLinkOfALine) {
    const int ga = customer("C1", "가나상사");
    const int cs = deal(ga, "2024-03-05", "A", "O", {{"양념소스", 1100}});
    const int discount = header(ga, "2024-03-07", "G", 100);
    ASSERT_TRUE(formInvoice(InvoiceKind::Tax, {cs}).ok);
    const QString line = rows("select ch_no from maechul").value(0);
    EXPECT_THROW(exec({QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, "
                                      "ic_method) values (%1, %2, 'T', 'P')")
                           .arg(line)
                           .arg(cs)}),
                 std::exception);
    exec({QStringLiteral("insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, ic_method) "
                         "values (%1, %1, 'T', 'P')")
              .arg(discount)});
    EXPECT_THROW(exec({QStringLiteral("insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, "
                                      "ic_method) values (%1, %1, 'Z', 'E')")
                           .arg(discount)}),
                 std::exception);
    EXPECT_EQ(rows("select count(*) from invoice_cover"), QStringList{"2"});
    // A 할인 header that has a tied line's number is a 할인 of its own.
    exec({QStringLiteral("insert into invoice_cover (ic_hal_no, ic_dno, ic_kind, ic_method) "
                         "values (%1, %1, 'T', 'P')")
              .arg(line)});
    EXPECT_EQ(rows("select count(*) from invoice_cover"), QStringList{"3"});
}

}  // namespace
