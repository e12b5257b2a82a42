// A new sale typed in the deal form that the ledger opened, handed to the real invoice forms
// before it was ever saved (종이세금계산서, 종이계산서, the electronic issue): each hand-over saves
// the deal and the invoice marks it, yet the form goes on holding the deal as saved. Its own 저장
// then saves that deal again without a refusal, and the ledger shows the one sale when the form
// returns, however it was closed: the clerk never has a reason to enter the sale twice.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealManagement.h"
#include "deals/LedgerChoice.h"
#include "deals/WindowList.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/WindowList.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/TaxForm.h"
#include "invoices/WindowList.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

class SaleHandOverTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        TProgramState& st = programState();
        st.nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        st.permission_ins = st.permission_edit = QStringLiteral("Y");
        st.e_channel = "CH";
        st.e_compnum = "1112233333";
        st.e_userid = "smileid";
        st.e_passwd = "pw";
        deals::registerWindows();
        invoices::registerWindows();
        einvoice::registerWindows();
        previousPrinter_ = invoices::setInvoicePrinter(&printer);
        einvoice::setSmileEdi(&smile);
        einvoice::ElectronicIssue::defaultPause() = [](int) {};
        smile.replies = {{"SmSetUserInfo", true},
                         {"SmInitTax", true},
                         {"SmSendTax", true},
                         {"SmTaxState", QByteArray("S")},
                         {"SmGetOkCount", 1}};
        settingsrow::update(dm, {{"my_saup", "111-22-33333"},
                                 {"my_name", QStringLiteral("쿼르반상사")},
                                 {"my_daepyo", QStringLiteral("김대표")},
                                 {"ki_connected", "SmileEDI"},
                                 {"smile_id", "smileid"},
                                 {"smile_pw", "pw"}});
        exec({QStringLiteral("update customer set cu_saupcode = '1234567890' where cu_no = %1")
                  .arg(c1)});
    }
    void TearDown() override {
        einvoice::setSmileEdi(nullptr);
        invoices::setInvoicePrinter(previousPrinter_);
        for (const QString& n :
             {deal::kDealForm, invoice::kTaxForm, invoice::kExemptForm, invoice::kSmileTaxForm,
              invoice::kSmileExemptForm, invoice::kHiworksTaxForm, invoice::kHiworksExemptForm})
            windows::remove(n);
        DealTest::TearDown();
    }

    // Each invoice form that opens completes its invoice and closes.
    static int completeInvoice(QDialog* d) {
        if (auto* paper = qobject_cast<invoices::TTaxBase_f*>(d)) {
            paper->ac_ext->trigger();
            return paper->result();
        }
        if (auto* e = qobject_cast<einvoice::TElectronicInvoice_f*>(d)) {
            e->btn_send->click();
            e->btn_ext->click();
            return e->result();
        }
        d->reject();
        return int(QDialog::Rejected);
    }

    // The sales the ledger shows for C1.
    static int salesShown(TDealManagement_f& w) {
        const ui::GridData& g = w.MaeGrid1->data();
        int n = 0;
        for (int r = 0; r < g.recordCount(); ++r) n += g.text(r, w.maeGubun) == u"매출";
        return n;
    }

    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previousPrinter_ = nullptr;
    einvoice::SmileEdiStandIn smile;
};

TEST_F(SaleHandOverTest, ASaleIssuedBeforeItWasSavedIsSavedOnceAndShownOnce) {
    struct Case {
        const char* name;
        std::function<void(TDeal_f&)> handOver;
        bool closeWithSave;  // 완료닫기; else 취소닫기
    };
    const auto all = [](TDeal_f& f) {
        f.ac_tax->trigger();
        f.ac_bil->trigger();
        f.ac_tax_edi->trigger();
    };
    const Case cases[] = {
        {"종이세금계산서, then 저장", [](TDeal_f& f) { f.ac_tax->trigger(); }, true},
        {"종이계산서, then 저장", [](TDeal_f& f) { f.ac_bil->trigger(); }, true},
        {"전자세금계산서, then 저장", [](TDeal_f& f) { f.ac_tax_edi->trigger(); }, true},
        {"all three, then 저장", all, true},
        {"all three, then 취소닫기", all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from maechul_sum", "delete from tex", "delete from bil",
              "delete from serial_count"});
        recorder.messages.clear();
        TDealManagement_f w;
        w.show();
        ledgertest::chooseCustomer(w, QStringLiteral("C1"));
        ASSERT_EQ(w.cu_no, c1);
        ASSERT_EQ(salesShown(w), 0);

        bool formSeen = false, savedAgain = false;
        recorder.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TDeal_f*>(d);
            if (!f) return completeInvoice(d);
            formSeen = true;
            // A new sale of a taxed line and an exempt one, never saved before the hand-over.
            f->edt_pummyung->setText(QStringLiteral("볼펜"));
            f->ced_salesu->setText(QStringLiteral("2"));
            f->ced_salesu->commitText();
            f->ced_saledan->setText(QStringLiteral("1100"));
            f->ced_saledan->commitText();
            f->ac_sav_mae->click();
            f->edt_pummyung->setText(QStringLiteral("쌀"));
            f->cmb_tax->setCurrentIndex(2);  // 면세
            f->ced_salesu->setText(QStringLiteral("1"));
            f->ced_salesu->commitText();
            f->ced_saledan->setText(QStringLiteral("5000"));
            f->ced_saledan->commitText();
            f->ac_sav_mae->click();
            EXPECT_EQ(f->deal.InputState, "ins");

            c.handOver(*f);
            EXPECT_EQ(f->deal.InputState, "edt");
            EXPECT_TRUE(f->chb_tax->isChecked());
            EXPECT_FALSE(f->unsaved());
            if (c.closeWithSave) {
                // The memo changed after the hand-over goes in with the deal's own save.
                f->edt_maememo->setText(QStringLiteral("다시 저장"));
                savedAgain = f->ac_extExecute();
            } else {
                f->ac_closeExecute();
            }
            return f->result();
        };
        w.NewDeal(0);  // 매출
        ASSERT_TRUE(formSeen);
        for (const auto& m : recorder.messages)
            EXPECT_FALSE(m.text.contains(QStringLiteral("다른 사용자가"))) << m.text.toStdString();
        EXPECT_EQ(savedAgain, c.closeWithSave);
        EXPECT_EQ(count("select count(*) from maechul_sum where cs_gbcode_first = 'A'"), 1);
        EXPECT_EQ(count("select count(*) from maechul"), 2);
        EXPECT_EQ(scalar("select cs_tax from maechul_sum").trimmed(), "Y");
        EXPECT_EQ(scalar("select coalesce(cs_memo, '') from maechul_sum").trimmed(),
                  c.closeWithSave ? QStringLiteral("다시 저장") : QString());
        // The ledger shows the one sale at once, without 조회.
        EXPECT_EQ(salesShown(w), 1);
    }
    EXPECT_EQ(count("select count(*) from tex"), 1);
    EXPECT_EQ(count("select count(*) from bil"), 1);
    EXPECT_EQ(smile.calls.size() > 0, true);
}

}  // namespace
