// The deal form's hand-over actions driven through its actions on a real data file: the header a
// statement prints, the statement form and mode the settings choose, the invoice forms opened by
// their class names (fakes registered here) with their request, the provider branch, and what
// happens when the save or the opened form fails.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/deal/StatementPrinter.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "platform/print/PrintOut.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "statements/myungse.h"

namespace {

struct RecordingPrinter : statement::StatementPrinter {
    QList<statement::StatementRequest> requests;
    statement::StatementResult print(const statement::StatementRequest& r, QWidget*) override {
        requests << r;
        return {};
    }
};

class DealHandOverTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().op_frm = QStringLiteral("DealManagement");
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        previous_ = statement::printer();
        statement::setPrinter(&printer);
        print::setPrinterSink([this](const print::PrintedDocument& d) { printed << d.formName; });
        recorder.onModal = [this](QDialog* d) {
            modals << d->objectName();
            d->reject();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        statement::setPrinter(previous_);
        print::setPrinterSink({});
        for (const QString& n : registered_) windows::remove(n);
        DealTest::TearDown();
    }

    // A saved deal opened for editing from the header `which` picks.
    std::unique_ptr<TDeal_f> openSaved(deals::DealDraft d, int deals::DealDraft::*which,
                                       const QString& kind) {
        EXPECT_TRUE(deals::DealStore(dm).save(d).ok);
        deal::setRequest(dealtest::request("grid", kind, c1, d.*which));
        auto f = std::make_unique<TDeal_f>();
        EXPECT_TRUE(f->opened());
        return f;
    }

    // A fake window registered under a real class name: records that it was made and the tags
    // it was made with, then runs `made`.
    void fake(const QString& className, std::function<void()> made = {}) {
        registered_ << className;
        windows::add(
            className,
            windows::Registration{windows::Kind::Modal,
                                  [this, className, made](QWidget* owner) -> QWidget* {
                                      opened << className;
                                      frmSeen << programState().frm;
                                      if (made) made();
                                      auto* d = new QDialog(owner);
                                      d->setObjectName(className);
                                      return d;
                                  },
                                  [] { return static_cast<QWidget*>(nullptr); }, [](QWidget*) {}});
    }

    void setting(const char* column, const QString& value) {
        settingsrow::update(dm, {{QString::fromLatin1(column), value}});
    }

    RecordingPrinter printer;
    QStringList printed, modals, opened, frmSeen;

  private:
    statement::StatementPrinter* previous_ = nullptr;
    QStringList registered_;
};

// The goods header, else the settlement header, else the discount header.
TEST_F(DealHandOverTest, TheStatementPrintsTheFirstSavedPartOfTheDeal) {
    struct Case {
        const char* what;
        int goods, settlements, discounts;
        QString kind;
        int deals::DealDraft::*opened;
        int deals::DealDraft::*printed;
    };
    using D = deals::DealDraft;
    const Case cases[] = {
        {"goods, collection and discount", 2, 1, 1, "A", &D::HaSelectNO, &D::MaSelectNO},
        {"a collection and a discount", 0, 1, 1, "G", &D::HaSelectNO, &D::SuSelectNO},
        {"a discount alone", 0, 0, 1, "G", &D::HaSelectNO, &D::HaSelectNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer.requests.clear();
        auto f = openSaved(sale(c.goods, c.settlements, c.discounts), c.opened, c.kind);
        f->ac_myungse->trigger();
        ASSERT_EQ(printer.requests.size(), 1);
        const statement::StatementRequest& r = printer.requests[0];
        EXPECT_EQ(r.header, f->deal.*c.printed);
        EXPECT_EQ(f->SelectNO, r.header);
        EXPECT_EQ(r.caller, "Deal");
        ASSERT_TRUE(r.customer.has_value());
        EXPECT_EQ(r.customer->name, f->edt_name->text());
        EXPECT_TRUE(f->chb_myung->isChecked());
        // The statement mark belongs to the goods header.
        if (c.goods > 0)
            EXPECT_EQ(scalar("select cs_myung from maechul_sum where cs_no = " +
                             QString::number(f->deal.MaSelectNO))
                          .trimmed(),
                      "Y");
        // The form goes on with the saved deal: nothing unsaved, a later save edits it.
        EXPECT_EQ(f->deal.InputState, "edt");
        EXPECT_FALSE(f->unsaved());
    }
}

// op_frm2 and the form by ga_preview and ga_myunggubun, with the real statement forms.
TEST_F(DealHandOverTest, TheSettingsChooseTheStatementFormAndWhetherItIsPreviewed) {
    statements::StatementOutput output(dm);
    statement::setPrinter(&output);
    struct Case {
        QString preview, form;
        QString opFrm2;
        QStringList previewed, printedForms;
    };
    const Case cases[] = {
        {"미리보기", "1", "Deal_Preview", {"Tmyungse5_f"}, {}},
        {"미리보기", "2", "Deal_Preview", {"Tmyungse2_f"}, {}},
        {"바로인쇄", "1", "Deal_Print", {}, {"Tmyungse5_f"}},
        {"바로인쇄", "2", "Deal_Print", {}, {"Tmyungse2_f"}},
        {"", "1", "Deal_Preview", {"Tmyungse5_f"}, {}},
        {"미리보기", "", "Deal_Preview", {}, {}},
        {"바로인쇄", "3", "Deal_Print", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.preview + " / " + c.form).toStdString());
        setting("ga_preview", c.preview);
        setting("ga_myunggubun", c.form);
        modals.clear();
        printed.clear();
        programState().op_frm2.clear();
        auto f = openSaved(sale(1, 0, 0), &deals::DealDraft::MaSelectNO, "A");
        f->ac_myungse->trigger();
        EXPECT_EQ(programState().op_frm2, c.opFrm2);
        EXPECT_EQ(modals, c.previewed);
        EXPECT_EQ(printed, c.printedForms);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    }
}

TEST_F(DealHandOverTest, NothingIsHandedOverWhenTheSaveFailed) {
    fake(invoice::kTaxForm);
    auto f = openSaved(sale(2, 0, 0), &deals::DealDraft::MaSelectNO, "A");
    // Another user deletes the deal meanwhile: the save refuses.
    exec({"delete from maechul_sum"});
    for (QAction* a : {f->ac_myungse, f->ac_tax, f->ac_tax_edi}) {
        SCOPED_TRACE(a->objectName().toStdString());
        recorder.messages.clear();
        a->trigger();
        EXPECT_TRUE(recorder.last().contains(deals::DealStore::staleMessage()))
            << recorder.last().toStdString();
        EXPECT_TRUE(printer.requests.isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(f->deal.goods.size(), 2u);  // the form keeps its data
    }
    EXPECT_FALSE(f->chb_myung->isChecked());
}

// A new deal with nothing in it saves no header: the SelectNO the form was opened with (the
// estimate of a sale from an estimate) must not print an unrelated statement.
TEST_F(DealHandOverTest, NoStatementWhenNoHeaderWasSaved) {
    deal::setRequest(dealtest::request("button", "A", c1, 4242));
    TDeal_f f;
    ASSERT_TRUE(f.opened());
    f.ac_myungse->trigger();
    EXPECT_TRUE(printer.requests.isEmpty());
    EXPECT_EQ(count("select count(*) from maechul_sum"), 0);
}

// The invoice form gets the saved deal; chb_tax then shows what the database holds.
TEST_F(DealHandOverTest, PaperInvoicesGetTheRequestAndTheTaxMarkIsReadBack) {
    struct Case {
        QAction* TDeal_f::*action;
        QString className;
        QString mark;  // what the fake invoice form writes
    };
    const Case cases[] = {
        {&TDeal_f::ac_tax, invoice::kTaxForm, "Y"},
        {&TDeal_f::ac_bil, invoice::kExemptForm, "Y"},
        {&TDeal_f::ac_tax, invoice::kTaxForm, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.className + " " + c.mark).toStdString());
        invoice::InvoiceOpenRequest got;
        fake(c.className, [&] {
            got = invoice::takeRequest();
            exec({QStringLiteral("update maechul_sum set cs_tax = '%1' where cs_no = %2")
                      .arg(c.mark)
                      .arg(got.cs_no)});
        });
        deals::DealDraft d = sale(2, 1, 0);
        d.tax = c.mark == u"N";  // a mark the form showed before is replaced by the database's
        auto f = openSaved(d, &deals::DealDraft::MaSelectNO, "A");
        f->edt_name->setText(QStringLiteral("가나상사(주)"));
        programState().click.clear();
        (f.get()->*c.action)->trigger();
        EXPECT_EQ(f->chb_tax->isChecked(), c.mark == u"Y");
        EXPECT_EQ(got.frm, "Deal");
        EXPECT_EQ(got.click, "button");
        EXPECT_EQ(got.date, "2024-03-05");
        EXPECT_EQ(got.side, invoice::Side::Sales);
        EXPECT_EQ(got.goodsKind, "A");
        EXPECT_EQ(got.cs_no, f->deal.MaSelectNO);
        EXPECT_NE(got.cs_no, 0);
        EXPECT_EQ(got.cu_no, c1);
        EXPECT_EQ(got.customer.name, "가나상사(주)");
        ASSERT_EQ(got.lines.size(), 2);
        EXPECT_EQ(got.lines[0].pummyung, "볼펜");
        EXPECT_EQ(got.lines[0].sum, 3000);
        EXPECT_FALSE(f->unsaved());
    }
}

TEST_F(DealHandOverTest, AFailingOrMissingInvoiceFormLeavesTheDealSavedAndTheFormOpen) {
    fake(invoice::kTaxForm, [] { throw std::runtime_error("broken form"); });
    auto f = openSaved(sale(1, 0, 0), &deals::DealDraft::MaSelectNO, "A");
    f->ac_tax->trigger();
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.last(), "데이터 저장이나 세금계산서 출력을 완료하지 못했습니다.");
    EXPECT_EQ(count("select count(*) from maechul_sum"), 1);
    EXPECT_EQ(f->result(), 0);

    f->ac_bil->trigger();  // no exempt invoice form registered yet
    EXPECT_EQ(recorder.last(), "[종이계산서] 창은 아직 사용할 수 없습니다.");
    EXPECT_EQ(count("select count(*) from maechul_sum"), 1);
}

// The provider of the settings decides which form opens; without sign-in values, or without a
// provider, a Yes-only box leads to the settings form, and the deal is saved all the same.
TEST_F(DealHandOverTest, ElectronicInvoicesFollowTheProviderBranch) {
    for (const char* n : {"TSmileedi_f", "TSmileediE_f", "THiworks_f", "THiworksE_f",
                          "Tsmileedi_setting_f", "Thiworks_setting_f", "TSetting_f"})
        fake(QString::fromLatin1(n));
    struct Case {
        const char* what;
        QString provider, smileId, smilePw, hiworksNo;
        bool exempt;
        QString opened, message;
    };
    const QString smileTax = QStringLiteral(
        "SmileEDI를 이용한 전자세금계산서 발급을 선택하였으나, SmileEDI연동 정보가 설정 되어 "
        "있지 않습니다.\n\nSmileEDI연동 정보 입력창으로 이동합니다.");
    const QString smileExempt = QStringLiteral(
        "SmileEDI를 이용한 전자계산서 발급을 선택하였으나, SmileEDI연동 정보가 설정 되어 있지 "
        "않습니다.\n\nSmileEDI연동 정보 입력창으로 이동합니다.");
    const QString hiworksExempt = QStringLiteral(
        "Hiworks를 이용한 전자계산서 발급을 선택하였으나, Hiworks연동 정보가 설정 되어 있지 "
        "않습니다.\n\nHiworks연동 정보 입력창으로 이동합니다.");
    const QString none = QStringLiteral(
        "전자세금계산서 연계 사업자가 선택되어 있지 않습니다.\n\n전자세금계산서 연계 사업자 "
        "선택 창으로 이동합니다.");
    const Case cases[] = {
        {"SmileEDI signed in", "SmileEDI", "id", "pw", "", false, "TSmileedi_f", ""},
        {"SmileEDI exempt", "SmileEDI", "id", "pw", "", true, "TSmileediE_f", ""},
        {"SmileEDI without password", "SmileEDI", "id", "", "", false, "Tsmileedi_setting_f",
         smileTax},
        {"SmileEDI exempt without id", "SmileEDI", "", "pw", "", true, "Tsmileedi_setting_f",
         smileExempt},
        {"Hiworks complete", "Hiworks", "", "", "7", false, "THiworks_f", ""},
        {"Hiworks exempt without link key", "Hiworks", "", "", "", true, "Thiworks_setting_f",
         hiworksExempt},
        {"no provider", "", "", "", "", false, "TSetting_f", none},
        {"an unknown provider", "Bill36524", "", "", "", true, "TSetting_f", none},
    };
    setting("hiworks_domain", "example.com");
    setting("hiworks_id", "me");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setting("ki_connected", c.provider);
        setting("smile_id", c.smileId);
        setting("smile_pw", c.smilePw);
        setting("hiworks_no", c.hiworksNo);
        opened.clear();
        frmSeen.clear();
        recorder.messages.clear();
        programState().op_frm3.clear();
        programState().frm.clear();
        deal::setRequest(dealtest::request("button", "A", c1));
        TDeal_f f;
        // A deal entered in the form: one line of the first product.
        f.edt_pummyung->setText(QStringLiteral("볼펜"));
        f.ced_salesu->setText("2");
        f.ced_salesu->commitText();
        f.ced_saledan->setText("1000");
        f.ced_saledan->commitText();
        f.ac_sav_mae->click();
        (c.exempt ? f.ac_bil_edi : f.ac_tax_edi)->trigger();
        EXPECT_EQ(opened, QStringList{c.opened});
        EXPECT_EQ(recorder.last(), c.message);
        if (!c.message.isEmpty())
            EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::InformationYes);
        if (c.opened.startsWith(u'T') && !c.opened.contains(QStringLiteral("setting")) &&
            c.opened != u"TSetting_f")
            EXPECT_EQ(frmSeen, QStringList{"Deal"});
        EXPECT_EQ(programState().op_frm3, c.opened == u"TSetting_f" ? "edi" : "");
        EXPECT_NE(f.deal.MaSelectNO, 0);
        EXPECT_EQ(count("select count(*) from maechul_sum where cs_no = " +
                        QString::number(f.deal.MaSelectNO)),
                  1);
        exec({"delete from maechul_sum"});
    }
}

// The buttons that stood disabled now hand the deal over; the tax button's drop-down holds the
// four invoice actions with their keys.
TEST_F(DealHandOverTest, TheStatementAndTaxButtonsHandTheDealOver) {
    fake(invoice::kTaxForm);
    auto f = openSaved(sale(1, 0, 0), &deals::DealDraft::MaSelectNO, "A");
    ASSERT_TRUE(f->btn_myungse->isEnabled());
    ASSERT_TRUE(f->btn_tax->isEnabled());
    f->btn_myungse->click();
    EXPECT_EQ(printer.requests.size(), 1);
    f->btn_tax->click();
    EXPECT_EQ(opened, QStringList{invoice::kTaxForm});
    QStringList menu;
    for (QAction* a : f->tax_menu->actions()) menu << a->text() + u' ' + a->shortcut().toString();
    EXPECT_EQ(menu, (QStringList{"종이세금계산서 F10", "종이계산서 F11", "전자세금계산서 ",
                                 "전자계산서 "}));
    EXPECT_EQ(f->ac_myungse->shortcut().toString(), "F9");
}

}  // namespace
