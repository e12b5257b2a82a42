// Two clerks on a served file as the shop's account: one fills the tax form from a deal (F10) or
// through 거래 불러오기, the other corrects the deal in the deal form's store before the first
// saves. The first clerk's save stores nothing and says so; the 과세 run then issues the corrected
// deal once: no goods on two invoices of a kind, no invoice tied to nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "DealOnOwnServer.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealStore.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "invoices/WindowList.h"
#include "invoices/mcfind.h"
#include "platform/ui/NumberBox.h"

namespace {

const QString kChanged = QStringLiteral("거래가 고쳐지거나 삭제되었습니다. 다시 불러오십시오.");

class ShownCoverServerTest : public DealOnOwnServer {
  protected:
    void SetUp() override {
        DealOnOwnServer::SetUp();
        if (HasFatalFailure()) return;
        invoices::registerWindows();
        previous_ = invoices::setInvoicePrinter(&printer);
        ASSERT_NO_THROW(other.connectMain(ownServer->location(dataFile(), portToConnect())));
        ASSERT_EQ(other.Sale_Database1->userName, shopaccount::kUser);
    }
    void TearDown() override {
        other.disconnectAll();
        invoices::setInvoicePrinter(previous_);
        windows::remove(invoice::kTaxForm);
        programState().frm.clear();
        DealOnOwnServer::TearDown();
    }
    // The second clerk corrects the deal: 볼펜 four, its lines written anew.
    void correctedByTheOther(int cs) {
        std::optional<deals::DealDraft> d = deals::DealStore(&other).load(cs);
        ASSERT_TRUE(d.has_value());
        d->goods[0] = line(p1, QStringLiteral("볼펜"), 4, 1000, 3636, 364);
        d->ContentEditCheck = true;
        const deals::SaveResult r = deals::DealStore(&other).save(*d);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }
    // The second clerk's 과세 run of the month.
    void runByTheOther() {
        invoices::BatchFilter f;
        f.start = QStringLiteral("2024-03-01");
        f.end = QStringLiteral("2024-03-31");
        std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
            invoices::BatchSelection(other).customers(f, QString()), "2024-03-31", "청구");
        invoices::BatchRun(other, invoices::InvoiceKind::Tax, invoices::BatchSide::Sales)
            .run(r, false, {}, {}, nullptr);
    }
    // The tax form as F10 opens it, with the deal's lines as the deal form shows them.
    std::unique_ptr<TTax_f> taxForm(int cs, const deals::DealDraft& shown = {}) {
        invoice::InvoiceOpenRequest r;
        for (const deals::GoodsLine& g : shown.goods) r.lines << deals::invoiceLineOf(g);
        r.frm = QStringLiteral("Deal");
        r.click = QStringLiteral("button");
        r.date = QStringLiteral("2024-03-05");
        r.goodsKind = QStringLiteral("A");
        r.cs_no = cs;
        r.cu_no = c1;
        r.customer.name = QStringLiteral("가나상사(주)");
        invoice::setRequest(r);
        return std::make_unique<TTax_f>();
    }
    // What the file holds at the end, read afresh.
    QString held(const QString& sql) {
        dm->List_Transaction1->commit();
        dm->List_Transaction1->startTransaction();
        return testsupport::allRows(dm->Sale_Database1, sql).join(u',');
    }
    void expectEachLineOnOneInvoice() {
        EXPECT_EQ(held("select te_salesum from tex"), "4000");
        EXPECT_EQ(held("select count(*) from maechul m where (select count(*) from invoice_cover "
                       "c where c.ic_ch_no = m.ch_no) <> 1"),
                  "0");
        EXPECT_EQ(held("select count(*) from tex t where not exists (select 1 from invoice_cover "
                       "c where c.ic_te_no = t.te_no)"),
                  "0");
    }

    Tdbmdl_f other;
    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
};

TEST_F(ShownCoverServerTest, TheF10FormOfADealCorrectedMeanwhileStoresNothing) {
    deals::DealDraft d = sale(1, 0, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    auto form = taxForm(d.MaSelectNO, d);
    ASSERT_EQ(form->ced_handsum->value().value(), 3000);
    ASSERT_NO_FATAL_FAILURE(correctedByTheOther(d.MaSelectNO));
    recorder.messages.clear();
    form->ac_ext->trigger();
    EXPECT_TRUE(recorder.last().contains(kChanged)) << recorder.last().toStdString();
    EXPECT_EQ(held("select count(*) from tex"), "0");
    runByTheOther();
    expectEachLineOnOneInvoice();
}

TEST_F(ShownCoverServerTest, LinesCarriedByThePickerAndCorrectedMeanwhileAreStoredNowhere) {
    deals::DealDraft d = sale(1, 0, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    auto form = taxForm(0);
    form->edt_name->setText(QStringLiteral("가나상사(주)"));
    recorder.onModal = [&](QDialog* w) {
        auto* p = qobject_cast<Tmcfind_f*>(w);
        if (!p) return 0;
        p->btn_view->click();
        p->btn_texhand->click();
        return p->result();
    };
    form->btn_mcfind->click();
    ASSERT_EQ(form->ced_handsum->value().value(), 3000);
    ASSERT_NO_FATAL_FAILURE(correctedByTheOther(d.MaSelectNO));
    recorder.messages.clear();
    form->ac_ext->trigger();
    EXPECT_TRUE(recorder.last().contains(kChanged)) << recorder.last().toStdString();
    EXPECT_EQ(held("select count(*) from tex"), "0");
    runByTheOther();
    expectEachLineOnOneInvoice();
}

}  // namespace
