// The ledgers' 거래명세서 and 세금계산서 menus driven offscreen on a real data file, with fake
// forms registered under the class names the entries open: the class and tags of each entry,
// the entry right, the exempt invoice's provider text, and the refresh that keeps the chosen
// header after an invoice form wrote its mark.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "LedgerFixture.h"
#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/deal/SelectionOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealManagement.h"
#include "deals/LedgerChoice.h"
#include "deals/PeriodManagement.h"
#include "platform/ui/GridView.h"

namespace {

// SetUp puts a fake in the place of each class named here. An entry that opens a class outside
// this list would not be noted in opened.
const char* const kClasses[] = {"TInvoiceSelect_f", "TBatchInvioce_f",   "TSetting_f",
                                "TTax_f",           "TTaxE_f",           "TSmileedi_f",
                                "TSmileediE_f",     "TBatchTax_f",       "TBatchTaxE_f",
                                "TBatchTaxPaper_f", "TBatchTaxEPaper_f", "Tsmileedi_setting_f"};

// Swaps the registered forms for plain dialogs that note what the ledger had set up at the moment
// of opening: the class, the three caller tags and the request handed over. A test can set onOpen
// to act as the form would while it is open.
class LedgerHandOverTest : public ledgertest::LedgerData {
  protected:
    void SetUp() override {
        LedgerData::SetUp();  // working date 2011-02-01
        for (const char* c : kClasses) fake(QString::fromLatin1(c));
        c1 = customer("C1", "가나상사");
        programState().permission_ins = QStringLiteral("Y");
        // The caller tags are program-wide: start each case from none.
        programState().frm.clear();
        programState().click.clear();
        programState().op_frm3.clear();
    }
    void TearDown() override {
        // The registry outlives the test, and the fakes hold a pointer to this fixture, so none
        // may stay behind. A class registered before gets its own registration again; one that was
        // not is taken out.
        for (const auto& [name, reg] : previous_)
            if (reg)
                windows::add(name, *reg);
            else
                windows::remove(name);
        programState().permission_ins = QStringLiteral("Y");
        LedgerData::TearDown();
    }
    // The earlier registration is copied before add takes its place, since find gives only a
    // pointer to it.
    void fake(const QString& className) {
        const windows::Registration* r = windows::find(className);
        previous_.push_back({className, r ? std::optional(*r) : std::nullopt});
        windows::add(className,
                     windows::Registration{
                         windows::Kind::Modal,
                         [this, className](QWidget* owner) -> QWidget* {
                             // Runs when the ledger opens the form, so the notes show the state as
                             // the form itself would find it.
                             opened << className;
                             // The three tags are joined by slashes: "PeriodManagement/button/" is
                             // frm, then click, then an empty op_frm3.
                             tags << programState().frm + '/' + programState().click + '/' +
                                         programState().op_frm3;
                             // Matches the four single invoice forms only. The batch classes begin
                             // with TBatch, and Tsmileedi_setting_f has a small s, which the
                             // case-sensitive comparison keeps out.
                             if (className.startsWith("TTax") || className.startsWith("TSmile"))
                                 invoiceRequest = invoice::takeRequest();
                             if (className == u"TInvoiceSelect_f")
                                 selectionRequest = statement::takeSelectionRequest();
                             // Comes after the requests are taken, so a test's onOpen can already
                             // read invoiceRequest.
                             if (onOpen) onOpen(className);
                             auto* d = new QDialog(owner);
                             d->setObjectName(className);
                             return d;
                         },
                         [] { return static_cast<QWidget*>(nullptr); }, [](QWidget*) {}});
    }
    void setting(const char* column, const QString& value) {
        settingsrow::update(dm, {{QString::fromLatin1(column), value}});
    }
    // A header with the customer's code and nick copied into it, two columns that header() does
    // not fill.
    int named(int cu, const QString& date, const QString& kind, double sum,
              const QString& maech = QString()) {
        const int no = header(cu, date, kind, sum, maech);
        exec({QStringLiteral("update maechul_sum set cs_cucode = (select cu_code from customer "
                             "where cu_no = cs_cu_no), cs_cunick = (select cu_nick from customer "
                             "where cu_no = cs_cu_no) where cs_no = %1")
                  .arg(no)});
        return no;
    }
    // An action that is not found fails the test here before it is used; the ASSERT leaves this
    // helper only, and the test goes on.
    static void trigger(QWidget& w, const char* action) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    int c1 = 0;
    QStringList opened, tags;
    // Each holds the last request taken and is not emptied between entries.
    invoice::InvoiceOpenRequest invoiceRequest;
    statement::SelectionOpenRequest selectionRequest;
    std::function<void(const QString&)> onOpen;

  private:
    // The registrations found before the fakes went in; nullopt marks a class that had none.
    std::vector<std::pair<QString, std::optional<windows::Registration>>> previous_;
};

// Each entry opens the class it names with its tags; both ledgers carry the same menus.
TEST_F(LedgerHandOverTest, EachEntryOpensItsFormWithItsTags) {
    // With the account filled in, the two SmileEDI entries open their invoice forms. With an empty
    // smile_id the ledger opens the account settings instead, as a later test shows.
    setting("ki_connected", "SmileEDI");
    setting("smile_id", "id");
    setting("smile_pw", "pw");
    // The sale and the collection share the group "m1", and only the sale has a goods line.
    const int sale = named(c1, "2011-02-01", "A", 3000, "m1");
    goodsLine(sale, c1, "사과", 2, 1000, "m1");
    const int coll = named(c1, "2011-02-01", "E", 1000, "m1");
    struct Case {
        const char* action;
        QString opened, tags;  // frm/click/op_frm3
    };
    // Two entries set click to "button", and the two settings entries are told apart by op_frm3
    // alone, as both open TSetting_f.
    const Case cases[] = {
        {"ac_myungse2", "TInvoiceSelect_f", "PeriodManagement/button/"},
        {"ac_myungse3", "TBatchInvioce_f", "//"},
        {"ac_myungsetting", "TSetting_f", "//myungsetting"},
        {"ac_taxsetting", "TSetting_f", "//taxsetting"},
        {"ac_tax", "TTax_f", "PeriodManagement//"},
        {"ac_bil", "TTaxE_f", "PeriodManagement/button/"},
        {"ac_tax_edi", "TSmileedi_f", "PeriodManagement//"},
        {"ac_bil_edi", "TSmileediE_f", "PeriodManagement//"},
        {"ac_batchtax", "TBatchTax_f", "//"},
        {"ac_batchEtax", "TBatchTaxE_f", "//"},
        {"ac_batchtaxpaper", "TBatchTaxPaper_f", "//"},
        {"ac_batchEtaxpaper", "TBatchTaxEPaper_f", "//"},
    };
    TPeriodManagement_f w;
    w.show();
    EXPECT_TRUE(w.btn_myung->isEnabled());
    EXPECT_TRUE(w.btn_tax->isEnabled());
    // The collection is chosen, not the sale, so the invoice entries have to find the goods header
    // through the group.
    w.ChooseHeader(w.ViGrid1->data().findRecord(w.viNo, coll));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        opened.clear();
        tags.clear();
        // The tags stay set after an entry, so without this the "button" of ac_myungse2 could show
        // up in the tags of the entries after it.
        programState().frm.clear();
        programState().click.clear();
        programState().op_frm3.clear();
        trigger(w, c.action);
        EXPECT_EQ(opened, QStringList{c.opened});
        EXPECT_EQ(tags, QStringList{c.tags});
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    }
    // The invoice gets the group's goods header with its lines and the header's customer; the
    // selection its customer and the chosen row.
    EXPECT_EQ(invoiceRequest.cs_no, sale);
    // This is the request of ac_bil_edi, the last single invoice entry in the table; the fakes of
    // the batch forms after it take none.
    EXPECT_EQ(invoiceRequest.cu_no, c1);
    EXPECT_EQ(invoiceRequest.goodsKind, "A");
    EXPECT_EQ(invoiceRequest.customer.nick, "가나상사");
    ASSERT_EQ(invoiceRequest.lines.size(), 1);
    EXPECT_EQ(invoiceRequest.lines[0].pummyung, "사과");
    EXPECT_EQ(selectionRequest.opener, "PeriodManagement");
    EXPECT_EQ(selectionRequest.cu_no, c1);
    ASSERT_TRUE(selectionRequest.chosen.has_value());
    EXPECT_EQ(selectionRequest.chosen->date, "2011-02-01");
    // The selection keeps the kind of the chosen collection, E, while the invoice above went to
    // the sale of the same group, A.
    EXPECT_EQ(selectionRequest.chosen->kind, u'E');

    // The customer ledger's title bar carries the same entries.
    TDealManagement_f d;
    // Only checks that the entries are there; none of them is triggered in this window.
    for (const Case& c : cases)
        EXPECT_NE(d.findChild<QAction*>(QString::fromLatin1(c.action)), nullptr) << c.action;
    EXPECT_NE(d.findChild<QAction*>("ac_myungse"), nullptr);
}

// Without the entry right every statement and invoice entry is refused in its box; the
// settings stay open to him.
TEST_F(LedgerHandOverTest, WithoutTheEntryRightTheEntriesAreRefused) {
    const int sale = named(c1, "2011-02-01", "A", 3000);
    goodsLine(sale, c1, "사과", 2, 1000);
    TPeriodManagement_f w;
    w.show();
    w.ChooseHeader(w.ViGrid1->data().findRecord(w.viNo, sale));
    // Taken away after the window is shown and the header chosen, so it is the press itself that
    // must check the right.
    programState().permission_ins = QStringLiteral("N");
    struct Case {
        const char* action;
        ui::MessageKind box;
    };
    // The text is the same for all of them, but the first two entries show it in an error box and
    // the others in an information box.
    const Case cases[] = {
        {"ac_myungse", ui::MessageKind::Error},
        {"ac_myungse2", ui::MessageKind::Error},
        {"ac_myungse3", ui::MessageKind::Information},
        {"ac_tax", ui::MessageKind::Information},
        {"ac_bil", ui::MessageKind::Information},
        {"ac_tax_edi", ui::MessageKind::Information},
        {"ac_bil_edi", ui::MessageKind::Information},
        {"ac_batchtax", ui::MessageKind::Information},
        {"ac_batchEtax", ui::MessageKind::Information},
        {"ac_batchtaxpaper", ui::MessageKind::Information},
        {"ac_batchEtaxpaper", ui::MessageKind::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        recorder.messages.clear();
        opened.clear();
        trigger(w, c.action);
        EXPECT_TRUE(opened.isEmpty());
        // Exactly one box, and an ASSERT because the next lines read the first message.
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, c.box);
        EXPECT_EQ(recorder.messages[0].text, "입력 권한이 없습니다.");
    }
    // The header was written with "N"; a refused statement must not mark it as issued.
    EXPECT_EQ(scalar(QStringLiteral("select cs_myung from maechul_sum where cs_no = %1").arg(sale)),
              "N");
    recorder.messages.clear();
    // The right is still "N" here. The last round left opened empty, so the list can hold nothing
    // but the settings form.
    trigger(w, "ac_myungsetting");
    EXPECT_EQ(opened, QStringList{"TSetting_f"});
}

// The period ledger's 전자계산서 without the SmileEDI account offers its settings with the
// exempt invoice's text.
TEST_F(LedgerHandOverTest, ThePeriodLedgersExemptInvoiceGivesTheExemptText) {
    setting("ki_connected", "SmileEDI");
    // Only the id is empty while the password is set, so one empty part of the account is enough
    // for the ledger to ask for the settings.
    setting("smile_id", "");
    setting("smile_pw", "pw");
    const int sale = named(c1, "2011-02-01", "A", 3000);
    TPeriodManagement_f w;
    w.show();
    w.ChooseHeader(w.ViGrid1->data().findRecord(w.viNo, sale));
    trigger(w, "ac_bil_edi");
    EXPECT_EQ(opened, QStringList{"Tsmileedi_setting_f"});
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::InformationYes);
    EXPECT_EQ(recorder.messages[0].text, provider::exemptTexts().smileMissing);
    // The comparison above takes its text from the same source as the ledger, so the opening words
    // are checked on their own, with 전자계산서 in them.
    EXPECT_TRUE(recorder.messages[0].text.startsWith("SmileEDI를 이용한 전자계산서 발급을"));
}

// An invoice form that marks its header while another user enters an earlier deal: the ledger
// is re-read, the same header stays chosen at its new row and shows the mark.
TEST_F(LedgerHandOverTest, AfterAnInvoiceTheLedgerIsReadAgainOnTheSameHeader) {
    const int sale = named(c1, "2011-02-01", "A", 3000);
    goodsLine(sale, c1, "사과", 2, 1000);
    TPeriodManagement_f w;
    // The period starts on 1 January so that the deal of 15 January, entered later in the test,
    // falls inside it. Until then the sale is the only row, at 0.
    w.period->setPeriod(QDate(2011, 1, 1), QDate(2011, 2, 1));
    w.btn_view->click();
    w.ChooseHeader(w.ViGrid1->data().findRecord(w.viNo, sale));
    ASSERT_EQ(w.vi_SelLine, 0);
    // Does what happens while the form is open: a deal with an earlier date comes in, which moves
    // the sale from row 0 to row 1, and the sale gets its mark.
    onOpen = [&](const QString& cls) {
        if (cls != u"TTax_f") return;
        named(c1, "2011-01-15", "A", 500);
        exec({QStringLiteral("update maechul_sum set cs_tax = 'Y' where cs_no = %1")
                  .arg(invoiceRequest.cs_no)});
    };
    trigger(w, "ac_tax");
    EXPECT_EQ(opened, QStringList{"TTax_f"});
    EXPECT_EQ(w.SelectNO, sale);
    // The number stays and the row changes. The ledger's own line and the grid's focus must both
    // follow, or the next action would work on the new deal of 15 January.
    EXPECT_EQ(w.vi_SelLine, 1);
    EXPECT_EQ(w.ViGrid1->currentRecord(), 1);
    // The stored 'Y' shows as 발행, which the grid can know only by reading the header again.
    EXPECT_EQ(w.ViGrid1->data().text(1, w.viTax), "발행");
}

}  // namespace

namespace {

// The customer ledger: the chosen invoices need a customer; the request takes the customer
// panel's block as shown (an edit not yet saved included) and the chosen header's goods lines.
TEST_F(LedgerHandOverTest, TheCustomerLedgersInvoiceTakesThePanelAndTheChosenHeader) {
    const int sale = named(c1, "2011-02-01", "A", 3000);
    goodsLine(sale, c1, "사과", 2, 1000);
    TDealManagement_f w;
    w.show();
    // Pressed before a customer is chosen: one message and no form.
    trigger(w, "ac_tax");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(recorder.last(), "거래처를 선택한 후 작업을 진행하시오.");

    ledgertest::chooseCustomer(w, QStringLiteral("C1"));
    ASSERT_EQ(w.cu_no, c1);
    w.ChooseHeader(w.MaeGrid1->data().findRecord(w.maeNo, sale));
    // Typed after the choosing and not saved, so the customer's row still has the old name and the
    // longer one can come from the panel only.
    w.edt_name->setText("가나상사 본점");
    recorder.messages.clear();
    trigger(w, "ac_bil");
    EXPECT_EQ(opened, QStringList{"TTaxE_f"});
    EXPECT_EQ(tags, QStringList{"DealManagement/button/"});
    EXPECT_EQ(invoiceRequest.cu_no, c1);
    EXPECT_EQ(invoiceRequest.customer.name, "가나상사 본점");
    EXPECT_EQ(invoiceRequest.cs_no, sale);
    ASSERT_EQ(invoiceRequest.lines.size(), 1);
    EXPECT_EQ(invoiceRequest.lines[0].pummyung, "사과");
    // Two at 1000 from the goods line, not the header's 3000, so the request shows which of the
    // two it took.
    EXPECT_EQ(invoiceRequest.lines[0].sum, 2000);
}

}  // namespace
