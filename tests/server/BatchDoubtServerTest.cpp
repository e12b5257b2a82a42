// A batch paper-invoice 발급 whose store is "not known" (the commit's reply lost, the program
// unable to attach again), through the windows as a clerk uses them: the row changed before the
// next 발급, and a list read again before that 발급. Each deal mixes taxed, exempt and
// zero-rated lines, with a 할인 in its month. Through the relay of CommitRelay.h, between the
// program and a server of the test's own, signed in as the shop's own account.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QString>
#include <memory>

#include "RelayedDealTest.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/InvoicePrinter.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace {

using invoices::InvoiceKind;

class BatchDoubtServerTest : public RelayedDealTest {
  protected:
    void SetUp() override {
        RelayedDealTest::SetUp();
        if (HasFatalFailure()) return;
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        invoices::setInvoicePrinter(previous_);
        RelayedDealTest::TearDown();
    }

    // A sale to 가나상사(주) on the 5th of month (2024): 양념소스 taxed 11,000, 생물고등어
    // exempt 7,000 and 수출포장 zero-rated 500; and a 할인 of 1,000 on the 15th.
    void mixedSale(int month) {
        const QString day = QStringLiteral("2024-%1-05").arg(month, 2, 10, QLatin1Char('0'));
        const QString discountDay =
            QStringLiteral("2024-%1-15").arg(month, 2, 10, QLatin1Char('0'));
        dm->write([&] {
            db::Transaction& tr = *dm->Work_Transaction1;
            const int cs = int(
                db::insertReturning(
                    tr,
                    QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                   "cs_gbcode_first, cs_tax) values (:day, :cu, 18500, 'A', 'N') "
                                   "returning cs_no"),
                    {{QStringLiteral("day"), day}, {QStringLiteral("cu"), c1}})
                    .field(0)
                    .asInt64());
            const struct {
                const char* name;
                const char* vat;
                int won;
            } lines[] = {
                {"양념소스", "O", 11000}, {"생물고등어", "N", 7000}, {"수출포장", "Z", 500}};
            for (const auto& l : lines)
                db::exec(tr,
                         QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_pummyung, "
                                        "ch_salesum, ch_vat, ch_gbcode_first, ch_dno) values "
                                        "(:day, :cu, :name, :won, :vat, 'A', :cs)"),
                         {{QStringLiteral("day"), day},
                          {QStringLiteral("cu"), c1},
                          {QStringLiteral("name"), QString::fromUtf8(l.name)},
                          {QStringLiteral("won"), l.won},
                          {QStringLiteral("vat"), QString::fromLatin1(l.vat)},
                          {QStringLiteral("cs"), cs}});
            db::exec(tr,
                     QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                    "cs_gbcode_first, cs_tax) values (:day, :cu, 1000, 'G', 'N')"),
                     {{QStringLiteral("day"), discountDay}, {QStringLiteral("cu"), c1}});
        });
    }

    // The window of the kind, listing the sales of the month (the tax one with its 할인).
    static std::unique_ptr<TBatchTaxPaper_f> window(InvoiceKind kind) {
        std::unique_ptr<TBatchTaxPaper_f> w;
        if (kind == InvoiceKind::Tax)
            w = std::make_unique<TBatchTaxPaper_f>();
        else
            w = std::make_unique<TBatchTaxEPaper_f>();
        w->show();
        return w;
    }
    void list(TBatchTaxPaper_f& w, int month) {
        w.cmb_gubun->setCurrentIndex(0);
        if (w.kind() == InvoiceKind::Tax) w.cmb_cds2->setCurrentIndex(0);
        w.period->setPeriod(QDate(2024, month, 1), QDate(2024, month, 1).addMonths(1).addDays(-1));
        recorder.answers = {ui::Answer::Yes};
        w.btn_inquire->click();
    }
    // 발급, answering its question, while the commit's reply is lost and the program cannot
    // attach again.
    void issueInDoubt(TBatchTaxPaper_f& w) {
        recorder.answers = {ui::Answer::Yes};
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        w.btn_prt->click();
        const QString said = told();
        EXPECT_TRUE(said.contains(QStringLiteral("저장되었는지 알 수 없습니다")))
            << said.toStdString();
        relay->refuseNewConnections(false);
    }

    static QString table(InvoiceKind kind) {
        return kind == InvoiceKind::Tax ? QStringLiteral("tex") : QStringLiteral("bil");
    }
    static QString prefix(InvoiceKind kind) {
        return kind == InvoiceKind::Tax ? QStringLiteral("te_") : QStringLiteral("bi_");
    }
    int invoiceCount(InvoiceKind kind) {
        return scalar(QStringLiteral("select count(*) from %1").arg(table(kind))).toInt();
    }
    // The one invoice's column, trimmed.
    QString stored(InvoiceKind kind, const char* column) {
        return scalar(QStringLiteral("select trim(%1%2) from %3")
                          .arg(prefix(kind), QLatin1String(column), table(kind)));
    }

    invoices::RecordingInvoicePrinter printer;

  private:
    invoices::InvoicePrinter* previous_ = nullptr;
};

// A row whose 발급 was not known, then given another 적요 or 작성일자: the next 발급 finds the
// first invoice stored and issues the row under its number, as it was stored (shown and
// printed so), telling the clerk that the change is not on it; the row never waits again, and
// no second invoice is stored.
TEST_F(BatchDoubtServerTest, ARowChangedWhileInDoubtIsIssuedOnceUnderItsStoredNumber) {
    struct Case {
        const char* name;
        InvoiceKind kind;
        int month;
        bool date;  // the 작성일자 changed; else the 적요
    } cases[] = {{"tax, 적요", InvoiceKind::Tax, 3, false},
                 {"tax, 작성일자", InvoiceKind::Tax, 4, true},
                 {"exempt, 적요", InvoiceKind::Exempt, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixedSale(c.month);
        printer.batchRequests.clear();
        const int before = invoiceCount(c.kind);
        const QString issuedOn = QDate(2024, c.month, 20).toString(QStringLiteral("yyyy-MM-dd"));
        auto w = window(c.kind);
        list(*w, c.month);
        ui::GridData& g = w->taGrid1->data();
        ASSERT_EQ(g.recordCount(), 1);
        ASSERT_TRUE(g.editCell(0, w->cDate, issuedOn).accepted);
        told();
        issueInDoubt(*w);
        EXPECT_TRUE(printer.batchRequests.isEmpty());

        if (c.date)
            ASSERT_TRUE(g.editCell(0, w->cDate,
                                   QDate(2024, c.month, 25).toString(QStringLiteral("yyyy-MM-dd")))
                            .accepted);
        else
            ASSERT_TRUE(g.editCell(0, w->cRemark, QStringLiteral("고친 적요")).accepted);
        recorder.answers = {ui::Answer::Yes};
        w->btn_prt->click();
        const QString said = told();
        EXPECT_FALSE(said.contains(QStringLiteral("저장하지 못하여"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("그 뒤에 고친 내용(작성일자, 적요 등)은 이 %1에 "
                                                 "들어가지 않았으며")
                                      .arg(invoices::InvoiceStore::documentWord(c.kind))))
            << said.toStdString();
        ASSERT_EQ(invoiceCount(c.kind), before + 1);
        const QString number =
            scalar(QStringLiteral("select trim(%1bun1) || '-' || trim(%1bun2) from %2 where %1no = "
                                  "(select max(%1no) from %2)")
                       .arg(prefix(c.kind), table(c.kind)));
        EXPECT_TRUE(said.contains(QStringLiteral("1번 가나상사(주): ") + number))
            << said.toStdString();
        // Shown issued, under the stored number, with the cells as stored.
        EXPECT_EQ(g.text(0, w->cMark1) + u'-' + g.text(0, w->cMark2), number);
        EXPECT_EQ(g.text(0, w->cDate), issuedOn);
        EXPECT_EQ(g.text(0, w->cRemark), QString());
        EXPECT_FALSE(w->rows()[0].waiting());
        // Printed as stored.
        EXPECT_EQ(printer.batchRequests.size(), 1);
        if (!printer.batchRequests.isEmpty()) {
            const invoices::BatchPrintRow& paper = printer.batchRequests[0].row;
            EXPECT_EQ(paper.mark1 + u'-' + paper.mark2, number);
            EXPECT_EQ(paper.date, issuedOn);
            EXPECT_EQ(paper.remark, QString());
        }

        // Nothing waits: a further 발급 stores nothing.
        recorder.answers = {ui::Answer::Yes};
        w->btn_prt->click();
        EXPECT_TRUE(told().contains(QStringLiteral("발급할 대상이 없습니다")));
        EXPECT_EQ(invoiceCount(c.kind), before + 1);
        EXPECT_EQ(invoices::BatchDoubts::of(c.kind).pending(), 0);
        w->close();
    }
}

// A sale whose 발급 was not known, and the list read again (the window opened again, or 조회 in
// the same window) before another 발급: the store is looked up and found stored, its deal is not
// offered again, and since its paper was never printed the clerk is told so, with the number
// and where to print it.
TEST_F(BatchDoubtServerTest, AStoreFoundStoredByANewListIsToldWithWhereToPrintIt) {
    struct Case {
        const char* name;
        bool reopened;  // the window closed and opened again; else 조회 in the same window
        int month;
    } cases[] = {{"the window opened again", true, 6}, {"listed again", false, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixedSale(c.month);
        printer.batchRequests.clear();
        const int before = invoiceCount(InvoiceKind::Tax);
        auto w = window(InvoiceKind::Tax);
        list(*w, c.month);
        ASSERT_EQ(w->taGrid1->data().recordCount(), 1);
        told();
        issueInDoubt(*w);
        if (c.reopened) {
            w->btn_ext->click();
            w = window(InvoiceKind::Tax);
        }
        list(*w, c.month);
        const QString said = told();
        ASSERT_EQ(invoiceCount(InvoiceKind::Tax), before + 1);
        const QString number = scalar(QStringLiteral(
            "select trim(te_bun1) || '-' || trim(te_bun2) from tex where te_no = (select "
            "max(te_no) from tex)"));
        EXPECT_TRUE(said.contains(QStringLiteral("세금계산서가 저장되어 있었습니다")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(number + QStringLiteral(" 가나상사(주)"))) << said.toStdString();
        EXPECT_TRUE(
            said.contains(QStringLiteral("매출 세금계산서는 인쇄되지 않았으니, 세금계산서관리에서 "
                                         "찾아 재발행으로 인쇄하십시오.")))
            << said.toStdString();
        EXPECT_EQ(w->taGrid1->data().recordCount(), 0);
        EXPECT_TRUE(printer.batchRequests.isEmpty());
        EXPECT_EQ(invoices::BatchDoubts::of(InvoiceKind::Tax).pending(), 0);
        w->close();
    }
}

}  // namespace
