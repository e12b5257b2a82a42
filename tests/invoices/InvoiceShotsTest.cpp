// Pictures of the paper invoice forms for a person to look at: the tax and the exempt invoice
// from a four-line sale, and a zero-rated tax invoice. Written only when QUORVAN_INVOICE_SHOTS
// names a folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "deals/DealFixture.h"
#include "invoices/InvoiceLines.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "platform/ui/NumberBox.h"

namespace {

class InvoiceShots : public dealtest::DealTest {};

// Fixes the unit to EA and passes the amounts on as given. Nothing is worked out here, so gum and
// tax must already agree with su, dan and the vat letter.
invoice::InvoiceLine invoiceLine(const char* vat, const QString& name, double su, double dan,
                                 qint64 gum, qint64 tax) {
    return invoicetest::dealLine(vat, name, su, dan, gum, tax, QStringLiteral("EA"));
}

TEST_F(InvoiceShots, FourLineSaleAndZeroRated) {
    // An unset variable and an empty one both give an empty string, so either one skips the test
    // before the clock or the settings are touched.
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    // The clock is pinned to the day the request below carries, so the pictures don't change with
    // the day they are made.
    programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    settingsrow::update(dm,
                        {{QStringLiteral("my_saup"), QStringLiteral("214-86-12345")},
                         {QStringLiteral("my_name"), QStringLiteral("쿼반상사")},
                         {QStringLiteral("my_daepyo"), QStringLiteral("김대표")},
                         {QStringLiteral("my_add1"), QStringLiteral("서울시 강남구 테헤란로 1")},
                         {QStringLiteral("my_uptae"), QStringLiteral("도소매")},
                         {QStringLiteral("my_jongmok"), QStringLiteral("사무용품")},
                         {QStringLiteral("se_youngsu"), QStringLiteral("청구")},
                         {QStringLiteral("se_calc"), QStringLiteral("세액포함")},
                         {QStringLiteral("ki_sosu_su"), QStringLiteral("1")}});
    // Every picture uses the same window size. The events are processed after show so that pending
    // layout and paint work is done before the grab. Saving returns false when the folder does not
    // exist, and since this is an EXPECT the remaining pictures are still tried.
    auto shot = [&](QDialog& f, const QString& name) {
        f.resize(1180, 640);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(dir + u'/' + name));
        f.hide();
    };
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.date = QStringLiteral("2024-03-05");
    r.goodsKind = QStringLiteral("A");
    r.cs_no = 1;
    r.cu_no = c1;
    r.customer.nick = QStringLiteral("가나상사");
    r.customer.name = QStringLiteral("가나상사(주)");
    r.customer.saupcode = QStringLiteral("123-45-67890");
    r.customer.daepyo = QStringLiteral("홍길동");
    r.customer.add1 = QStringLiteral("서울시 중구 세종대로 110");
    r.customer.add2 = QStringLiteral("3층");
    r.customer.uptae = QStringLiteral("서비스");
    r.customer.jongmok = QStringLiteral("소프트웨어");
    r.lines = {invoiceLine("I", QStringLiteral("볼펜"), 30, 1000, 27273, 2727),
               invoiceLine("O", QStringLiteral("A4 복사용지"), 5, 25000, 125000, 12500),
               invoiceLine("I", QStringLiteral("스테이플러"), 2, 8800, 16000, 1600),
               invoiceLine("O", QStringLiteral("파일철"), 10, 1500, 15000, 1500)};
    {
        // The form takes no argument. The request reaches it through shared state, so it is set
        // before the form is built.
        invoice::setRequest(r);
        TTax_f f;
        shot(f, "invoice-tax-sale.png");
    }
    {
        // Works on a copy, because the zero-rated picture further down needs r with its VAT
        // intact.
        invoice::InvoiceOpenRequest e = r;
        for (auto& l : e.lines) {
            l.prvat = QStringLiteral("N");
            // The line total drops to the supply amount along with the VAT, so the first line
            // shows 27273 and not 30000.
            l.sum = l.gum;
            l.vat = 0;
        }
        invoice::setRequest(e);
        TTaxE_f f;
        shot(f, "invoice-exempt-sale.png");
    }
    {
        invoice::setRequest(r);
        TTax_f f;
        f.rdo_kind_b->click();
        f.btn_kind_choice->click();
        f.lines[0].product->setText(QStringLiteral("수출용 부품"));
        // 2.5 x 1001 is 2502.5, so this line's amount has a half won to settle. Both boxes are
        // committed before the calculation runs.
        f.lines[0].su->setText(QStringLiteral("2.5"));
        f.lines[0].su->commitText();
        f.lines[0].dan->setText(QStringLiteral("1001"));
        f.lines[0].dan->commitText();
        f.CalcForTax(1);
        f.ApplyAmount();
        shot(f, "invoice-tax-zero-rated.png");
    }
}

}  // namespace
