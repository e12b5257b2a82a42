// What the user does in an electronic invoice form between opening and issuing, driven through
// its controls: the searches and the deal-line picker reach the form under its tags, the kind
// locks the form until 선택, a new date renumbers and re-months the lines, Enter opens the
// searches or tells what is missing, the VAT mode is kept, and the service pages open.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealFixture.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/WindowList.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/NumberBox.h"

namespace {

using einvoice::TElectronicInvoice_f;

// A stand-in window registered under a class name, named after it.
void fake(const QString& name) {
    // The factory captures the name by value because it runs later, when the caller's temporary
    // string is gone.
    windows::add(name,
                 windows::Registration{windows::Kind::Modal,
                                       [name](QWidget* owner) -> QWidget* {
                                           auto* d = new QDialog(owner);
                                           // The object name is what the fixture's modal hook
                                           // writes down, so a test can tell which window was
                                           // asked for.
                                           d->setObjectName(name);
                                           return d;
                                       },
                                       []() -> QWidget* { return nullptr; }, [](QWidget*) {}});
}

class FormControlsTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        einvoice::registerWindows();
        einvoice::setSmileEdi(&smile);
        einvoice::setHiworksBill(&hiworks);
        for (const char* n :
             {"TCustomerFind_f", "TProductFind_f", "Tmcfind_f", "Thiworks_setting_f"})
            fake(QString::fromLatin1(n));
        // Writes down each modal window as its object name, a colon and the tag in
        // programState().frm at that moment, for example "TCustomerFind_f:Smileedi0". The dialog
        // is then rejected, so a search never brings a result by itself; tests apply picks through
        // the lookup targets.
        recorder.onModal = [this](QDialog* d) {
            searches << d->objectName() + u':' + programState().frm;
            d->reject();
            return 0;
        };
        // Returning true reports the page as opened while no browser starts. The opener that was
        // in place is kept for TearDown to put back.
        previousOpener_ = os::setUrlOpener([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        // The last numbers used in two months: a form dated March 2024 offers 0005 and one dated
        // April 0011. The renumbering test rests on both rows.
        exec({"insert into serial_count (sc_bun1, sc_bun2) values ('2403', '0004')",
              "insert into serial_count (sc_bun1, sc_bun2) values ('2404', '0010')"});
    }
    void TearDown() override {
        einvoice::setSmileEdi(nullptr);
        einvoice::setHiworksBill(nullptr);
        os::setUrlOpener(previousOpener_);
        // The registry is shared by the whole program, so both the real forms and the fakes are
        // taken out again by name.
        for (const char* n : {"TSmileedi_f", "TSmileediE_f", "THiworks_f", "THiworksE_f",
                              "Tsmileedi_setting_f", "Thiworks_setting_f", "Thiwork_ok_f",
                              "TCustomerFind_f", "TProductFind_f", "Tmcfind_f"})
            windows::remove(QString::fromLatin1(n));
        DealTest::TearDown();
    }
    // Opens a form with a request that carries no deal lines, so its rows start empty. The date is
    // set explicitly to the day the fixture's clock shows, and the tests count on its "05" and
    // "2403".
    template <class F>
    std::unique_ptr<F> open() {
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("main");
        invoice::setRequest(r);
        auto f = std::make_unique<F>();
        f->dte_date->setDate(QDate(2024, 3, 5));
        return f;
    }
    einvoice::SmileEdiStandIn smile;
    einvoice::HiworksStandIn hiworks;
    QStringList searches, urls;
    os::UrlOpener previousOpener_;
};

// Each form is the target of the searches and of the picker under its own tags, only while open.
TEST_F(FormControlsTest, SearchesAndThePickerReachEachFormUnderItsTags) {
    // The tags are compared exactly as written, including the small h of "hiworks3".
    const struct {
        const char* customer;
        const char* product;
        const char* picker;
        // A factory rather than a form, so that each form is built only when its turn comes and
        // only one is open at a time.
        std::function<std::unique_ptr<TElectronicInvoice_f>()> make;
    } cases[] = {
        {"Smileedi0", "Smileedi3", "Smileedi", [this] { return open<TSmileedi_f>(); }},
        {"SmileediE0", "SmileediE3", "SmileediE", [this] { return open<TSmileediE_f>(); }},
        {"Hiworks0", "hiworks3", "Hiworks", [this] { return open<THiworks_f>(); }},
        {"HiworksE0", "HiworksE3", "HiworksE", [this] { return open<THiworksE_f>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picker);
        {
            auto f = c.make();
            // The list collects over the whole test, so it is emptied for each form before the
            // three openings are compared.
            searches.clear();
            QTest::keyClick(f->ced_Rconame, Qt::Key_Return);
            // Enter in the third row makes that row the one a product goes to. The pick applied
            // further down names no row, yet has to land in lines[2].
            f->lines[2].product->setFocus();
            QTest::keyClick(f->lines[2].product, Qt::Key_Return);
            f->btn_mcfind->click();
            EXPECT_EQ(searches, (QStringList{QStringLiteral("TCustomerFind_f:") + c.customer,
                                             QStringLiteral("TProductFind_f:") + c.product,
                                             QStringLiteral("Tmcfind_f:") + c.picker}));
            CustomerTarget* ct = customerlookup::target(QString::fromLatin1(c.customer));
            ProductTarget* pt = productlookup::target(QString::fromLatin1(c.product));
            invoices::InvoiceLineTarget* lt =
                invoices::invoicelinelookup::target(QString::fromLatin1(c.picker));
            // The form itself is the target here. It has several base classes, so its address is
            // converted to the matching base before the pointers are compared.
            ASSERT_EQ(ct, static_cast<CustomerTarget*>(f.get()));
            ASSERT_NE(pt, nullptr);
            ASSERT_EQ(lt, static_cast<invoices::InvoiceLineTarget*>(f.get()));

            // The pick holds only a name and a price; the day comes from the form's date and the
            // quantity becomes 1.
            ProductPick p;
            p.pr_pummyung = QStringLiteral("연필");
            p.price = money::Decimal3::fromDouble(300);
            pt->applyProduct(p);
            EXPECT_EQ(f->lines[2].product->text(), QStringLiteral("연필"));
            EXPECT_EQ(f->lines[2].day->text(), "05");
            EXPECT_EQ(f->lines[2].su->text(), "1");

            invoices::InvoiceLinePick pick;
            invoices::TakenLine t;
            t.wol = "03";
            t.il = "07";
            t.product = QStringLiteral("공책 외2");
            t.supply = money::Won(3000);
            t.vat = money::Won(300);
            pick.lines << t;
            pick.supply = money::Won(3000);
            pick.vat = money::Won(300);
            pick.total = money::Won(3300);
            // The cover tells which deals and deal lines the invoice stands for. The numbers 12,
            // 11 are out of order on purpose of the check: the form has to keep them as they were
            // handed over.
            pick.cover.headers = {4, 9};
            pick.cover.lines = {12, 11};
            lt->applyInvoiceLines(pick);
            EXPECT_EQ(f->lines[0].product->text(), QStringLiteral("공책 외2"));
            // Picked lines replace the rows instead of adding to them, so the product put in the
            // third row just before is gone.
            EXPECT_EQ(f->lines[2].product->text(), "");
            EXPECT_EQ(f->ced_handgum->text(), "3,000");
            EXPECT_EQ(f->cover.headers, (QList<int>{4, 9}));
            EXPECT_EQ(f->cover.lines, (QList<int>{12, 11}));
        }
        // The form was destroyed at the end of the inner block, and its tags must go with it, or a
        // later search would reach a dead form.
        EXPECT_EQ(customerlookup::target(QString::fromLatin1(c.customer)), nullptr);
        EXPECT_EQ(invoices::invoicelinelookup::target(QString::fromLatin1(c.picker)), nullptr);
    }
}

// The deal lines an opener hands over go into the rows by se_bring: each in its row, or one row
// of the first product "외" the count of the others with the totals.
TEST_F(FormControlsTest, DealLinesFillTheRowsByTheLineMode) {
    // Line i has a supply of 1000 x i. Four lines fit the four rows under "LIST"; a fifth does
    // not, so all fold into one row with 1000 + 2000 + 3000 + 4000 + 5000 = 15,000. Under "..외"
    // two lines already fold, to 3,000, and a single line gets no count behind its name.
    const struct {
        const char* bring;
        int lines;
        QStringList products;
        QString firstSupply;
    } cases[] = {
        {"LIST", 4, {"P1", "P2", "P3", "P4"}, "1,000"},
        {"LIST", 5, {"P1 외4", "", "", ""}, "15,000"},
        {"..외", 2, {"P1 외1", "", "", ""}, "3,000"},
        {"..외", 1, {"P1", "", "", ""}, "1,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The mode has to be stored before the form is constructed, since the rows are filled by
        // the time the constructor returns.
        settingsrow::update(dm, {{"se_bring", QString::fromUtf8(c.bring)}});
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("Deal");
        r.date = QStringLiteral("2024-03-05");
        r.goodsKind = QStringLiteral("D");
        r.cs_no = 3;
        for (int i = 1; i <= c.lines; ++i) {
            invoice::InvoiceLine l;
            l.prvat = QStringLiteral("I");
            l.pummyung = QStringLiteral("P%1").arg(i);
            l.su = i;
            l.gum = 1000 * i;
            l.vat = 100 * i;
            l.sum = 1100 * i;
            r.lines << l;
        }
        invoice::setRequest(r);
        TSmileedi_f f;
        QStringList products;
        for (const auto& l : f.lines) products << l.product->text();
        EXPECT_EQ(products, c.products);
        EXPECT_EQ(f.lines[0].won->text(), c.firstSupply);
        EXPECT_EQ(f.lines[0].day->text(), "05");
        // A request from the deal form with goods kind "D" opens as 매출, and the box is locked so
        // that the side cannot be changed by hand.
        EXPECT_EQ(f.cmb_gubun->currentText(), QStringLiteral("매출"));
        EXPECT_FALSE(f.cmb_gubun->isEnabled());
        EXPECT_FALSE(f.cmb_gubun->isEditable());
        // The deal number given as cs_no becomes the one header the invoice covers.
        EXPECT_EQ(f.cover.headers, QList<int>{3});
    }
}

TEST_F(FormControlsTest, TheKindLocksTheFormUntilChosenAndADateRenumbers) {
    auto f = open<TSmileedi_f>();
    // One more than the 0004 stored for 2403.
    EXPECT_EQ(f->edt_bun2->text(), "0005");
    f->ced_Rconame->setText(QStringLiteral("가나"));
    f->lines[0].day->setText("03");
    f->lines[2].day->setText("15");
    f->rdo_kind_b->click();
    EXPECT_FALSE(f->ced_Rconame->isEnabled());
    EXPECT_FALSE(f->lines[0].su->isEnabled());
    EXPECT_FALSE(f->rdo_kind_a->isEnabled());
    // The form is never shown in this test, so isVisible would be false for every control;
    // isHidden tells whether this one was hidden explicitly.
    EXPECT_TRUE(f->cmb_tax_inout->isHidden());
    EXPECT_TRUE(f->btn_send->isEnabled());
    // Choosing the kind unlocks the form and also empties what was typed before. The tax fields
    // and the total stay locked for this kind, while the month can be edited.
    f->btn_kind_choice->click();
    EXPECT_TRUE(f->ced_Rconame->isEnabled());
    EXPECT_EQ(f->ced_Rconame->text(), "");
    EXPECT_FALSE(f->lines[0].tax->isEnabled());
    EXPECT_TRUE(f->lines[0].month->isEnabled());
    EXPECT_FALSE(f->ced_handgum->isEnabled());

    // 일자 통합 changes only the days that are filled; a new month re-reads the number.
    f->lines[0].day->setText("03");
    // The days are typed again because the choice of the kind started the form afresh. The second
    // row is left empty for the check on 일자 통합.
    f->lines[2].day->setText("15");
    f->dte_date->setDate(QDate(2024, 4, 20));
    EXPECT_EQ(f->edt_bun1->text(), "2404");
    EXPECT_EQ(f->edt_bun2->text(), "0011");
    EXPECT_EQ(f->lines[3].month->text(), "04");
    EXPECT_EQ(f->lines[0].day->text(), "03");
    f->btn_all->click();
    EXPECT_EQ(f->lines[0].day->text(), "20");
    EXPECT_EQ(f->lines[1].day->text(), "");
    EXPECT_EQ(f->lines[2].day->text(), "20");
}

// Enter moves on in the order of entry: the counterparty, the remark, the date, the lines.
TEST_F(FormControlsTest, EnterFollowsTheOrderOfEntry) {
    auto f = open<THiworks_f>();
    f->show();
    // The pairs are separate steps, each starting from its own setFocus, not one walk through the
    // form. They take in the places where the order leaves a group, such as the last row's remark
    // going on to the payment amounts.
    const struct {
        QWidget* from;
        QWidget* to;
    } steps[] = {{f->edt_Rconumber, f->edt_Rsconumber},   {f->edt_Remail2, f->memo_bigo},
                 {f->memo_bigo, f->dte_date->lineEdit()}, {f->lines[0].day, f->lines[0].product},
                 {f->lines[0].bigo, f->lines[1].day},     {f->lines[3].bigo, f->edt_Money}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from->objectName().toStdString());
        s.from->setFocus();
        QTest::keyClick(s.from, Qt::Key_Return);
        // The form's own focusWidget is asked because it does not depend on the window being the
        // active one on the desktop.
        EXPECT_EQ(f->focusWidget(), s.to);
    }
    f->hide();
}

TEST_F(FormControlsTest, EnterTellsWhatIsMissingAndTheVatModeIsKept) {
    auto f = open<THiworks_f>();
    f->show();
    f->lines[0].tax->setFocus();
    f->lines[0].tax->clear();
    QTest::keyClick(f->lines[0].tax, Qt::Key_Return);
    EXPECT_EQ(recorder.last(), "공급가액이나 세액이 입력되지 않았습니다.");
    // The focus stays on the empty field, so the user can type the amount at once.
    EXPECT_EQ(f->focusWidget(), f->lines[0].tax);
    f->cmb_tax_inout->setCurrentIndex(0);
    // Qt sends activated only when a user picks an entry; setCurrentIndex alone does not, so the
    // signal the form listens to is sent by hand.
    emit f->cmb_tax_inout->activated(0);
    EXPECT_EQ(settingOrEmpty("se_calc"), QStringLiteral("세액포함"));
    f->hide();

    auto e = open<TSmileediE_f>();
    e->show();
    e->lines[1].won->setFocus();
    e->lines[1].won->clear();
    QTest::keyClick(e->lines[1].won, Qt::Key_Return);
    // This form asks for the supply amount alone, where the one above names supply or tax.
    EXPECT_EQ(recorder.last(), "공급가액이 입력되지 않았습니다.");
    e->hide();
}

TEST_F(FormControlsTest, HelpAndManagementPagesOpenThroughTheServices) {
    programState().e_channel = "CH";
    programState().e_compnum = "1112233333";
    auto s = open<TSmileediE_f>();
    s->btn_help->click();
    s->btn_urlOpen->click();
    // Two buttons were clicked but the agent was called once: the help button goes to the URL
    // opener instead.
    ASSERT_EQ(smile.functions(), QStringList{"SmEdiSiteOpen"});
    EXPECT_EQ(smile.calls[0].args.first(), "CH");
    EXPECT_EQ(smile.calls[0].args.last(), "DTI_S_SEARCH");
    auto h = open<THiworks_f>();
    h->btn_help->click();
    h->btn_urlOpen->click();  // settings incomplete: the settings form is offered instead
    EXPECT_TRUE(hiworks.calls.isEmpty());
    // The same open form is clicked again after the settings are stored, so it has to read them at
    // the click and not keep what it found on opening.
    settingsrow::update(dm, {{"hiworks_domain", "d"}, {"hiworks_id", "u"}, {"hiworks_no", "k"}});
    h->btn_urlOpen->click();
    EXPECT_EQ(hiworks.functions(), QStringList{"HiworksBillAPI_WebSearch"});
    // Both addresses come from the help buttons, first the SmileEDI form's and then the Hiworks
    // form's.
    EXPECT_EQ(urls, (QStringList{"https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02070400",
                                 "https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02070300"}));
    // Only the first click, made without settings, offered the settings form; the second went
    // straight to the service.
    ASSERT_EQ(searches.size(), 1);
    EXPECT_TRUE(searches[0].startsWith(QStringLiteral("Thiworks_setting_f:")));
}

}  // namespace
