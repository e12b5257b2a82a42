// A paper invoice held against what it covers, through the forms and lists a clerk uses: a
// total, a VAT split or a date typed over, another buyer, a deal or 할인 another clerk deleted or
// moved are each told after the save (of an edit, and of a new invoice from its deal) and again
// when the invoice is opened, and 세금계산서관리 / 계산서관리 mark the invoice until it matches;
// a buyer without a business number renamed since is no mismatch. The edit shows its customer
// in the 거래처 box, and the lines a form was handed follow its 작성일자 when it changes.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "common/deal/InvoiceOpenRequest.h"
#include "common/money/LineAmounts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/InvoiceStore.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/TaxManagement.h"
#include "invoices/WindowList.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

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

    // A saved sale of 볼펜 3,000 for customer `cu` (C1 or C2), or with no goods and a 할인 of
    // 100 alone (a free 할인); its goods header, else its 할인 header.
    int savedDeal(int cu, bool discountAlone = false) {
        deals::DealDraft d = sale(discountAlone ? 0 : 1, 0, discountAlone ? 1 : 0);
        if (cu == c2) {
            d.cu_no = c2;
            d.cucode = QStringLiteral("C2");
            d.cunick = QStringLiteral("다라물산");
        }
        const deals::SaveResult r = deals::DealStore(dm).save(d);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return discountAlone ? r.HaSelectNO : r.MaSelectNO;
    }
    // A tax invoice of 2024-03-05 stored as a form stores it, covering `deals` and `discounts`.
    int storedInvoice(const QString& name, qint64 supply, qint64 vat, const QList<int>& deals,
                      const QList<int>& discounts = {}) {
        invoices::InvoiceDraft d;
        d.date = QStringLiteral("2024-03-05");
        d.bun1 = QStringLiteral("2403");
        d.name = name;
        d.supply = double(supply);
        d.vat = double(vat);
        d.deals = deals;
        d.discounts = discounts;
        const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(d);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
        return r.key;
    }
    std::unique_ptr<TTax_f> openEditOf(int invoice) {
        const int was = key;
        key = invoice;
        auto f = openEdit();
        key = was;
        return f;
    }
    // What 세금계산서관리 shows of invoice `no` in its mark column, read as the clerk reads it.
    // (계산서관리 for an exempt invoice.)
    QString markOf(int no, bool exempt = false) {
        programState().permission_ins = programState().permission_edit =
            programState().permission_report = QStringLiteral("Y");
        std::unique_ptr<invoices::InvoiceListWindow> w;
        if (exempt)
            w = std::make_unique<TTaxEManagement_f>();
        else
            w = std::make_unique<TTaxManagement_f>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->period->setPeriod(QDate(2024, 1, 1), QDate(2025, 12, 31));
        w->btn_view->click();
        const ui::GridData& g = w->taGrid1->data();
        const int row = g.findRecord(g.columnByName(QStringLiteral("taGrid1TV1NO")), no);
        const int mark = g.columnByName(QStringLiteral("taGrid1TV1OFF"));
        if (row < 0 || mark < 0) return QStringLiteral("(not listed or no mark)");
        return g.text(row, mark);
    }
    QString told() {
        QStringList t;
        for (const auto& m : recorder.messages) t << m.text;
        return t.join(u'\n');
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
        {"another buyer", [](invoices::InvoiceDraft& d) { d.name = QStringLiteral("다라물산"); },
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

// The invoice typed over in its form so that its total still matches: its VAT away, its split
// moved, its date into the next year. Each save says what differs, the invoice says it again
// when opened, and 세금계산서관리 marks it until it is put back.
TEST_F(EditedInvoiceTest, TypedOverSupplyVatOrDateIsToldOnSaveOnOpeningAndMarked) {
    struct Case {
        const char* name;
        qint64 supply, vat;
        QDate date;
        const char* told;
    };
    const Case cases[] = {
        {"VAT typed away", 3000, 0, QDate(2024, 3, 5),
         "공급가액 3,000원, 세액 0원이 다루는 품목의 공급가액 2,727원, 세액 273원과 다릅니다"},
        {"split moved", 2000, 1000, QDate(2024, 3, 5),
         "공급가액 2,000원, 세액 1,000원이 다루는 품목의 공급가액 2,727원, 세액 273원과 다릅니다"},
        {"next year", 2727, 273, QDate(2025, 3, 5),
         "작성일자(2025-03-05)가 품목의 부가세 기간(2024년 1/4분기) 밖입니다"},
        {"next quarter", 2727, 273, QDate(2024, 4, 1),
         "작성일자(2024-04-01)가 품목의 부가세 기간(2024년 1/4분기) 밖입니다"},
    };
    EXPECT_EQ(markOf(key), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const invoices::InvoiceDraft before = loaded();
        recorder.messages.clear();
        auto edit = openEdit();
        edit->lines[0].product->setText(QStringLiteral("볼펜"));
        edit->lines[0].won->setValue(money::Won(c.supply));
        edit->lines[0].tax->setValue(money::Won(c.vat));
        edit->ApplyAmount();
        edit->dte_date->setDate(c.date);
        edit->ac_ext->trigger();
        edit.reset();
        ASSERT_EQ(count(QStringLiteral("select count(*) from tex where te_salegum = %1 and "
                                       "te_salevat = %2")
                            .arg(c.supply)
                            .arg(c.vat)),
                  1)
            << told().toStdString();
        EXPECT_TRUE(told().contains(QString::fromUtf8(c.told))) << told().toStdString();
        recorder.messages.clear();
        auto again = openEdit();
        EXPECT_TRUE(told().contains(QString::fromUtf8(c.told))) << told().toStdString();
        again.reset();
        EXPECT_EQ(markOf(key), "불일치");
        // Put back as it was, which matches again.
        invoices::InvoiceDraft back = loaded();
        back.supply = before.supply;
        back.vat = before.vat;
        back.date = before.date;
        const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(back);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
        EXPECT_EQ(markOf(key), "");
    }
}

// F10 of a deal: saved as filled (two lines, 포함 and 별도, each line's VAT worked out on its
// own, and the deal's 할인) it says nothing; typed over before its first 저장 it is held against
// the deal it was made from as an edit is.
TEST_F(EditedInvoiceTest, ANewInvoiceFromItsDealIsHeldAgainstTheDeal) {
    for (const bool typedOver : {false, true}) {
        SCOPED_TRACE(typedOver ? "typed over" : "as filled");
        deals::DealDraft d = sale(2, 0, 1);
        const deals::SaveResult saved = deals::DealStore(dm).save(d);
        ASSERT_TRUE(saved.ok);
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("Deal");
        r.click = QStringLiteral("button");
        r.date = d.date;
        r.goodsKind = QStringLiteral("A");
        r.cs_no = saved.MaSelectNO;
        r.cu_no = c1;
        r.customer.nick = QStringLiteral("가나상사");
        r.customer.name = QStringLiteral("가나상사(주)");
        for (const deals::GoodsLine& g : d.goods) r.lines << deals::invoiceLineOf(g);
        invoice::setRequest(r);
        auto form = std::make_unique<TTax_f>();
        ASSERT_EQ(form->ced_handsum->value().value(), 4000);
        if (typedOver) {
            for (int i = 1; i < 4; ++i) {
                form->lines[size_t(i)].won->setValue(money::Won());
                form->lines[size_t(i)].tax->setValue(money::Won());
            }
            form->lines[0].won->setValue(money::Won(4000));
            form->lines[0].tax->setValue(money::Won());
            form->ApplyAmount();
        }
        recorder.messages.clear();
        form->ac_ext->trigger();
        form.reset();
        const int made = count("select max(te_no) from tex");
        ASSERT_EQ(count(QStringLiteral("select te_salesum from tex where te_no = %1").arg(made)),
                  4000);
        EXPECT_EQ(told().contains(u"공급가액 4,000원, 세액 0원이 다루는 품목의 공급가액 3,636원, "
                                  u"세액 364원과 다릅니다"),
                  typedOver)
            << told().toStdString();
        EXPECT_EQ(markOf(made), typedOver ? "불일치" : "");
    }
}

// An invoice that no longer covers what it covered says so when it is opened, and 세금계산서관리
// marks it: its deal deleted, the 할인 it alone deducted deleted, the 할인 it deducted moved to
// another customer. Its deal written anew as it was (a memo changed) leaves it as it was.
TEST_F(EditedInvoiceTest, AnInvoiceThatLostWhatItCoveredIsToldOnOpeningAndMarked) {
    enum class Change { DeleteDeal, DeleteDiscount, MoveDiscount, RewriteDeal };
    struct Case {
        const char* name;
        bool goods, discount;  // what the invoice covers: a deal's goods, a free 할인
        Change change;
        const char* told;  // nullptr: nothing
    };
    const Case cases[] = {
        {"every deal deleted", true, false, Change::DeleteDeal,
         "이 세금계산서가 다루던 거래가 삭제되어, 이제 어느 거래의 품목도 다루지 않습니다."},
        {"its 할인 deleted", false, true, Change::DeleteDiscount,
         "이 세금계산서가 다루던 거래가 삭제되어, 이제 어느 거래의 품목도 다루지 않습니다."},
        {"its 할인 moved to another customer", true, true, Change::MoveDiscount,
         "다루는 품목과 할인의 거래처가 여럿입니다(가나상사, 다라물산)"},
        {"its deal written anew as it was", true, true, Change::RewriteDeal, nullptr},
    };
    deals::DealStore store(dm);
    auto rewrite = [&](int header, const std::function<void(deals::DealDraft&)>& edit) {
        std::optional<deals::DealDraft> d = store.load(header);
        ASSERT_TRUE(d.has_value());
        edit(*d);
        d->ContentEditCheck = true;
        const deals::SaveResult r = store.save(*d);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    };
    auto remove = [&](int header) {
        ASSERT_TRUE(
            store.deleteHeader(header, store.stampNow(header), store.coveringInvoices(header))
                .deleted);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int goods = c.goods ? savedDeal(c1) : 0;
        const int discount = c.discount ? savedDeal(c1, true) : 0;
        const money::LineAmounts a =
            money::splitTaxableTotal(money::Won((c.goods ? 3000 : 0) - (c.discount ? 100 : 0)));
        const int invoice = storedInvoice(QStringLiteral("가나상사(주)"), a.supply.value(),
                                          a.vat.value(), c.goods ? QList<int>{goods} : QList<int>{},
                                          c.discount ? QList<int>{discount} : QList<int>{});
        EXPECT_EQ(markOf(invoice), "");
        switch (c.change) {
            case Change::DeleteDeal:
                remove(goods);
                break;
            case Change::DeleteDiscount:
                remove(discount);
                break;
            case Change::MoveDiscount:
                rewrite(discount, [&](deals::DealDraft& d) {
                    d.cu_no = c2;
                    d.cucode = QStringLiteral("C2");
                    d.cunick = QStringLiteral("다라물산");
                });
                break;
            case Change::RewriteDeal:
                rewrite(goods, [](deals::DealDraft& d) { d.maMemo = QStringLiteral("메모 고침"); });
                break;
        }
        recorder.messages.clear();
        auto edit = openEditOf(invoice);
        if (c.told)
            EXPECT_TRUE(told().contains(QString::fromUtf8(c.told))) << told().toStdString();
        else
            EXPECT_TRUE(recorder.messages.isEmpty()) << told().toStdString();
        edit.reset();
        EXPECT_EQ(markOf(invoice), c.told ? "불일치" : "");
    }
}

// A 영세율 invoice bears no VAT: the total of its 영세 goods split as if taxed is told.
TEST_F(EditedInvoiceTest, AZeroRatedInvoiceWithVatIsTold) {
    deals::DealDraft belts = sale(0, 0, 0);
    belts.goods.push_back(line(p2, QStringLiteral("V벨트"), 1, 3000, 3000, 0, QStringLiteral("Z")));
    const deals::SaveResult saved = deals::DealStore(dm).save(belts);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    const int invoice = storedInvoice(QStringLiteral("가나상사(주)"), 3000, 0, {saved.MaSelectNO});
    invoices::InvoiceDraft d =
        *invoices::InvoiceStore(*dm).load(invoices::InvoiceKind::Tax, invoice);
    d.supply = 2727;
    d.vat = 273;
    const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.notice.contains(
        u"공급가액 2,727원, 세액 273원이 다루는 품목의 공급가액 3,000원, 세액 0원과 다릅니다"))
        << r.notice.toStdString();
    EXPECT_EQ(markOf(invoice), "불일치");
}

// A 계산서 of a 면세 deal: the deal deleted, the 계산서 says so when opened and 계산서관리 marks
// it.
TEST_F(EditedInvoiceTest, AnExemptInvoiceWhoseDealWasDeletedIsToldAndMarked) {
    deals::DealDraft rice = sale(0, 0, 0);
    rice.goods.push_back(line(p1, QStringLiteral("쌀"), 1, 1000, 1000, 0, QStringLiteral("N")));
    const deals::SaveResult saved = deals::DealStore(dm).save(rice);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    invoices::InvoiceDraft d;
    d.kind = invoices::InvoiceKind::Exempt;
    d.date = QStringLiteral("2024-03-05");
    d.bun1 = QStringLiteral("2403");
    d.name = QStringLiteral("가나상사(주)");
    d.supply = 1000;
    d.deals = {saved.MaSelectNO};
    const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
    EXPECT_EQ(markOf(r.key, true), "");
    deals::DealStore store(dm);
    ASSERT_TRUE(store
                    .deleteHeader(saved.MaSelectNO, store.stampNow(saved.MaSelectNO),
                                  store.coveringInvoices(saved.MaSelectNO))
                    .deleted);
    invoice::InvoiceOpenRequest open;
    open.frm = QStringLiteral("TaxEManagement");
    open.click = QStringLiteral("grid");
    open.invoice_no = r.key;
    invoice::setRequest(open);
    recorder.messages.clear();
    auto edit = std::make_unique<TTaxE_f>();
    EXPECT_TRUE(told().contains(u"이 계산서가 다루던 거래가 삭제되어")) << told().toStdString();
    edit.reset();
    EXPECT_EQ(markOf(r.key, true), "불일치");
}

// A buyer without a business number is known by name: renamed in 거래처 등록 after its invoice,
// the invoice still matches; another name typed on it does not.
TEST_F(EditedInvoiceTest, ABuyerWithoutNumberRenamedStillMatches) {
    const int invoice = storedInvoice(QStringLiteral("다라물산"), 2727, 273, {savedDeal(c2)});
    exec({QStringLiteral("update customer set cu_name = '다라농산', cu_nick = '다라농산' where "
                         "cu_no = %1")
              .arg(c2)});
    recorder.messages.clear();
    auto edit = openEditOf(invoice);
    EXPECT_TRUE(recorder.messages.isEmpty()) << told().toStdString();
    edit.reset();
    EXPECT_EQ(markOf(invoice), "");
    invoices::InvoiceDraft d =
        *invoices::InvoiceStore(*dm).load(invoices::InvoiceKind::Tax, invoice);
    d.name = QStringLiteral("마바상회");
    const invoices::SaveResult r = invoices::InvoiceStore(*dm).save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.notice.contains(u"공급받는자가 품목의 거래처(다라농산)와 다릅니다"))
        << r.notice.toStdString();
    EXPECT_EQ(markOf(invoice), "불일치");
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
