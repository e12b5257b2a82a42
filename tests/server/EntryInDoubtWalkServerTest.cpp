// Every entry form with a save in doubt (its commit's reply lost while the program cannot attach
// again), walked the same way: closed, left for a new entry, changed and saved, emptied and
// saved. Whatever the form, the save in doubt is looked up first; what is stored is never stored
// twice, a change made in doubt is never dropped, and nothing is said to be stored that is not
// known to be. Through the relay of CommitRelay.h, between the program and a server of the
// test's own.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "RelayedDealTest.h"
#include "books/Expense.h"
#include "books/InventoryAdjustment.h"
#include "common/data/CommitOutcome.h"
#include "common/deal/BatchOpener.h"
#include "common/deal/DealContracts.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "common/window/ListRead.h"
#include "common/window/WindowRegistry.h"
#include "deals/BatchMoneyEntryForm.h"
#include "deals/Deal.h"
#include "deals/WindowList.h"
#include "estimates/Estimate.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "statements/DealImportFixture.h"
#include "statements/DealImportWindow.h"

namespace {

// The window behind the deal forms: it cannot read its rows again (the link is still down for
// lists), so what it says tells whether the form announced a save.
struct WalkUnreadableLedger : deal::DealOpener, deal::BatchOpener {
    int refreshed = 0;
    void WriteContentsToGrid() override {
        ++refreshed;
        listread::tell(QStringLiteral("거래 목록"), db::DbError(QStringLiteral("connection lost"),
                                                                db::DbError::Kind::ConnectionLost));
    }
    QString batchSettlementKind() const override { return QStringLiteral("E"); }
    QString batchDiscountKind() const override { return QStringLiteral("G"); }
};

class EntryInDoubtWalkServerTest : public RelayedDealTest {
  protected:
    void SetUp() override {
        RelayedDealTest::SetUp();
        if (HasFatalFailure()) return;
        deals::registerWindows();
        programState().op_frm = QStringLiteral("WalkLedger");
        deal::registerOpener(QStringLiteral("WalkLedger"), &ledger);
        deal::registerBatchOpener(QStringLiteral("WalkLedger"), &ledger);
        previousPrinter = invoices::setInvoicePrinter(&printer);
        exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0101', '식대', 0)"});
        meal = scalar(QStringLiteral("select ac_no from acount where ac_code = '0101'")).toInt();
        // Every question is answered Yes.
        recorder.answers.clear();
    }
    void TearDown() override {
        invoices::setInvoicePrinter(previousPrinter);
        deal::unregisterOpener(QStringLiteral("WalkLedger"), &ledger);
        deal::unregisterBatchOpener(QStringLiteral("WalkLedger"), &ledger);
        RelayedDealTest::TearDown();
    }

    // One entry form: opened (shown) with one entry typed, its 완료닫기 and 완료연속 (none
    // where the form has none: it then closes after a save), a change of the entry, the entry
    // emptied (none where an empty entry cannot be saved), and what the file holds of it: as
    // first typed, as changed, and when nothing is stored.
    struct EntryForm {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<bool(QDialog&)> save;
        std::function<bool(QDialog&)> saveAndNew;
        std::function<void(QDialog&)> change;
        std::function<void(QDialog&)> empty;
        QString state;  // SQL
        QString typed, changed, none;
        // The noun the form's "<noun>이/가 저장되었는지 알 수 없습니다." names; empty where the
        // form heads its message otherwise.
        QString word = QString();
    };

    std::vector<EntryForm> forms() {
        static auto type = [](ui::NumberBox* box, const QString& text) {
            box->setText(text);
            box->commitText();
        };
        return {
            {"거래 입력",
             [this] {
                 std::unique_ptr<TDeal_f> f = sale();
                 f->show();
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return static_cast<TDeal_f&>(d).ac_extExecute(); },
             [](QDialog& d) { return static_cast<TDeal_f&>(d).ac_continueExecute(); },
             [this](QDialog& d) { addLine(static_cast<TDeal_f&>(d), 4); },
             [](QDialog& d) {
                 auto& f = static_cast<TDeal_f&>(d);
                 f.ac_del_mae->click();
                 ASSERT_TRUE(f.deal.goods.empty());
             },
             QStringLiteral("select (select count(*) from maechul_sum) || '/' || "
                            "coalesce(cast(sum(ch_salesu) as integer), 0) from maechul"),
             "1/3", "1/7", "0/0"},
            {"견적서",
             [] {
                 estimates::EstimateEditRequest r;
                 auto f = std::make_unique<TEstimate_f>(r);
                 f->show();
                 f->edt_susin->setText(QStringLiteral("가나상사"));
                 f->ac_add->click();
                 f->cb_pummyung->setChecked(true);
                 f->edt_pummyung->setText(QStringLiteral("볼펜"));
                 type(f->ced_salesu, "2");
                 type(f->ced_saledan, "1000");
                 f->ac_sav->click();
                 EXPECT_EQ(f->doc.lines.size(), 1u);
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return static_cast<TEstimate_f&>(d).ac_extExecute(); },
             [](QDialog& d) { return static_cast<TEstimate_f&>(d).ac_continueExecute(); },
             [](QDialog& d) { static_cast<TEstimate_f&>(d).edt_susin->setText("다라물산"); },
             [](QDialog& d) {
                 auto& f = static_cast<TEstimate_f&>(d);
                 f.ac_del->click();
                 ASSERT_TRUE(f.doc.lines.empty());
             },
             QStringLiteral("select count(*) || '/' || coalesce(list(trim(es_susin)), '') || "
                            "'/' || (select count(*) from es_detail) from estimate"),
             "1/가나상사/1", "1/다라물산/1", "0//0", QStringLiteral("견적서")},
            {"입출금 작성",
             [this] {
                 auto f = std::make_unique<TExpense_f>();
                 books::EntryRequest r;
                 r.book = {b1, "B1", "현금", "현금"};
                 f->setRequest(r);
                 f->show();
                 f->applyAccountTitle({meal, "0101", "식대", 0});
                 f->ced_won->setValue(money::Won(1000));
                 f->ac_sav->click();
                 EXPECT_EQ(f->lines().size(), 1u);
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return static_cast<TExpense_f&>(d).complete(true); },
             [](QDialog& d) { return static_cast<TExpense_f&>(d).complete(false); },
             [](QDialog& d) {
                 auto& f = static_cast<TExpense_f&>(d);
                 f.lineClick(0);
                 f.ced_won->setValue(money::Won(9000));
                 f.ac_sav->click();
                 ASSERT_EQ(f.lines().at(0).won, money::Won(9000));
             },
             [](QDialog& d) {
                 auto& f = static_cast<TExpense_f&>(d);
                 f.lineClick(0);
                 f.ac_del->click();
                 ASSERT_TRUE(f.lines().empty());
             },
             QStringLiteral("select count(distinct su_skey) || '/' || "
                            "coalesce(cast(sum(su_won) as integer), 0) from sugum "
                            "where su_skey > 0"),
             "1/1000", "1/9000", "0/0", QStringLiteral("금전출납 내역")},
            {"재고 조정",
             [this] {
                 auto f = std::make_unique<TInventoryAdjustment_f>(nullptr);
                 f->show();
                 ui::GridData& g = f->prGrid1->data();
                 EXPECT_TRUE(g.editCell(adjusted(*f), f->cEdtsu, "5").accepted);
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return static_cast<TInventoryAdjustment_f&>(d).ac_extExecute(); },
             nullptr,
             [this](QDialog& d) {
                 auto& f = static_cast<TInventoryAdjustment_f&>(d);
                 EXPECT_TRUE(f.prGrid1->data().editCell(adjusted(f), f.cEdtsu, "9").accepted);
             },
             [this](QDialog& d) {
                 auto& f = static_cast<TInventoryAdjustment_f&>(d);
                 EXPECT_TRUE(f.prGrid1->data().editCell(adjusted(f), f.cChoice, "").accepted);
             },
             QStringLiteral("select count(*) || '/' || coalesce(cast(sum(pe_su) as integer), 0) "
                            "from product_edit"),
             "1/5", "1/9", "0/0", QStringLiteral("재고조정 내역")},
            {"일괄 수금",
             [] {
                 std::unique_ptr<QWidget> w(windows::find(deal::kPaymentForm)->create(nullptr));
                 std::unique_ptr<QDialog> f(qobject_cast<QDialog*>(w.release()));
                 f->show();
                 auto& b = static_cast<deals::BatchMoneyEntryForm&>(*f);
                 EXPECT_TRUE(b.grid->data().editCell(0, b.entry()->cSum, "4000").accepted);
                 return f;
             },
             [](QDialog& d) {
                 static_cast<deals::BatchMoneyEntryForm&>(d).ac_savecloseExecute();
                 return d.result() == QDialog::Accepted;
             },
             nullptr,
             [](QDialog& d) {
                 auto& b = static_cast<deals::BatchMoneyEntryForm&>(d);
                 EXPECT_TRUE(b.grid->data().editCell(0, b.entry()->cSum, "9000").accepted);
             },
             [](QDialog& d) {
                 static_cast<deals::BatchMoneyEntryForm&>(d).entry()->setTicked(0, false);
             },
             QStringLiteral("select count(*) || '/' || "
                            "coalesce(cast(sum(cs_salesum) as integer), 0) from maechul_sum"),
             "1/4000", "1/9000", "0/0", QStringLiteral("일괄 입력한 거래")},
            {"세금계산서",
             [this] {
                 invoice::InvoiceOpenRequest r;
                 r.frm = QStringLiteral("Deal");
                 r.date = QStringLiteral("2024-03-05");
                 r.goodsKind = QStringLiteral("A");
                 r.cu_no = c1;
                 r.customer.name = QStringLiteral("가나상사(주)");
                 invoice::setRequest(r);
                 auto f = std::make_unique<TTax_f>();
                 f->show();
                 f->edt_jaepum->setText(QStringLiteral("사무용품"));
                 f->ced_hap->setValue(money::Won(10000));
                 f->btn_ok->click();
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) {
                 static_cast<TTax_f&>(d).ac_ext->trigger();
                 return d.result() == QDialog::Accepted;
             },
             [](QDialog& d) {
                 auto& f = static_cast<TTax_f&>(d);
                 f.ac_continue->trigger();
                 // Continued: the lines are emptied for the next invoice.
                 return f.lines[0].product->text().isEmpty();
             },
             [](QDialog& d) { static_cast<TTax_f&>(d).edt_name->setText("다라물산"); }, nullptr,
             QStringLiteral("select count(*) || '/' || coalesce(list(trim(te_name)), '') from tex"),
             "1/가나상사(주)", "1/다라물산", "0/", QStringLiteral("세금계산서")},
        };
    }

    // The record of P1 in the stock adjustment.
    static int adjusted(TInventoryAdjustment_f& f) {
        const ui::GridData& g = f.prGrid1->data();
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, f.cCode) == u"P1") return r;
        return -1;
    }

    // The form's 완료 while the program cannot attach again: its save is not known.
    void saveInDoubt(const EntryForm& form, QDialog& d) {
        recorder.messages.clear();
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        EXPECT_FALSE(form.save(d));
        const QString said = told();
        EXPECT_TRUE(said.contains(QStringLiteral("알 수 없습니다"))) << said.toStdString();
        if (!form.word.isEmpty())
            EXPECT_TRUE(said.contains(data::notKnownLead(form.word))) << said.toStdString();
        EXPECT_TRUE(d.isVisible());
    }
    // Back to the fresh file the fixture made, for the next form or case.
    void clearFile() {
        exec({"delete from maechul_sum", "delete from estimate", "delete from sugum",
              "delete from product_edit", "delete from tex"});
        printer.requests.clear();
    }

    WalkUnreadableLedger ledger;
    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previousPrinter = nullptr;
    int meal = 0;
};

const QString kWalkDiscardQuestion = QStringLiteral("저장하지 않은 내용이 있습니다");
// What a window says when it announces a save ("거래를 저장했습니다." and the like).
const QString kWalkAnnounced = QStringLiteral("저장했습니다");

// Closed once the link is back: the save is found stored as the form shows it, so nothing is
// asked and the file holds it once. Closed while it is still not known: the clerk is told it may
// be stored and asked about the typing, and nothing announces it as stored.
TEST_F(EntryInDoubtWalkServerTest, ClosedInDoubtIsLookedUpFirst) {
    for (const EntryForm& form : forms()) {
        for (bool reachable : {true, false}) {
            SCOPED_TRACE(std::string(form.name) + (reachable ? " reachable" : " not known"));
            clearFile();
            std::unique_ptr<QDialog> d = form.open();
            saveInDoubt(form, *d);
            relay->refuseNewConnections(!reachable);
            d->reject();
            relay->refuseNewConnections(false);
            const QString said = told();
            EXPECT_FALSE(d->isVisible()) << said.toStdString();
            EXPECT_EQ(said.contains(kWalkDiscardQuestion), !reachable) << said.toStdString();
            EXPECT_EQ(said.contains(data::mayBeStoredAfterLostReply()), !reachable)
                << said.toStdString();
            if (!reachable) EXPECT_FALSE(said.contains(kWalkAnnounced)) << said.toStdString();
            EXPECT_EQ(scalar(form.state), form.typed);
            EXPECT_TRUE(printer.requests.isEmpty());
        }
    }
}

// A save whose commit never reached the server, looked up at once: not stored, and the form
// says so under its own noun ("금전출납 내역을 저장하지 못했습니다."), never a bare heading;
// its next 저장 stores it once.
TEST_F(EntryInDoubtWalkServerTest, ASaveNotStoredIsHeadedWithItsNoun) {
    int walked = 0;
    for (const EntryForm& form : forms()) {
        const QString name = QString::fromUtf8(form.name);
        if (name != u"입출금 작성" && name != u"재고 조정" && name != u"세금계산서") continue;
        SCOPED_TRACE(form.name);
        ++walked;
        clearFile();
        std::unique_ptr<QDialog> d = form.open();
        recorder.messages.clear();
        relay->cutNextCommit(Cut::BeforeCommit);
        EXPECT_FALSE(form.save(*d));
        const QString said = told();
        EXPECT_TRUE(
            said.contains(data::notStoredLead(form.word) + u'\n' + data::notSavedAfterLostReply()))
            << said.toStdString();
        EXPECT_EQ(scalar(form.state), form.none);
        EXPECT_TRUE(form.save(*d)) << told().toStdString();
        EXPECT_EQ(scalar(form.state), form.typed);
    }
    EXPECT_EQ(walked, 3);
}

// 완료연속 once the link is back: the save in doubt is found stored, the form goes on to a new
// entry, and the entry is in the file once.
TEST_F(EntryInDoubtWalkServerTest, ANewEntryAfterASaveInDoubtStoresNothingTwice) {
    for (const EntryForm& form : forms()) {
        if (!form.saveAndNew) continue;
        SCOPED_TRACE(form.name);
        clearFile();
        std::unique_ptr<QDialog> d = form.open();
        saveInDoubt(form, *d);
        relay->refuseNewConnections(false);
        EXPECT_TRUE(form.saveAndNew(*d)) << told().toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(scalar(form.state), form.typed);
        // The new entry is empty: closing it asks nothing and stores nothing more.
        recorder.messages.clear();
        d->reject();
        EXPECT_FALSE(told().contains(kWalkDiscardQuestion));
        EXPECT_EQ(scalar(form.state), form.typed);
    }
}

// Changed while in doubt, or emptied, then saved once the link is back: the earlier save is
// found stored, the form keeps the typing and says so, nothing is written or printed; the next
// save edits the stored entry. One entry in the file, as the clerk left it.
TEST_F(EntryInDoubtWalkServerTest, AChangeMadeInDoubtEditsTheStoredEntry) {
    for (const EntryForm& form : forms()) {
        for (bool emptied : {false, true}) {
            if (emptied && !form.empty) continue;
            SCOPED_TRACE(std::string(form.name) + (emptied ? " emptied" : " changed"));
            clearFile();
            std::unique_ptr<QDialog> d = form.open();
            saveInDoubt(form, *d);
            relay->refuseNewConnections(false);
            (emptied ? form.empty : form.change)(*d);

            EXPECT_FALSE(form.save(*d));
            const QString said = told();
            EXPECT_TRUE(said.contains(data::earlierSavedAfterLostReply())) << said.toStdString();
            EXPECT_FALSE(said.contains(data::savedAfterLostReply())) << said.toStdString();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(scalar(form.state), form.typed);
            EXPECT_TRUE(printer.requests.isEmpty());

            EXPECT_TRUE(form.save(*d)) << told().toStdString();
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(scalar(form.state), emptied ? form.none : form.changed);
        }
    }
}

// The tax invoice found stored as typed prints what is stored; changed in doubt, it prints only
// once the change is stored, and then the invoice as the file holds it, under its number.
TEST_F(EntryInDoubtWalkServerTest, ATaxInvoiceInDoubtPrintsOnlyWhatIsStored) {
    const EntryForm form = forms().back();
    ASSERT_STREQ(form.name, "세금계산서");
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "as typed");
        clearFile();
        std::unique_ptr<QDialog> d = form.open();
        saveInDoubt(form, *d);
        relay->refuseNewConnections(false);
        if (changed) {
            form.change(*d);
            EXPECT_FALSE(form.save(*d));
            EXPECT_TRUE(printer.requests.isEmpty());
        }
        EXPECT_TRUE(form.save(*d)) << told().toStdString();
        ASSERT_EQ(printer.requests.size(), 1);
        EXPECT_EQ(printer.requests[0].invoice.name,
                  changed ? QStringLiteral("다라물산") : QStringLiteral("가나상사(주)"));
        EXPECT_EQ(scalar(QStringLiteral("select trim(te_name) from tex")),
                  printer.requests[0].invoice.name);
        // Under the number it is stored with: the edit of the stored invoice printed its
        // 일련번호 boxes empty.
        EXPECT_EQ(scalar(QStringLiteral("select trim(te_bun1) || '-' || trim(te_bun2) from tex")),
                  printer.requests[0].invoice.bun1 + u'-' + printer.requests[0].invoice.bun2);
        EXPECT_FALSE(printer.requests[0].invoice.bun2.isEmpty());
    }
}

// The deal import window closed while its import is not known: looked up first; found stored,
// the clerk is told so and nothing is asked; still not known, he is told it may be stored and
// asked before the rows go. Never closed silently with the rows not known to be stored.
TEST_F(EntryInDoubtWalkServerTest, TheDealImportClosedInDoubtIsLookedUpFirst) {
    using namespace importtest;
    const QString sheet = home() + QStringLiteral("/goods.xlsx");
    writeXlsx(sheet,
              {goodsHeading(), goods(1.0, QStringLiteral("2024-03-05"), QStringLiteral("매출"),
                                     QStringLiteral("C1"), QStringLiteral("P1"),
                                     QStringLiteral("볼펜"), 2, 1000.0, 2000, 200, 2200)});
    statements::registerImportWindows();
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "not known");
        clearFile();
        Tsale_import_f w;
        w.show();
        w.AcCallExecute(sheet);
        recorder.messages.clear();
        relay->refuseNewConnections(true);
        relay->cutNextCommit(Cut::AfterCommitDone);
        w.AcImportExecute();
        QString said = told();
        EXPECT_TRUE(said.contains(QStringLiteral("알 수 없습니다"))) << said.toStdString();
        relay->refuseNewConnections(!reachable);
        w.reject();
        relay->refuseNewConnections(false);
        said = told();
        EXPECT_FALSE(w.isVisible()) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("저장되었습니다")), reachable) << said.toStdString();
        EXPECT_EQ(said.contains(data::mayBeStoredAfterLostReply()), !reachable)
            << said.toStdString();
        EXPECT_EQ(said.contains(kWalkDiscardQuestion), !reachable) << said.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from maechul_sum")), QStringLiteral("1"));
    }
}

}  // namespace
