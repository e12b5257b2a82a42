/*
 * Builds the customers, deals and invoices that batch issue tests run against, and reads the
 * results back as plain text. A test inserts a customer, passes its number to deal(), which writes
 * a header and then its lines, and compares listing() for a filter with expected strings. The
 * inserting helpers go through insert(), which writes through the data module and returns the new
 * key, so the numbers chain from one helper to the next. A derived fixture also swaps the
 * program's invoice printer for a recording one and puts the old one back afterwards.
 */
#pragma once
// The batch issue's tests on a real data file: customers, deal headers and goods lines of any
// VAT class and kind, the filter of a run and the listing as one text per row; with an installed
// recording printer for the runs.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace batchtest {

using invoices::BatchCustomer;
using invoices::BatchFilter;
using invoices::BatchSide;
using invoices::BatchVat;

class BatchTaxPaperTest : public testsupport::DataTest {
  protected:
    // A fatal assertion in the base SetUp leaves just that function, so the failure is checked
    // before the data module is used. The clock is fixed at 2024-03-31, the last day of filter()'s
    // default period, which keeps results independent of the real date.
    void SetUp() override {
        DataTest::SetUp();
        if (HasFatalFailure()) return;
        programState().nowdate = QDateTime(QDate(2024, 3, 31), QTime(9, 0));
        exec(
            {"update myinfo set ki_orderby = '코드순', se_youngsu = '청구', "
             "se_taxpreview = '바로인쇄'"});
        // Must follow the update, so that the row is read again with the values just written.
        settingsrow::reopen(dm);
    }
    // The statement has to end in a returning clause whose first column is the integer key; that
    // column is what the caller gets back.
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
    // The sum is stored as given and not checked against any lines; deal() is the helper that
    // keeps the two equal.
    int header(int cu, const QString& date, const char* kind, double sum) {
        return insert(
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first, cs_myung, "
            "cs_tax) values (:date, :cu, :sum, :kind, 'N', 'N') returning cs_no",
            {{"date", date}, {"cu", cu}, {"sum", sum}, {"kind", QString::fromLatin1(kind)}});
    }
    // A goods line of the header; a null name when `name` is null.
    void line(int cs, const QString& name, const char* vat, double sum) {
        // Date, customer and kind are selected from the header row, so a line cannot disagree with
        // its header, which must therefore exist first. Quantity is 1 and VAT 0 whatever the
        // class: a sum of 1100 is stored as price, supply and total alike.
        insert(
            "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
            "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
            "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno) "
            "select cs_date, cs_cu_no, 0, 'P1', :name, '', 'EA', 1, :sum, :sum, 0, :sum, :vat, "
            "cs_gbcode_first, '1', cs_no from maechul_sum where cs_no = :cs returning ch_no",
            {{"name", name.isNull() ? QVariant() : QVariant(name)},
             {"sum", sum},
             {"vat", QString::fromLatin1(vat)},
             {"cs", cs}});
    }
    // All lines share one VAT class; a deal of mixed classes needs header() and separate line()
    // calls. The total is added up first because the header is inserted before its lines: 1100 and
    // 500 give a header of 1600.
    int deal(int cu, const QString& date, const char* kind, const char* vat,
             std::initializer_list<std::pair<QString, double>> lines) {
        double sum = 0;
        for (const auto& l : lines) sum += l.second;
        const int h = header(cu, date, kind, sum);
        for (const auto& l : lines) line(h, l.first, vat, l.second);
        return h;
    }
    static BatchFilter filter(BatchSide side, BatchVat vat, bool discounts,
                              const QString& start = "2024-03-01",
                              const QString& end = "2024-03-31") {
        BatchFilter f;
        f.side = side;
        f.vat = vat;
        f.discounts = discounts;
        f.start = start;
        f.end = end;
        return f;
    }
    // One text per listed customer: name, summary, supply/vat/total, the deals.
    QStringList listing(const BatchFilter& f) {
        QStringList out;
        for (const BatchCustomer& c :
             invoices::BatchSelection(*dm).customers(f, QStringLiteral("코드순"))) {
            QStringList deals;
            for (int d : c.cover.headers) deals << QString::number(d);
            out << QStringLiteral("%1|%2|%3/%4/%5|%6")
                       .arg(c.name, c.summary)
                       .arg(c.supply.value())
                       .arg(c.vat.value())
                       .arg(c.total.value())
                       .arg(deals.join(u','));
        }
        return out;
    }
    // An invoice as the tax or exempt form stores it for `deals`: it covers their lines of its
    // kind's VAT classes.
    invoices::SaveResult formInvoice(invoices::InvoiceKind kind, const QList<int>& deals,
                                     double supply = 1000, const QString& date = "2024-03-20") {
        invoices::InvoiceDraft d;
        d.kind = kind;
        d.date = date;
        // Year and month digits cut by position, so the date must be written yyyy-MM-dd:
        // 2024-03-20 gives 2403.
        d.bun1 = date.mid(2, 2) + date.mid(5, 2);
        d.name = QStringLiteral("폼상대");
        d.supply = supply;
        d.vat = kind == invoices::InvoiceKind::Tax ? supply / 10 : 0;
        invoices::InvoiceLineDraft l;
        l.product = QStringLiteral("폼품목");
        l.supply = money::Won::fromDouble(supply);
        d.lines << l;
        d.deals = deals;
        return invoices::InvoiceStore(*dm).save(d);
    }
    QStringList rows(const char* sql) {
        return testsupport::allRows(dm->Sale_Database1, QString::fromUtf8(sql));
    }
    // The records of the tie this attachment has read by walking the whole table.
    qint64 tieWalks() {
        // The counter accumulates over the life of the connection, so a test compares the values
        // before and after a step. Firebird keeps one monitoring snapshot per transaction, so the
        // second reading needs a new one.
        return rows("select coalesce(sum(r.mon$record_seq_reads), 0) from mon$table_stats t "
                    "join mon$record_stats r on r.mon$stat_id = t.mon$record_stat_id join "
                    "mon$attachments a on a.mon$stat_id = t.mon$stat_id where "
                    "a.mon$attachment_id = current_connection and t.mon$table_name = "
                    "'INVOICE_COVER'")
            .value(0)
            .toLongLong();
    }
};

class BatchRunTest : public BatchTaxPaperTest {
  protected:
    void SetUp() override {
        BatchTaxPaperTest::SetUp();
        if (HasFatalFailure()) return;
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        // Restored while the printer member still exists; otherwise the program would keep a
        // pointer into a destroyed fixture.
        invoices::setInvoicePrinter(previous_);
        BatchTaxPaperTest::TearDown();
    }
    invoices::RecordingInvoicePrinter printer;

  private:
    invoices::InvoicePrinter* previous_ = nullptr;
};

}  // namespace batchtest
