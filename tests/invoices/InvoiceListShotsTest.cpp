// Pictures of the invoice list and the deal-line picker for a person to look at. Written only
// when QUORVAN_INVOICE_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

#include "StoredInvoices.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/DealFixture.h"
#include "invoices/Tax.h"
#include "invoices/TaxManagement.h"
#include "invoices/mcfind.h"
#include "platform/ui/GridView.h"

namespace {

// Draws the tax invoice list and the deal-line picker on invoices and deal lines stored for the
// purpose, and saves each window as a PNG. Each test skips itself unless the environment variable
// names a folder, so an ordinary run stores nothing and opens no window. Both go the same way: set
// the program's date, store data, build the window, fill it, then grab it. The first checks only
// that its pictures were saved; the second also checks which rows were read and which one is
// chosen.
class InvoiceListShots : public dealtest::DealTest {};

TEST_F(InvoiceListShots, TaxListAndPicker) {
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    programState().nowdate = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
    // Shows the window at the given size and lets the pending events run, so that layout is done
    // before the grab. QPixmap::save makes no folder: if the named one doesn't exist, the
    // expectation fails, and the other pictures are still tried.
    auto shot = [&](QWidget& w, const QString& name, QSize size) {
        w.resize(size);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + u'/' + name));
        w.hide();
    };
    invoicetest::storeInvoice(*dm, invoices::InvoiceKind::Tax, "2024-03-02", false, 1250000,
                              {"볼펜 0.5mm 흑색", "A4 복사용지"}, "가나상사(주)");
    invoicetest::storeInvoice(*dm, invoices::InvoiceKind::Tax, "2024-03-05", true, 30000, {"토너"},
                              "다라물산");
    invoicetest::storeInvoice(*dm, invoices::InvoiceKind::Tax, "2024-03-11", false, 98000,
                              {"공책", "스테이플러", "클립"}, "마바사무역");
    TTaxManagement_f list;
    // The window lives on the stack, so a close must not delete it.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.period->setPeriod(QDate(2024, 1, 1), QDate(2024, 3, 31));
    list.FillInvoiceList();
    list.chooseRecord(0);
    shot(list, QStringLiteral("tax-list.png"), QSize(1200, 600));

    // Six lines in three deals of two lines each, since 100 + i / 2 gives 100, 100, 101, 101, 102,
    // 102. For i = 2 the line is of 2024-03-12 with 3 pieces at 1,000: 3,000 and 300 VAT, 3,300 in
    // all, on deal 101.
    for (int i = 0; i < 6; ++i)
        exec({QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, "
                             "ch_pr_pummyung, ch_pr_gukuk, ch_salesu, ch_saledan, ch_salegum, "
                             "ch_salevat, ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, "
                             "ch_dno) values ('2024-03-%1', %2, %3, 'P1', '볼펜', '0.5mm', %4, "
                             "1000, %5, %6, %7, 'O', 'A', 'A', %8)")
                  .arg(10 + i)
                  .arg(c1)
                  .arg(p1)
                  .arg(i + 1)
                  .arg((i + 1) * 1000)
                  .arg((i + 1) * 100)
                  .arg((i + 1) * 1100)
                  .arg(100 + i / 2)});
    // The request is in place before the tax form is built, and frm is set to Tax before the
    // picker is.
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.date = QStringLiteral("2024-03-20");
    r.goodsKind = QStringLiteral("A");
    r.cu_no = c1;
    r.customer.name = QStringLiteral("가나상사(주)");
    invoice::setRequest(r);
    TTax_f form;
    programState().frm = QStringLiteral("Tax");
    Tmcfind_f picker;
    picker.btn_viewClick();
    shot(picker, QStringLiteral("picker.png"), picker.size());
    // A customer's name longer than the label's room.
    r.customer.name = QStringLiteral("인천서해목재인테리어자재유통주식회사본점");
    invoice::setRequest(r);
    TTax_f longer;
    programState().frm = QStringLiteral("Tax");
    Tmcfind_f longPicker;
    shot(longPicker, QStringLiteral("picker-long-name.png"), longPicker.size());
}

// A period of more invoices than the first screen reads: the list opens on the newest, chosen,
// with the totals of the whole period.
TEST_F(InvoiceListShots, TaxListOfALongPeriodOpensOnItsNewest) {
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    programState().nowdate = QDateTime(QDate(2024, 12, 20), QTime(9, 0));
    // One invoice every six days from 3 January; the last, i = 59, falls on 22 December, inside
    // the period asked for. Every fifth is a purchase, 12 of the 60.
    for (int i = 0; i < 60; ++i)
        invoicetest::storeInvoice(
            *dm, invoices::InvoiceKind::Tax, QDate(2024, 1, 3).addDays(i * 6).toString(Qt::ISODate),
            i % 5 == 2, 10000 * (i + 1), {QStringLiteral("품목 %1").arg(i + 1)},
            QStringLiteral("거래처%1").arg(i % 7 + 1));
    TTaxManagement_f list;
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    // Set before the fill: with 60 invoices against 20 rows a page, the list must still be partial
    // when it is checked below.
    list.pageRows = 20;
    list.resize(1200, 600);
    list.show();
    list.period->setPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    list.FillInvoiceList();
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.listPartial());
    EXPECT_EQ(list.taGrid1->currentRecord(), list.taGrid1->data().recordCount() - 1);
    EXPECT_TRUE(list.grab().save(dir + QStringLiteral("/tax-list-long-period.png")));
}

}  // namespace
