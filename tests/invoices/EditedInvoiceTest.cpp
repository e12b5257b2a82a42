// A paper invoice edited through the list's form, held against what it covers: a total typed
// over, another buyer, a deal another clerk deleted while the edit was open are each told after
// the save, and again when the invoice is opened; the edit shows its customer in the 거래처 box.
// And the lines a form was handed follow its 작성일자 when it changes.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <memory>

#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/InvoiceStore.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/WindowList.h"
#include "platform/ui/DateBox.h"

namespace {

class EditedInvoiceTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        invoices::registerWindows();
        previous_ = invoices::setInvoicePrinter(&printer);
        // A sale of 볼펜 3,000 to 가나상사, on a tax invoice of its deal (F10).
        deals::DealDraft d = sale(1, 0, 0);
        const deals::SaveResult saved = deals::DealStore(dm).save(d);
        ASSERT_TRUE(saved.ok);
        deal = saved.MaSelectNO;
        invoices::InvoiceDraft f10;
        f10.date = QStringLiteral("2024-03-05");
        f10.bun1 = QStringLiteral("2403");
        f10.name = QStringLiteral("가나상사(주)");
        f10.supply = 2727;
        f10.vat = 273;
        f10.deals = {deal};
        f10.customer = c1;
        const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(f10);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        key = r.key;
    }
    void TearDown() override {
        invoices::setInvoicePrinter(previous_);
        windows::remove(invoice::kTaxForm);
        windows::remove(invoice::kExemptForm);
        DealTest::TearDown();
    }
    // The invoice opened from the list for its edit, as 세금계산서관리 opens it.
    std::unique_ptr<TTax_f> openEdit() {
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("TaxManagement");
        r.click = QStringLiteral("grid");
        r.invoice_no = key;
        invoice::setRequest(r);
        return std::make_unique<TTax_f>();
    }
    invoices::InvoiceDraft loaded() {
        return *invoices::InvoiceStore(*dm).load(invoices::InvoiceKind::Tax, key);
    }

    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
    int deal = 0, key = 0;
};

TEST_F(EditedInvoiceTest, AnEditOpensWithItsCustomerAndSaysNothingWhileItMatches) {
    recorder.messages.clear();
    auto edit = openEdit();
    EXPECT_EQ(edit->ced_cu->text(), "가나상사");
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    edit->ac_ext->trigger();
    EXPECT_EQ(count("select count(*) from invoice_cover where ic_te_no is not null"), 1);
    for (const auto& m : recorder.messages)
        EXPECT_FALSE(m.text.contains(u"맞지 않습니다")) << m.text.toStdString();
}

// Each edit is saved as the clerk asked, and the clerk is told what of it no longer matches the
// goods it covers; opened again, the invoice says so once more.
TEST_F(EditedInvoiceTest, AnEditThatNoLongerMatchesItsGoodsIsToldOnSaveAndOnOpening) {
    struct Case {
        const char* name;
        std::function<void(invoices::InvoiceDraft&)> change;
        const char* told;
    };
    const Case cases[] = {
        {"typed over",
         [](invoices::InvoiceDraft& d) {
             d.supply = 4545;
             d.vat = 455;
         },
         "이 세금계산서는 다루는 거래와 맞지 않습니다: 합계 5,000원이 다루는 품목의 합계 "
         "3,000원과 다릅니다."},
        {"another buyer",
         [](invoices::InvoiceDraft& d) { d.name = QStringLiteral("다라물산"); },
         "이 세금계산서는 다루는 거래와 맞지 않습니다: 공급받는자가 품목의 거래처(가나상사)와 "
         "다릅니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invoices::InvoiceDraft d = loaded();
        const invoices::InvoiceDraft before = d;
        c.change(d);
        const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(d);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.notice.startsWith(QString::fromUtf8(c.told))) << r.notice.toStdString();
        recorder.messages.clear();
        auto edit = openEdit();
        EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(c.told)))
            << recorder.last().toStdString();
        edit.reset();
        // Put back as it was, which matches again.
        invoices::InvoiceDraft back = loaded();
        back.supply = before.supply;
        back.vat = before.vat;
        back.name = before.name;
        const invoices::SaveResult again = invoices::InvoiceStore(*dm).save(back);
        ASSERT_TRUE(again.ok);
        EXPECT_TRUE(again.notice.isEmpty()) << again.notice.toStdString();
    }
}

// The deal is deleted by another clerk while the edit is open: the edit is saved covering
// nothing, and the clerk is told so.
TEST_F(EditedInvoiceTest, AnEditWhoseDealWasDeletedMeanwhileIsTold) {
    recorder.messages.clear();
    auto edit = openEdit();
    deals::DealStore store(dm);
    store.deleteHeader(deal, store.stampNow(deal), store.coveringInvoices(deal));
    ASSERT_EQ(count(QStringLiteral("select count(*) from maechul_sum where cs_no = %1").arg(deal)),
              0);
    edit->ac_ext->trigger();
    EXPECT_EQ(count("select count(*) from tex"), 1);
    bool told = false;
    for (const auto& m : recorder.messages)
        told = told || m.text.startsWith(u"이 세금계산서가 다루던 거래가 삭제되어");
    EXPECT_TRUE(told) << recorder.last().toStdString();
}

// A form handed a deal's lines dates them with the invoice; the 작성일자 changed after, they
// follow it. A line typed with another date keeps it.
TEST_F(EditedInvoiceTest, HandedOverLinesFollowTheInvoiceDate) {
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.date = QStringLiteral("2024-12-16");
    r.goodsKind = QStringLiteral("A");
    r.cu_no = c1;
    r.customer.name = QStringLiteral("가나상사(주)");
    invoice::InvoiceLine l;
    l.prvat = QStringLiteral("O");
    l.pummyung = QStringLiteral("책상");
    l.su = 1;
    l.dan = l.gum = 1000;
    l.vat = 100;
    l.sum = 1100;
    r.lines << l;
    invoice::setRequest(r);
    auto form = std::make_unique<TTax_f>();
    ASSERT_EQ(form->lines[0].month->text() + form->lines[0].day->text(), "1216");
    form->lines[1].product->setText(QStringLiteral("의자"));
    form->lines[1].month->setText(QStringLiteral("12"));
    form->lines[1].day->setText(QStringLiteral("10"));
    form->dte_date->setDate(QDate(2024, 12, 15));
    EXPECT_EQ(form->lines[0].month->text() + form->lines[0].day->text(), "1215");
    EXPECT_EQ(form->lines[1].month->text() + form->lines[1].day->text(), "1210");
}

}  // namespace

// A buyer's address or a line's 규격 longer than its box is read from its start: the form shows
// the start of each, not the end that setText leaves in view.
TEST_F(EditedInvoiceTest, LongTextsShowTheirStart) {
    invoices::InvoiceDraft d = loaded();
    d.editNo = key;
    d.add1 = QStringLiteral("인천광역시 연수구 컨벤시아대로 165 포스코타워 현장사무소 3층");
    invoices::InvoiceLineDraft line;
    line.wol = QStringLiteral("03");
    line.il = QStringLiteral("05");
    line.product = QStringLiteral("볼펜");
    line.gukuk = QStringLiteral("W1800*D800*H720 M12x1.25 SUS304 분체도장 특주");
    d.lines = {line};
    const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    auto edit = openEdit();
    for (const char* name : {"edt_add1", "edt_gukuk1", "edt_name"}) {
        auto* box = edit->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_FALSE(box->text().isEmpty()) << name;
        EXPECT_EQ(box->cursorPosition(), 0) << name << ": " << box->text().toStdString();
    }
}
