// A 할인 is a line of its own wherever an invoice's content is chosen, and every form carries
// exactly what it showed, on a real data file through the forms as a clerk meets them: the runs
// name a free 할인 of a customer whose goods are all invoiced rather than issue it alone; 거래
// 불러오기 lists the free 할인 beside the goods and an invoice edited through it keeps the 할인 it
// deducted; F10 on a deal with a line added after its invoice carries the free line; a form
// whose deal another clerk corrected after it was filled stores nothing and says so.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "BatchFixture.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "invoices/BatchRun.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "invoices/WindowList.h"
#include "invoices/mcfind.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

using batchtest::BatchRunTest;
using invoices::BatchSide;
using invoices::BatchVat;
using invoices::InvoiceKind;

const QString kChanged = QStringLiteral("거래가 고쳐지거나 삭제되었습니다. 다시 불러오십시오.");

class DiscountCoverTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
        invoices::registerWindows();
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        invoices::setInvoicePrinter(previous_);
        windows::remove(invoice::kTaxForm);
        programState().frm.clear();
        DealTest::TearDown();
    }
    deals::DealDraft saved(deals::DealDraft d) {
        const deals::SaveResult r = deals::DealStore(dm).save(d);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return d;
    }
    // Another clerk's correction of a saved deal in the deal form's store: `edit` applied, its
    // lines written anew.
    deals::DealDraft corrected(int cs, const std::function<void(deals::DealDraft&)>& edit) {
        std::optional<deals::DealDraft> d = deals::DealStore(dm).load(cs);
        EXPECT_TRUE(d.has_value());
        if (!d) return {};
        edit(*d);
        d->ContentEditCheck = true;
        const deals::SaveResult r = deals::DealStore(dm).save(*d);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return *d;
    }
    // The tax form as the deal form's F10 opens it on saved deal d.
    std::unique_ptr<TTax_f> f10(const deals::DealDraft& d) {
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("Deal");
        r.click = QStringLiteral("button");
        r.date = d.date;
        r.goodsKind = QStringLiteral("A");
        r.cs_no = d.MaSelectNO;
        r.cu_no = c1;
        r.customer.nick = QStringLiteral("가나상사");
        r.customer.name = QStringLiteral("가나상사(주)");
        for (const deals::GoodsLine& g : d.goods) r.lines << deals::invoiceLineOf(g);
        invoice::setRequest(r);
        return std::make_unique<TTax_f>();
    }
    QStringList rows(const QString& sql) { return testsupport::allRows(dm->Sale_Database1, sql); }
    // Lines and 할인 of the file on no invoice or on more than one.
    int notOnOne() {
        return count(
            "select (select count(*) from maechul m where m.ch_vat in ('I', 'O') and (select "
            "count(*) from invoice_cover c where c.ic_ch_no = m.ch_no) <> 1) + (select count(*) "
            "from maechul_sum h where h.cs_gbcode_first = 'G' and (select count(*) from "
            "invoice_cover c where c.ic_hal_no = h.cs_no) <> 1) from rdb$database");
    }
    int sales() {
        return count(
            "select coalesce(sum(ch_salesum), 0) from maechul where ch_vat in ('I', "
            "'O')");
    }
    int discounts() {
        return count(
            "select coalesce(sum(cs_salesum), 0) from maechul_sum where "
            "cs_gbcode_first = 'G'");
    }
    int invoiced() { return count("select coalesce(sum(te_salesum), 0) from tex"); }
    static invoices::BatchFilter monthWithDiscounts() {
        invoices::BatchFilter f;
        f.start = QStringLiteral("2024-03-01");
        f.end = QStringLiteral("2024-03-31");
        f.discounts = true;
        return f;
    }
    QString told() {
        QStringList t;
        for (const auto& m : recorder.messages) t << m.text;
        return t.join(u'\n');
    }

    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
};

// F10 on a sale of 볼펜 3,000 and 공책 1,100 with its 할인 200 issues one invoice of 3,900 that
// deducts the 할인; 볼펜 3,000 added later, F10 again carries the added line alone, says what it
// left out, and every line and the 할인 end on one invoice each.
TEST_F(DiscountCoverTest, F10CarriesTheDealsFreeLinesAndItsFreeDiscount) {
    deals::DealDraft d = saved(sale(2, 0, 2));
    {
        auto form = f10(d);
        EXPECT_EQ(form->ced_handsum->value().value(), 3900);
        form->ac_ext->trigger();
        EXPECT_EQ(form->result(), QDialog::Accepted) << recorder.last().toStdString();
    }
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"3900"});

    d = corrected(d.MaSelectNO, [&](deals::DealDraft& x) {
        x.goods.push_back(line(p1, QStringLiteral("볼펜"), 3, 1000, 2727, 273));
    });
    recorder.messages.clear();
    {
        auto form = f10(d);
        EXPECT_EQ(form->lines[0].product->text(), QStringLiteral("볼펜"));
        EXPECT_EQ(form->lines[1].product->text(), QString());
        EXPECT_EQ(form->ced_handsum->value().value(), 3000);
        EXPECT_TRUE(
            told().contains(QStringLiteral("이미 계산서가 발행된 품목 2개는 빼고 넣었습니다.")))
            << told().toStdString();
        form->ac_ext->trigger();
        EXPECT_EQ(form->result(), QDialog::Accepted) << recorder.last().toStdString();
    }
    EXPECT_EQ(rows("select te_salesum from tex order by te_no"), (QStringList{"3900", "3000"}));
    EXPECT_EQ(notOnOne(), 0);
    EXPECT_EQ(invoiced(), sales() - discounts());
}

// The form filled by F10 with a deal of 3,000; before 저장 another clerk corrects the deal to
// 4,000 (its lines written anew): the save stores nothing and says why, and the 과세 run then
// issues the 4,000 once.
TEST_F(DiscountCoverTest, AFormWhoseDealWasCorrectedAfterItWasFilledStoresNothing) {
    const deals::DealDraft d = saved(sale(1, 0, 0));
    auto form = f10(d);
    EXPECT_EQ(form->ced_handsum->value().value(), 3000);
    corrected(d.MaSelectNO, [&](deals::DealDraft& x) {
        x.goods[0] = line(p1, QStringLiteral("볼펜"), 4, 1000, 3636, 364);
    });
    recorder.messages.clear();
    form->ac_ext->trigger();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(recorder.last().contains(kChanged)) << recorder.last().toStdString();
    EXPECT_EQ(count("select count(*) from tex"), 0);

    invoices::BatchFilter f;
    f.start = QStringLiteral("2024-03-01");
    f.end = QStringLiteral("2024-03-31");
    std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    invoices::BatchRun(*dm, InvoiceKind::Tax, BatchSide::Sales).run(r, false, {}, {}, nullptr);
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"4000"});
    EXPECT_EQ(notOnOne(), 0);
}

// A batch invoice of 볼펜 3,000 that deducted the 할인 200, edited through 거래 불러오기: the
// picker lists the 할인 ticked beside the goods, and the invoice saved keeps deducting it, its
// figures unchanged; a fresh invoice's picker does not list it again.
TEST_F(DiscountCoverTest, AnInvoiceEditedThroughThePickerKeepsTheDiscountItDeducted) {
    const deals::DealDraft d = saved(sale(1, 0, 2));
    invoices::BatchFilter f;
    f.start = QStringLiteral("2024-03-01");
    f.end = QStringLiteral("2024-03-31");
    f.discounts = true;
    std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
        invoices::BatchSelection(*dm).customers(f, "코드순"), "2024-03-31", "청구");
    invoices::BatchRun(*dm, InvoiceKind::Tax, BatchSide::Sales).run(r, false, {}, {}, nullptr);
    ASSERT_EQ(rows("select te_salesum from tex"), QStringList{"2800"});
    const int te = count("select te_no from tex");

    invoice::InvoiceOpenRequest open;
    open.frm = QStringLiteral("TaxManagement");
    open.click = QStringLiteral("grid");
    open.invoice_no = te;
    invoice::setRequest(open);
    auto form = std::make_unique<TTax_f>();
    QStringList listed;
    recorder.onModal = [&](QDialog* w) {
        auto* p = qobject_cast<Tmcfind_f*>(w);
        if (!p) return 0;
        p->btn_view->click();
        for (const invoices::DealPickRow& x : p->gridRows())
            listed << QStringLiteral("%1 %2").arg(x.product).arg(x.total);
        p->btn_texhand->click();
        return p->result();
    };
    form->btn_mcfind->click();
    EXPECT_EQ(listed, (QStringList{"볼펜 3000", "할인 -200"}));
    EXPECT_EQ(form->ced_handsum->value().value(), 2800);
    form->ac_ext->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted) << recorder.last().toStdString();
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"2800"});
    EXPECT_EQ(notOnOne(), 0);
    EXPECT_EQ(invoiced(), sales() - discounts());

    auto fresh = f10(d);
    listed.clear();
    fresh->btn_mcfind->click();
    EXPECT_TRUE(listed.isEmpty()) << listed.join(u',').toStdString();
}

// The same invoice edited through 거래 불러오기 with its 할인 unticked: the save asks first; told
// no, nothing is stored and the 할인 stays deducted; told yes, the invoice is stored without it,
// and the 과세 run, the customer's goods all invoiced, names the 할인 as waiting rather than
// issue it alone.
TEST_F(DiscountCoverTest, AnEditThatDropsTheDiscountItDeductedAsksFirst) {
    saved(sale(1, 0, 2));
    std::vector<invoices::BatchIssueRow> r =
        invoices::batchRows(invoices::BatchSelection(*dm).customers(monthWithDiscounts(), "코드순"),
                            "2024-03-31", "청구");
    invoices::BatchRun(*dm, InvoiceKind::Tax, BatchSide::Sales).run(r, false, {}, {}, nullptr);
    ASSERT_EQ(rows("select te_salesum from tex"), QStringList{"2800"});

    invoice::InvoiceOpenRequest open;
    open.frm = QStringLiteral("TaxManagement");
    open.click = QStringLiteral("grid");
    open.invoice_no = count("select te_no from tex");
    invoice::setRequest(open);
    auto form = std::make_unique<TTax_f>();
    recorder.onModal = [&](QDialog* w) {
        auto* p = qobject_cast<Tmcfind_f*>(w);
        if (!p) return 0;
        p->btn_view->click();
        ui::GridModel* m = p->cxGrid1->model();
        const QList<invoices::DealPickRow> listed = p->gridRows();
        for (int i = 0; i < listed.size(); ++i)
            if (listed[i].isDiscount())
                m->setData(m->indexOfRecord(i, 0), Qt::Unchecked, Qt::CheckStateRole);
        p->btn_texhand->click();
        return p->result();
    };
    form->btn_mcfind->click();
    ASSERT_EQ(form->ced_handsum->value().value(), 3000);

    recorder.messages.clear();
    recorder.answers = {ui::Answer::No};
    form->ac_ext->trigger();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(told().contains(QStringLiteral("이 세금계산서가 차감한 할인 1건이 빠집니다")))
        << told().toStdString();
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"2800"});
    EXPECT_EQ(notOnOne(), 0);

    recorder.answers = {ui::Answer::Yes};
    form->ac_ext->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted) << recorder.last().toStdString();
    EXPECT_EQ(rows("select te_salesum from tex"), QStringList{"3000"});

    std::vector<invoices::WaitingDiscount> waiting;
    EXPECT_TRUE(invoices::BatchSelection(*dm)
                    .customers(monthWithDiscounts(), "코드순", nullptr, &waiting)
                    .empty());
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].amount.value(), 200);
    EXPECT_EQ(invoiced(), sales());
}

using DiscountRunTest = BatchRunTest;

// 김인테리어's only deal invoiced by F10 (646,800), a 수금할인 20,000 the same month: neither the
// 과세 nor the 영세 run with 할인 포함 makes an invoice of the 할인 alone; both name it, with what
// to do, and it stays free.
TEST_F(DiscountRunTest, TheRunsNameAFreeDiscountOfACustomerWhoseGoodsAreInvoiced) {
    const int kim = customer("C1", "김인테리어");
    const int cs = deal(kim, "2024-03-04", "A", "O", {{QStringLiteral("책상"), 646800}});
    ASSERT_TRUE(formInvoice(InvoiceKind::Tax, {cs}, 588000).ok);
    const int hal = header(kim, "2024-03-18", "G", 20000);

    for (const BatchVat vat : {BatchVat::ZeroRated, BatchVat::Taxable}) {
        std::vector<invoices::WaitingDiscount> waiting;
        EXPECT_TRUE(invoices::BatchSelection(*dm)
                        .customers(filter(BatchSide::Sales, vat, true), "코드순", nullptr, &waiting)
                        .empty());
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0].header, hal);
        EXPECT_EQ(invoices::waitingDiscountsText(waiting),
                  "이 발급의 품목이 없어 빼지 않은 할인 1건:\n"
                  "  김인테리어  할인 20,000원  2024-03-18\n"
                  "수정세금계산서로 처리하거나 다음 발행 때 포함하십시오.");
    }
    EXPECT_EQ(rows("select sum(te_salesum) from tex"), QStringList{"646800"});
    EXPECT_EQ(rows("select count(*) from invoice_cover where ic_hal_no is not null"),
              QStringList{"0"});
}

}  // namespace
