// The 계산서 합계표 of a month whose mixed deal's taxed line went through the 과세 run first: the
// exempt line is still offered to the 계산서 run, and the 합계표 then holds the partner with it.

#include <QComboBox>

#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoicePrinter.h"
#include "reports/InvoiceReport.h"
#include "reports/JournalFixture.h"

using namespace reporttest;

namespace {

// Fixture that puts its own recording printer in place of the global one for the length of each
// test, so that the batch runs behind issue() print through it.
class InvoiceCoverReportTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        // setInvoicePrinter hands back the printer it replaces, which is kept so that TearDown can
        // restore it.
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        // The global setting holds a pointer to a member of this fixture, so it must be put back
        // before the fixture is destroyed, or later code would be left with a dangling pointer.
        invoices::setInvoicePrinter(previous_);
        JournalTest::TearDown();
    }
    // Selects the December 2026 customers that have something to invoice under the given VAT kind,
    // runs the sales batch over them and returns how many invoices it issued. Exempt picks the
    // exempt invoice kind, and any other value picks the tax kind.
    int issue(invoices::BatchVat vat) {
        invoices::BatchFilter f;
        f.vat = vat;
        f.discounts = true;
        f.start = QStringLiteral("2026-12-01");
        f.end = QStringLiteral("2026-12-31");
        std::vector<invoices::BatchIssueRow> rows = invoices::batchRows(
            invoices::BatchSelection(*dm).customers(f, QString()), "2026-12-31", "청구");
        return invoices::BatchRun(*dm,
                                  vat == invoices::BatchVat::Exempt ? invoices::InvoiceKind::Exempt
                                                                    : invoices::InvoiceKind::Tax,
                                  invoices::BatchSide::Sales)
            .run(rows, false, {}, {}, nullptr)
            .issued;
    }
    invoices::RecordingInvoicePrinter printer;

  private:
    invoices::InvoicePrinter* previous_ = nullptr;
};

TEST_F(InvoiceCoverReportTest, TheExemptLinesOfADealInvoicedForItsTaxedLinesReachTheSummary) {
    // Both invoice tables start empty, so the footers below can only add up what the runs in this
    // test issue.
    exec({"delete from tex", "delete from bil"});
    // The header total is the sum of the two lines that follow: 1100 taxed (1000 plus 100 VAT) and
    // 7000 exempt.
    const qint64 cs = addHeader({"2026-12-05", "A", "C1", "가나상사", "", 8100});
    exec(
        {QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                        "ch_salegum, ch_vat, ch_gbcode_first, ch_dno) select cs_date, cs_cu_no, "
                        "'양념소스', 1100, 1000, 'O', 'A', cs_no from maechul_sum where cs_no = %1")
             .arg(cs),
         QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, ch_salesum, "
                        "ch_salegum, ch_vat, ch_gbcode_first, ch_dno) select cs_date, cs_cu_no, "
                        "'생물고등어', 7000, 7000, 'N', 'A', cs_no from maechul_sum where cs_no "
                        "= %1")
             .arg(cs)});
    ASSERT_EQ(issue(invoices::BatchVat::Taxable), 1);
    ASSERT_EQ(issue(invoices::BatchVat::Exempt), 1);
    EXPECT_EQ(issue(invoices::BatchVat::Exempt), 0) << "a second 계산서 run finds nothing";

    auto* e = open<TReportTaxE2_f>("MReportTaxE2");
    ASSERT_NE(e, nullptr);
    search(e, kFirst, kLast);
    // The deal's 8,100 is split between the summaries: 7,000 here and 1,100 in the taxed one, so
    // neither takes in the other's line.
    EXPECT_EQ(footer(e, "cxGrid1TV1sum"), QStringLiteral("7,000"));
    closeAll();
    auto* t = open<TReportTax2_f>("MReportTax2");
    search(t, kFirst, kLast);
    EXPECT_EQ(footer(t, "cxGrid1TV1sum"), QStringLiteral("1,100"));
}

}  // namespace
