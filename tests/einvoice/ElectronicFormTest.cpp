// The four electronic invoice forms driven through their controls on a real data file: the
// hand-over from the deal form's electronic commands with the real forms through each service's
// stand-in, the openings from the ledgers and the menu, the line amounts, the number buttons, the
// counterparty kinds, the deals an invoice covers, and what a hurried clerk does (Esc with work
// typed, a second click on 발급).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealManagement.h"
#include "deals/DealStore.h"
#include "deals/LedgerChoice.h"
#include "deals/PeriodManagement.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/ServiceSettings.h"
#include "einvoice/WindowList.h"
#include "invoices/InvoiceNumbering.h"
#include "lookups/CustomerFind.h"
#include "lookups/WindowList.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "shell/main/main.h"

namespace {

using einvoice::TElectronicInvoice_f;

// Builds the invoice forms in process against the database behind dm, with two scripted objects
// answering for the outside services and logging the calls they get. A form takes its opening data
// from a request, so the request is set before the form is constructed. Dialogs run modally reach
// recorder.onModal, where a test reads and works the form while the click that opened it is still
// waiting; messages land in recorder.messages and questions are answered from recorder.answers.
// Results are then checked in the controls, the logged calls and the tables. The number counter,
// logs and messages outlive a single form, so table-driven tests clear the ones they compare.
class ElectronicFormTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        // The base fixture goes first: the settings and the customer update below already write
        // through dm and use c1.
        DealTest::SetUp();
        // A fixed program date makes the month part of the invoice number predictable: 5 March
        // 2024 gives 2403, so the first number of an empty counter reads 2403-0001.
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        TProgramState& st = programState();
        st.e_channel = "CH";
        st.e_compnum = "1112233333";
        st.e_userid = "smileid";
        st.e_passwd = "pw";
        st.Hiworks_Partner_no = "P1";
        einvoice::registerWindows();
        // The services are handed over as addresses of members of this fixture, so TearDown has to
        // withdraw them before the fixture is destroyed.
        einvoice::setSmileEdi(&smile);
        einvoice::setHiworksBill(&hiworks);
        // The pause an issue would make between its steps becomes an empty function, so that
        // sending takes no waiting time in the tests.
        einvoice::ElectronicIssue::defaultPause() = [](int) {};
        // The opener records the address and reports success, so no browser starts. It captures
        // this fixture, which is why the earlier opener is kept and put back in TearDown.
        previousOpener_ = os::setUrlOpener([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        // Replies are looked up by function name. This set lets a SmileEDI issue run through to
        // the end; a test that calls smile.clear() still issues successfully afterwards, so
        // clearing concerns the log and not these replies.
        smile.replies = {{"SmSetUserInfo", true},
                         {"SmInitTax", true},
                         {"SmSendTax", true},
                         {"SmTaxState", QByteArray("S")},
                         {"SmGetOkCount", 1}};
        hiworks.replies["HiworksBillAPI_LaunchOutV2"] = QByteArray("0000");
        // The supplier's own data, read back by the forms: my_saup is what lab_Sconumber is
        // expected to show. The choice of service, ki_connected, is not set here, so a test
        // opening a form through a deal window sets it itself.
        settingsrow::update(dm, {{"my_saup", "111-22-33333"},
                                 {"my_name", QStringLiteral("쿼르반상사")},
                                 {"my_daepyo", QStringLiteral("김대표")},
                                 {"my_add1", QStringLiteral("서울 중구")},
                                 {"my_add2", QStringLiteral("1층")},
                                 {"se_youngsu", QStringLiteral("청구")},
                                 {"se_calc", QStringLiteral("세액별도")},
                                 {"se_bring", "LIST"},
                                 {"smile_id", "smileid"},
                                 {"smile_pw", "pw"},
                                 {"hiworks_domain", "example.com"},
                                 {"hiworks_id", "me"},
                                 {"hiworks_no", "KEY"}});
        // The number is stored as bare digits and shown with dashes: 1234567890 becomes
        // 123-45-67890 in the form.
        exec({QStringLiteral("update customer set cu_saupcode = '1234567890', cu_email = "
                             "'c@x.kr', cu_cudamdang = '최과장', cu_cadd1 = '부산', cu_cadd2 = "
                             "'2층' where cu_no = %1")
                  .arg(c1)});
    }
    void TearDown() override {
        // A null pointer puts the program's own service object back in use and drops the address
        // of the member that is about to go.
        einvoice::setSmileEdi(nullptr);
        einvoice::setHiworksBill(nullptr);
        os::setUrlOpener(previousOpener_);
        // The window registry outlives the fixture, so the names entered by registerWindows are
        // taken out one by one.
        for (const char* n : {"TSmileedi_f", "TSmileediE_f", "THiworks_f", "THiworksE_f",
                              "Tsmileedi_setting_f", "Thiworks_setting_f", "Thiwork_ok_f"})
            windows::remove(QString::fromLatin1(n));
        DealTest::TearDown();
    }
    void setting(const char* column, const QString& value) {
        settingsrow::update(dm, {{QString::fromLatin1(column), value}});
    }
    // A deal saved and opened in the deal form.
    std::unique_ptr<TDeal_f> openSaved(deals::DealDraft d) {
        // The number assigned by the save travels to the deal form in the request, which must be
        // in place before the constructor runs.
        const deals::SaveResult r = deals::DealStore(dm).save(d);
        EXPECT_TRUE(r.ok);
        deal::setRequest(dealtest::request("grid", "A", c1, r.MaSelectNO));
        return std::make_unique<TDeal_f>();
    }
    // A csNo of 0 stands for no chosen deal: the customer number is then 0 and the date empty. The
    // customer texts and the four lines are filled in regardless, so a test can tell whether a
    // form disregards the lines of a request without a deal.
    invoice::InvoiceOpenRequest request(const QString& frm, const QString& kind, int csNo) {
        invoice::InvoiceOpenRequest r;
        r.frm = frm;
        r.goodsKind = kind;
        r.cs_no = csNo;
        r.cu_no = csNo ? c1 : 0;
        r.date = csNo ? QStringLiteral("2024-03-05") : QString();
        // The name differs on purpose from the one in the customer table, 가나상사(주), so the text in
        // the form tells which of the two sources it used.
        r.customer.name = QStringLiteral("가나상사(패널)");
        r.customer.saupcode = QStringLiteral("123-45-67890");
        // One line for each VAT kind, named after it. A form that takes just its own kind shows a
        // single product, such as 품목O, and leaves the other lines blank.
        for (const char* vat : {"O", "N", "Z", "E"}) {
            invoice::InvoiceLine l;
            l.prvat = QString::fromLatin1(vat);
            l.pummyung = QStringLiteral("품목") + l.prvat;
            l.su = 2;
            l.dan = 500;
            l.gum = 1000;
            // Taxable kind O gets 2 x 500 = 1000 with tax 100 and sum 1100; the other three kinds
            // have tax 0 and sum 1000.
            l.vat = l.prvat == u"O" ? 100 : 0;
            l.sum = l.gum + l.vat;
            r.lines << l;
        }
        return r;
    }
    // Flattens a result into one string for comparison, with columns separated by a bar and rows
    // by a semicolon, as in 2403|0001.
    QString rows(const QString& sql) {
        return testsupport::allRows(dm->Sale_Database1, sql).join(u';');
    }
    // Setting the text alone is not enough for a number box; commitText makes it take the text as
    // its value, as when a typed entry is finished.
    static void type(ui::NumberBox* b, const QString& t) {
        b->setText(t);
        b->commitText();
    }

    einvoice::SmileEdiStandIn smile;
    einvoice::HiworksStandIn hiworks;
    QStringList urls;
    os::UrlOpener previousOpener_;
};

// The deal form's 전자세금계산서 / 전자계산서 open the provider's real form for the saved deal;
// 발급 sends it through the service, the counter takes the number, the deal is marked and the
// deal form shows the mark once the form is closed.
TEST_F(ElectronicFormTest, TheDealFormIssuesThroughEachServicesForm) {
    // Each row pairs a provider and a deal kind with the form class that must open. The exempt
    // rows expect an empty total because those forms have no total box.
    const struct {
        const char* provider;
        bool exempt;
        const char* cls;
        const char* vat;
        QString supply, total;
    } cases[] = {
        {"SmileEDI", false, "TSmileedi_f", "O", "2,000", "2,200"},
        {"SmileEDI", true, "TSmileediE_f", "N", "2,000", ""},
        {"Hiworks", false, "THiworks_f", "O", "2,000", "2,200"},
        {"Hiworks", true, "THiworksE_f", "N", "2,000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        // With the counter emptied each pass expects 0001 again, and with the logs cleared the
        // call positions used below count from this pass's own first call.
        exec({"delete from serial_count"});
        smile.clear();
        hiworks.clear();
        // This setting decides which service's form the deal form opens, so it is written before
        // the deal form is built.
        setting("ki_connected", QString::fromLatin1(c.provider));
        // The line added here is 2 x 1000 = 2000 with tax 200, hence 2,000 and 2,200 in the table;
        // the exempt variant carries tax 0.
        deals::DealDraft d = sale(0, 0, 0);
        d.goods.push_back(line(p1, QStringLiteral("볼펜"), 2, 1000, 2000, c.exempt ? 0 : 200,
                               QString::fromLatin1(c.vat)));
        auto f = openSaved(d);
        const int csNo = f->deal.MaSelectNO;
        QStringList seen, modals;
        // Called for each modal dialog, also one opened from inside another. Names are noted on
        // entry, so the outer form comes before the dialog its send button brings up.
        recorder.onModal = [&](QDialog* dlg) {
            modals << dlg->metaObject()->className();
            auto* form = qobject_cast<TElectronicInvoice_f*>(dlg);
            // Any dialog other than an invoice form is dismissed at once, otherwise the send in
            // progress would wait for it. For Hiworks this is Thiwork_ok_f.
            if (!form) {
                dlg->reject();
                return int(QDialog::Rejected);
            }
            // The contents are gathered before the click on send, because a successful issue
            // empties the form. The fourth entry is 0 since the sale or purchase choice is locked
            // when a deal is handed over.
            seen << form->dte_date->text() << form->edt_bun1->text() + u'-' + form->edt_bun2->text()
                 << form->cmb_gubun->currentText() << QString::number(form->cmb_gubun->isEnabled())
                 << form->ced_Rconame->text() << form->edt_Rconumber->text()
                 << form->lines[0].product->text() << form->ced_handgum->text()
                 << (form->ced_handsum ? form->ced_handsum->text() : QString())
                 << form->lab_Sconumber->text() << QString::number(form->rdo_c->isChecked());
            // The covered deal numbers decide which deals are marked as invoiced; here it has to
            // be exactly the one just saved.
            EXPECT_EQ(form->cover.headers, QList<int>{csNo});
            EXPECT_EQ(form->cu_no, c1);
            form->btn_send->click();
            // Ready for the next invoice: next number, no counterparty, no lines, no deals.
            EXPECT_EQ(form->edt_bun2->text(), "0002");
            EXPECT_EQ(form->ced_Rconame->text(), "");
            EXPECT_EQ(form->lines[0].product->text(), "");
            EXPECT_TRUE(form->cover.headers.isEmpty());
            form->btn_ext->click();
            return form->result();
        };
        (c.exempt ? f->ac_bil_edi : f->ac_tax_edi)->trigger();
        EXPECT_EQ(seen,
                  (QStringList{"2024-03-05", "2403-0001", "매출", "0", "가나상사(주)",
                               "123-45-67890", "볼펜", c.supply, c.total, "111-22-33333", "1"}));
        const bool hw = QByteArray(c.provider) == "Hiworks";
        EXPECT_EQ(modals, (hw ? QStringList{c.cls, "Thiwork_ok_f"} : QStringList{c.cls}));
        // The cast gives both branches the common base type, so the reference binds to the real
        // log instead of a converted copy.
        const einvoice::CallLog& log = hw ? static_cast<einvoice::CallLog&>(hiworks) : smile;
        ASSERT_FALSE(log.calls.isEmpty());
        // The document is the first argument in either case, but SmileEDI receives it in its third
        // call and Hiworks in its first.
        const QByteArray doc = hw ? log.calls[0].args[0] : log.calls[2].args[0];
        EXPECT_TRUE(doc.contains(text::toAnsi(QStringLiteral("가나상사(주)"))));
        EXPECT_TRUE(doc.contains(hw ? "<serial>0001</serial>" : "<TaxInvoice.Serialnum>24030001<"));
        // The counter holds the last number used, not the next one: after issuing 0001 it reads
        // 0001 while the form already offers 0002.
        EXPECT_EQ(rows("select sc_bun1, sc_bun2 from serial_count"), "2403|0001");
        EXPECT_EQ(rows(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1").arg(csNo)),
                  "Y");
        // The deal form is the same object that was open before the issue, so a ticked box shows
        // that it took over the new mark when the invoice form closed.
        EXPECT_TRUE(f->chb_tax->isChecked());
        // The deal is removed so that the next provider starts without deals from this pass.
        exec({"delete from maechul_sum"});
    }
}

// Both ledgers' 전자세금계산서 and the main menu's single issue open the real forms; what they
// issue is numbered and the ledger shows the deal's mark after the form closed.
TEST_F(ElectronicFormTest, TheLedgersAndTheMainMenuIssueThroughTheRealForms) {
    programState().permission_ins = QStringLiteral("Y");
    setting("ki_connected", "SmileEDI");
    // The drafts are named variables because save writes the assigned number back into them; the
    // ledgers are searched by that number further down.
    deals::DealDraft first = sale(2, 0, 0), second = sale(2, 0, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(first).ok);
    ASSERT_TRUE(deals::DealStore(dm).save(second).ok);
    QStringList seen;
    // One handler serves the three openings. It tells the menu's form from the others by its empty
    // recipient, since a chosen deal brings its customer along.
    recorder.onModal = [&](QDialog* d) {
        auto* form = qobject_cast<TSmileedi_f*>(d);
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        if (form->ced_Rconame->text().isEmpty()) {
            // The menu's form: written by hand.
            form->ced_Rconame->setText(QStringLiteral("손님"));
            form->lines[0].day->setText("09");
            form->lines[0].product->setText(QStringLiteral("수기"));
        }
        // Noted before sending, as sending clears the recipient and the lines and moves the number
        // on.
        seen << form->ced_Rconame->text() + u'/' + form->lines[0].product->text() + u'/' +
                    form->edt_bun2->text();
        form->btn_send->click();
        form->btn_ext->click();
        return form->result();
    };
    // A failed ASSERT leaves just this lambda, not the test around it, which is also why the
    // lambda returns nothing.
    const auto trigger = [](QWidget& w, const char* name) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    {
        TPeriodManagement_f w;
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_view->click();
        // The row is found by deal number instead of being assumed, and is looked up again after
        // the issue, because the ledger may have reloaded its rows in between.
        const int line = w.ViGrid1->data().findRecord(w.viNo, first.MaSelectNO);
        ASSERT_GE(line, 0);
        // The header has to be chosen before the action is triggered; without one the ledger's
        // request names no deal and the form opens empty.
        w.ChooseHeader(line);
        trigger(w, "ac_tax_edi");
        const int after = w.ViGrid1->data().findRecord(w.viNo, first.MaSelectNO);
        ASSERT_GE(after, 0);
        EXPECT_EQ(w.ViGrid1->data().text(after, w.viTax), "발행");
    }
    {
        TDealManagement_f w;
        w.show();
        // This ledger lists the deals of one customer, so the customer is chosen before the deal
        // can be found in the grid.
        ledgertest::chooseCustomer(w, QStringLiteral("C1"));
        const int line = w.MaeGrid1->data().findRecord(w.maeNo, second.MaSelectNO);
        ASSERT_GE(line, 0);
        w.ChooseHeader(line);
        trigger(w, "ac_tax_edi");
        const int after = w.MaeGrid1->data().findRecord(w.maeNo, second.MaSelectNO);
        ASSERT_GE(after, 0);
        EXPECT_EQ(w.MaeGrid1->data().text(after, w.maeTax), "발행");
    }
    {
        writeFile(QStringLiteral("User.ini"), "[Setting]\r\nVer=2.5\r\n");
        Tmain_f w;
        // The sign-in values are set on the window itself once it exists, in addition to those
        // SetUp put into the program state.
        w.e_channel = "CH";
        w.e_compnum = "1112233333";
        w.e_userid = "smileid";
        w.e_passwd = "pw";
        QAction* a = w.menuItem(QStringLiteral("N12"));
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    // The menu's form is dated with the real current day, so its number belongs to the current
    // month. In March 2024 it would continue with 0003; in any other month the counter starts anew
    // at 0001.
    const QString today = invoices::InvoiceNumbering::volumeOf(QDate::currentDate());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("가나상사(주)/볼펜/0001"),
                                 QStringLiteral("가나상사(주)/볼펜/0002"),
                                 today == u"2403" ? QStringLiteral("손님/수기/0003")
                                                  : QStringLiteral("손님/수기/0001")}));
    EXPECT_EQ(smile.functions().count("SmAddTax"), 3);
    // Three invoices went out but two deals are marked: the one written by hand from the menu
    // covers no deal.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from maechul_sum where cs_tax = 'Y' and cs_no "
                                  "in (%1, %2)")
                       .arg(first.MaSelectNO)
                       .arg(second.MaSelectNO)),
              "2");
}

// The ledgers' and the menu's openings: the customer ledger shows its panel's texts, the
// period ledger the customer row, both the deal's lines of the form's kinds with one notice;
// a ledger with no deal header chosen and the menu open empty and changeable.
TEST_F(ElectronicFormTest, OpensFromTheLedgersAndTheMenu) {
    // The expected state of the form as it opens. The products column joins the four line names
    // with bars, so 품목O||| means one line taken and three blank.
    const struct {
        const char* name;
        const char* cls;
        invoice::InvoiceOpenRequest r;
        QString date, gubun, enabled, recipient, number, products, supply;
        QList<int> taxList;
        QString notice;
    } cases[] = {
        {"customer ledger, return out on a tax form",
         "TSmileedi_f",
         request("DealManagement", "C", 7),
         "2024-03-05",
         "매입",
         "0",
         "가나상사(패널)",
         "123-45-67890",
         "품목O|||",
         "1,000",
         {7},
         QStringLiteral(
             "[과세(포함, 별도)]제품 거래만 표시 됩니다.\n[영세율]제품 거래는 [전자세금계산서 "
             "발행]창 상단 [영세율]을 선택하신뒤 [거래 불러오기]를 사용하여 발행십시오.\n[ 면세 "
             "]제품 거래는 [계산서 발행]창으로 이동하여 발행십시오.\n[ 없음 ]제품 거래는 "
             "세금계산서나 계산서를 발행할 수 없습니다.")},
        {"period ledger on an exempt form",
         "THiworksE_f",
         request("PeriodManagement", "A", 7),
         "2024-03-05",
         "매출",
         "0",
         "가나상사(주)",
         "123-45-67890",
         "품목N|||",
         "1,000",
         {7},
         QStringLiteral("[ 면세 ]제품 거래만 표시 됩니다.\n[과세(포함, 별도)]제품 거래는 "
                        "[전자세금계산서]에서 발행하십시오.\n[영세율]제품 거래는 "
                        "[전자세금계산서]창 상단 [영세율]을 선택하신뒤 [거래 불러오기]를 "
                        "사용하여 발행십시오.\n[ 없음 ]제품 거래는 세금계산서나 계산서를 발행할 "
                        "수 없습니다.")},
        {"period ledger without a chosen header",
         "THiworks_f",
         request("PeriodManagement", "", 0),
         "2024-03-05",
         "매출",
         "1",
         "",
         "",
         "|||",
         "0",
         {},
         ""},
        {"menu",
         "TSmileediE_f",
         request("main", "", 0),
         QDate::currentDate().toString("yyyy-MM-dd"),
         "매출",
         "1",
         "",
         "",
         "|||",
         "0",
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        QStringList seen;
        // Kept apart from the recorder because closing the form may add a question, which would
        // then be the last message instead of the opening notice.
        QString told;  // the last message as the form opened
        recorder.onModal = [&](QDialog* dlg) {
            auto* form = qobject_cast<TElectronicInvoice_f*>(dlg);
            EXPECT_NE(form, nullptr);
            if (!form) return 0;
            QStringList products;
            for (const auto& l : form->lines) products << l.product->text();
            // The recipient number is compared just for a form with a customer; without one an
            // empty text is noted, whatever the box holds.
            seen << form->dte_date->text() << form->cmb_gubun->currentText()
                 << QString::number(form->cmb_gubun->isEnabled()) << form->ced_Rconame->text()
                 << (form->cu_no ? form->edt_Rconumber->text() : QString()) << products.join(u'|')
                 << form->ced_handgum->text();
            EXPECT_EQ(form->cover.headers, c.taxList);
            // SmileEDI takes no contacts of a purchase; Hiworks ticks the contacts with an e-mail.
            const bool smileEdi = form->variant().service == einvoice::Service::SmileEdi;
            // isHidden reports that this box was itself hidden, independent of whether the window
            // around it is on screen. Index 1 is the purchase entry, 매입.
            EXPECT_EQ(form->edt_Remail1->isHidden(),
                      smileEdi && form->cmb_gubun->currentIndex() == 1);
            if (form->cb_RTperson1)
                EXPECT_EQ(form->cb_RTperson1->isChecked(), !form->edt_Remail1->text().isEmpty());
            told = recorder.last();
            // reject takes the same path as a cancelling user, so the question about unsaved work
            // appears here if the form has lines.
            form->reject();
            return form->result();
        };
        // True is expected although the form is rejected: the result tells that the form was
        // opened, not that an invoice was issued.
        EXPECT_TRUE(invoice::runInvoiceForm(QString::fromLatin1(c.cls), c.r, nullptr));
        EXPECT_EQ(seen, (QStringList{c.date, c.gubun, c.enabled, c.recipient, c.number, c.products,
                                     c.supply}));
        EXPECT_EQ(told, c.notice);
        // A deal's lines handed over are not issued: closing asks first.
        EXPECT_EQ(recorder.last() == ui::unsavedCloseQuestion(), !c.products.startsWith(u'|'));
    }
}

// Quantity x price by the VAT mode, a typed supply's tax, zero-rated and exempt lines.
TEST_F(ElectronicFormTest, LineAmountsFollowTheVatModeAndTheKind) {
    // Included tax is taken out of the product: 10000 / 1.1 = 9090.9, so supply 9,091 and tax 909,
    // the remainder. For 1 won the supply rounds to 1 and nothing is left for tax. Separate tax is
    // added: 3 x 1005 = 3015 with 301.5 rounded to 302. A return gives the same figures with a
    // minus sign, so halves round away from zero.
    const struct {
        const char* name;
        bool exempt;
        int mode;  // 포함 0, 별도 1, -1 none
        bool zero;
        // A null text means the step is skipped, which differs from typing 0: a quantity of 0
        // replaces a typed supply of 5000 by 0.
        const char *su, *dan, *typedSupply;
        QString supply, tax;
    } cases[] = {
        {"included", false, 0, false, "1", "10000", nullptr, "9,091", "909"},
        {"included, return", false, 0, false, "-1", "10000", nullptr, "-9,091", "-909"},
        {"included, 1 won", false, 0, false, "1", "1", nullptr, "1", "0"},
        {"included, 11 won", false, 0, false, "1", "11", nullptr, "10", "1"},
        {"separate", false, 1, false, "3", "1005", nullptr, "3,015", "302"},
        {"separate, return", false, 1, false, "-3", "1005", nullptr, "-3,015", "-302"},
        {"zero product clears a typed supply", false, 1, false, "0", "1005", "5000", "0", "0"},
        {"no mode leaves the line", false, -1, false, "2", "1000", "5000", "5,000", "500"},
        {"typed supply gets ten percent", false, 0, false, nullptr, nullptr, "12345", "12,345",
         "1,235"},
        {"zero-rated", false, 1, true, "1", "333", nullptr, "333", "0"},
        {"exempt", true, -1, false, "3", "1005", nullptr, "3,015", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This request has no deal, so the form opens with blank lines and the first one is free
        // for the case.
        invoice::setRequest(request("main", "", 0));
        std::unique_ptr<TElectronicInvoice_f> f;
        if (c.exempt)
            f = std::make_unique<TSmileediE_f>();
        else
            f = std::make_unique<TSmileedi_f>();
        // The kind is applied before anything is typed, because the choice button empties the
        // lines.
        if (c.zero) {
            f->rdo_kind_b->click();
            f->btn_kind_choice->click();
        }
        // The exempt form has no such box and holds a null pointer. Index -1 deselects both modes,
        // after which quantity x price no longer changes the line.
        if (f->cmb_tax_inout) f->cmb_tax_inout->setCurrentIndex(c.mode);
        auto& l = f->lines[0];
        // The supply is typed before quantity and price, so the later calculation either
        // overwrites it or, without a mode, leaves it. Typed alone, 12345 gets 1234.5 of tax,
        // rounded to 1,235.
        if (c.typedSupply) {
            type(l.won, QString::fromLatin1(c.typedSupply));
            // The calculating methods count lines from 1, while the lines array starts at 0.
            f->CalcLineTax(1);
        }
        if (c.su) {
            type(l.su, QString::fromLatin1(c.su));
            type(l.dan, QString::fromLatin1(c.dan));
            f->CalcLine(1);
        }
        // Adds up the lines for the totals. With one line filled the supply total must equal that
        // line's supply.
        f->gong_tax();
        EXPECT_EQ(l.won->text(), c.supply);
        EXPECT_EQ(l.tax ? l.tax->text() : QString(), c.tax);
        EXPECT_EQ(f->ced_handgum->text(), c.supply);
    }
}

// The number buttons keep 0001..9999; the recipient kinds clear the counterparty and its deals;
// a number the file cannot give is told and the kind stays; a company number is formatted as
// it is typed.
TEST_F(ElectronicFormTest, NumbersKindsAndTheDealsAnInvoiceCovers) {
    // The counter stores the last number used, so 9998 makes the form open with 9999, the upper
    // limit.
    exec({"insert into serial_count (sc_bun1, sc_bun2) values ('2403', '9998')"});
    invoice::setRequest(request("DealManagement", "A", 7));
    THiworks_f f;
    EXPECT_EQ(f.edt_bun2->text(), "9999");
    f.btn_bun2_plus->click();
    EXPECT_EQ(f.edt_bun2->text(), "9999");
    EXPECT_EQ(recorder.last(), "일련번호는 0001부터 9999까지의 네 자리 숫자입니다.");
    // The lower limit: at 0001 the minus button changes nothing, and plus then moves on to 0002.
    f.edt_bun2->setText("0001");
    f.btn_bun2_minus->click();
    EXPECT_EQ(f.edt_bun2->text(), "0001");
    f.btn_bun2_plus->click();
    EXPECT_EQ(f.edt_bun2->text(), "0002");

    // Another customer takes the deals' lines' place: the deals are no longer covered.
    EXPECT_EQ(f.cover.headers, QList<int>{7});
    // The pick fills just the second e-mail address, so the contact tick has to move from the
    // first person to the second.
    CustomerPick other;
    other.cu_no = c2;
    other.cu_name = QStringLiteral("다라물산");
    other.cu_email2 = QStringLiteral("z@x.kr");
    f.applyCustomer(other);
    EXPECT_TRUE(f.cover.headers.isEmpty());
    EXPECT_FALSE(f.cb_RTperson1->isChecked());
    EXPECT_TRUE(f.cb_RTperson2->isChecked());

    // The deal is put back by hand, since choosing the other customer emptied the list and the
    // clearing by the kind change could not be seen otherwise.
    f.cover.headers = {7};
    // For a foreigner the form fills in the fixed number itself, renames the company label to 성명
    // and hides the representative's box.
    f.rdo_foreigner->click();
    EXPECT_TRUE(
        recorder.messages.last().text.startsWith(QStringLiteral("외국인일 경우 외국인등록번호")));
    EXPECT_EQ(f.edt_Rconumber->text(), "9999999999999");
    EXPECT_EQ(f.ced_Rconame->text(), "");
    EXPECT_TRUE(f.cover.headers.isEmpty());
    EXPECT_EQ(f.lab_RTconame->text(), "성명");
    EXPECT_TRUE(f.edt_Rceo->isHidden());

    // The month has no number left: the kind and the form stay as they were.
    exec({"update serial_count set sc_bun2 = '9999'"});
    // A kind change fetches a new number first. With the counter at 9999 there is none, so the
    // text typed here must survive and the radio button must go back to the foreigner.
    f.ced_Rconame->setText(QStringLiteral("남김"));
    f.rdo_company->click();
    EXPECT_EQ(recorder.last(), invoices::InvoiceNumbering::noNumberLeftMessage("2403"));
    EXPECT_TRUE(f.rdo_foreigner->isChecked());
    EXPECT_EQ(f.ced_Rconame->text(), QStringLiteral("남김"));

    // With the counter at 0003 the same click succeeds: the form takes 0004 and the recipient is
    // cleared.
    exec({"update serial_count set sc_bun2 = '0003'"});
    f.rdo_company->click();
    EXPECT_EQ(f.edt_bun2->text(), "0004");
    EXPECT_EQ(f.ced_Rconame->text(), "");
    f.edt_Rconumber->setFocus();
    // Real key events are sent so that the formatting runs after each digit. Eleven digits are
    // typed and ten are kept: 12345678901 ends as 123-45-67890.
    QTest::keyClicks(f.edt_Rconumber, "12345678901");
    EXPECT_EQ(f.edt_Rconumber->text(), "123-45-67890");
}

// A deal's lines handed over into the electronic form are not issued: Esc and the title bar's X
// ask before they go, as after a line typed by hand. They closed silently.
TEST_F(ElectronicFormTest, HandedOverLinesAreClosedAwayOnlyWhenTheUserSaysSo) {
    // The two ways enter Qt differently: Esc arrives as a key press in the dialog, the title bar's
    // X as a close event. Both have to reach the same question.
    const struct {
        const char* way;
        std::function<void(QDialog&)> close;
    } ways[] = {
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"X", [](QDialog& d) { d.close(); }},
    };
    // Functions instead of finished forms, because a form reads its request while being built and
    // each pass sets a new one.
    const std::function<std::unique_ptr<QDialog>()> forms[] = {
        [] { return std::make_unique<TSmileedi_f>(); },
        [] { return std::make_unique<THiworksE_f>(); },
    };
    for (const auto& make : forms) {
        for (const auto& way : ways) {
            invoice::setRequest(request("DealManagement", "A", 7));
            std::unique_ptr<QDialog> f = make();
            SCOPED_TRACE(f->metaObject()->className() + std::string(" ") + way.way);
            // The form must be on screen first, as visibility is how the test tells a refused
            // close from an accepted one.
            f->show();
            // Drops the notice shown while opening, so that the last message can come from the
            // attempt to close.
            recorder.messages.clear();
            // No and Yes are tried on the same form, which also shows that a refused close leaves
            // it able to ask again.
            recorder.answers = {ui::Answer::No};
            way.close(*f);
            EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
            EXPECT_TRUE(f->isVisible());
            recorder.answers = {ui::Answer::Yes};
            way.close(*f);
            EXPECT_FALSE(f->isVisible());
        }
    }
}

// Esc with typed work asks first; 발급 pressed twice sends once and a refused line keeps
// everything.
// Another kind of recipient, or 선택 of the invoice's kind, empties the recipient and the lines:
// what was typed there goes only after the clerk's Yes; an untouched form changes unasked.
TEST_F(ElectronicFormTest, AKindChangeAsksBeforeTheTypedInvoiceIsCleared) {
    // asked tells whether a question must appear, cleared whether the recipient and lines are
    // empty afterwards. Answer No pairs with cleared false; the untouched form is cleared without
    // asking.
    struct Case {
        const char* name;
        bool typed;
        const char* control;  // the radio or the button clicked
        ui::Answer answer;
        bool asked;
        bool cleared;
    };
    const Case cases[] = {
        {"person, untouched", false, "rdo_person", ui::Answer::Yes, false, true},
        {"person, No", true, "rdo_person", ui::Answer::No, true, false},
        {"person, Yes", true, "rdo_person", ui::Answer::Yes, true, true},
        {"kind, No", true, "btn_kind_choice", ui::Answer::No, true, false},
        {"kind, Yes", true, "btn_kind_choice", ui::Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invoice::setRequest(request("main", "", 0));
        TSmileedi_f f;
        f.show();
        if (c.typed) {
            f.ced_Rconame->setText(QStringLiteral("가나"));
            f.lines[0].product->setText(QStringLiteral("볼펜"));
        }
        // Emptied just before the click, so any message found afterwards was caused by it.
        recorder.messages.clear();
        recorder.answers = {c.answer};
        // The common button base class covers both the radio button and the push button, which are
        // looked up by object name.
        auto* clicked = f.findChild<QAbstractButton*>(QString::fromLatin1(c.control));
        ASSERT_NE(clicked, nullptr);
        clicked->click();
        EXPECT_EQ(!recorder.messages.isEmpty(), c.asked);
        if (c.asked && !recorder.messages.isEmpty())
            EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Confirmation);
        EXPECT_EQ(f.lines[0].product->text().isEmpty(), c.cleared);
        if (c.typed) EXPECT_EQ(f.ced_Rconame->text().isEmpty(), c.cleared);
        // Clicking a radio button checks it before the form can ask. After No the form therefore
        // has to set the selection back, not just keep the texts.
        if (clicked == f.rdo_person) EXPECT_EQ(f.rdo_person->isChecked(), c.cleared);
        recorder.answers = {ui::Answer::Yes};
        // Hiding sends no close event, so the typed invoice raises no further question at the end
        // of the pass.
        f.hide();
    }
}

// One form goes through the whole sequence, so each step relies on the state the one before left:
// the name survives the refused Esc, the refused line survives the first click, and the accepted
// send empties both.
TEST_F(ElectronicFormTest, AHurriedClerkLosesNothingAndSendsNothingTwice) {
    invoice::setRequest(request("main", "", 0));
    TSmileedi_f f;
    f.show();
    f.ced_Rconame->setText(QStringLiteral("가나"));
    recorder.answers = {ui::Answer::No};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Confirmation);

    // A product without a day is refused before anything is sent.
    f.lines[1].product->setText(QStringLiteral("볼펜"));
    // The message counts lines from 1, so lines[1] is reported as 품목2. The empty call log shows
    // that the check comes before the first contact with the service.
    f.btn_send->click();
    EXPECT_EQ(recorder.last(), "품목2에 날짜를 입력하시오.");
    EXPECT_TRUE(smile.calls.isEmpty());

    f.lines[1].day->setText("05");
    f.btn_send->click();
    // The second send button meets the emptied form and stops at the recipient check, which is the
    // message expected below.
    f.btn_send2->click();  // the form is empty again: nothing more goes out
    // SmAddTax is counted because it carries the document; one issue makes several other calls as
    // well.
    EXPECT_EQ(smile.functions().count("SmAddTax"), 1);
    EXPECT_EQ(rows("select sc_bun2 from serial_count"), "0001");
    EXPECT_EQ(recorder.last(), "공급받는자가 입력되지 않았습니다. 거래처를 선택하시오.");
    f.hide();
}

// Without the service's module on this computer (the program's own stand-ins) 발급 says so,
// naming the module, before a number is taken; nothing blames the settings.
TEST_F(ElectronicFormTest, WithoutTheServicesModuleIssuingSaysSoAndTakesNoNumber) {
    // With null pointers the forms fall back to the program's own service objects, which report
    // that no module is installed.
    einvoice::setSmileEdi(nullptr);
    einvoice::setHiworksBill(nullptr);
    const struct {
        const char* provider;
        std::function<std::unique_ptr<TElectronicInvoice_f>()> make;
    } cases[] = {
        {"SmileEDI", [] { return std::make_unique<TSmileedi_f>(); }},
        {"Hiworks", [] { return std::make_unique<THiworks_f>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        recorder.messages.clear();
        invoice::setRequest(request("main", "", 0));
        const std::unique_ptr<TElectronicInvoice_f> f = c.make();
        f->show();
        // Recipient, day and product satisfy the form's own checks, so the refusal can come just
        // from the absent module.
        f->ced_Rconame->setText(QStringLiteral("가나"));
        f->lines[0].day->setText("05");
        f->lines[0].product->setText(QStringLiteral("볼펜"));
        f->btn_send->click();
        EXPECT_EQ(
            recorder.last(),
            QStringLiteral("이 컴퓨터에는 %1 연동 모듈이 설치되어 있지 않습니다.\n모듈을 "
                           "설치하기 전에는 %1 연동으로 전자세금계산서와 전자계산서를 발급할 수 "
                           "없습니다.")
                .arg(QString::fromLatin1(c.provider)));
        // One message in total: no second one follows about the sign-in or other settings.
        EXPECT_EQ(recorder.messages.size(), 1);
        // No row at all, rather than an unchanged one: the counter was empty before, and the
        // refusal comes before a number is reserved.
        EXPECT_EQ(rows("select count(*) from serial_count"), "0");
        EXPECT_EQ(f->ced_Rconame->text(), QStringLiteral("가나")) << "the typed invoice stays";
        f->hide();
    }
}

}  // namespace

namespace {

// The document a stand-in received: the text SmAddTax or HiworksBillAPI_LaunchOutV2 was given.
QByteArray sentDocument(const einvoice::CallLog& log) {
    // Searching by function name spares the callers from knowing how many calls come before the
    // document. value(0) yields an empty array if the call had no arguments, the same result as
    // when nothing was sent.
    for (const einvoice::ServiceCall& c : log.calls)
        if (c.function == u"SmAddTax" || c.function == u"HiworksBillAPI_LaunchOutV2")
            return c.args.value(0);
    return {};
}

}  // namespace

// An exempt line and a zero-rated one keep quantity x price unrounded, a typed supply and the
// payment split keep their fractions; the cells show what they hold, and each document element
// is written in its format (whole: half to even; general: as it is) in the Korean code page.
TEST_F(ElectronicFormTest, FractionsStayInTheCellsAndReachTheDocumentsInTheirFormats) {
    // SmileEDI amounts are whole with halves going to the even side: 252.5 becomes 252 and 499.5
    // becomes 500, and the quantity 2.5 becomes 2, while its cash and credit amounts keep their
    // fractions. Hiworks writes 252.5 and 499.5 as they are. A typed supply of 13000.5 has tax
    // 1300.05, rounded to 1,300, and the total 14,300.5. The cells group thousands with commas,
    // the documents do not.
    const struct {
        const char* name;
        std::function<std::unique_ptr<TElectronicInvoice_f>()> make;
        bool zero;
        const char *su, *dan, *typedSupply;
        QString supply, tax, handgum, handsum;
        QStringList elements;  // in the document sent, as written
    } cases[] = {
        {"SmileEDI exempt, 2.5 x 101",
         [] { return std::make_unique<TSmileediE_f>(); },
         false,
         "2.5",
         "101",
         nullptr,
         "252.5",
         "",
         "252.5",
         "",
         {"<TaxInvoice.Doctype>0301</TaxInvoice.Doctype>", "<TaxInvoice.Price>252</",
          "<TaxInvoice.Tax></TaxInvoice.Tax>", "<TaxInvoice.P_cash>499.5</",
          "<TaxInvoice.P_credit>13000.5</", "<TaxInvoice.Itemqnt1>2</",
          "<TaxInvoice.Itemcost1>101</", "<TaxInvoice.Itemprice1>252</",
          "<TaxInvoice.Itemtax1></TaxInvoice.Itemtax1>"}},
        {"Hiworks exempt, 1.5 x 333",
         [] { return std::make_unique<THiworksE_f>(); },
         false,
         "1.5",
         "333",
         nullptr,
         "499.5",
         "",
         "499.5",
         "",
         {"<count>1.5</count><oneprice>333</oneprice><price>499.5</price><tax_row></tax_row>",
          "<sum>499.5</sum>", "<supplyprice>499.5</supplyprice><tax></tax>", "<money>499.5</money>",
          "<uncollect>13000</uncollect>"}},
        {"SmileEDI zero-rated, 1.5 x 333",
         [] { return std::make_unique<TSmileedi_f>(); },
         true,
         "1.5",
         "333",
         nullptr,
         "499.5",
         "0",
         "499.5",
         "499.5",
         {"<TaxInvoice.Doctype>0102</TaxInvoice.Doctype>", "<TaxInvoice.Price>500</",
          "<TaxInvoice.Tax>0</", "<TaxInvoice.Itemprice1>500</", "<TaxInvoice.Itemtax1>0</",
          "<TaxInvoice.P_cash>499.5</"}},
        {"Hiworks zero-rated return, -2.5 x 101",
         [] { return std::make_unique<THiworks_f>(); },
         true,
         "-2.5",
         "101",
         nullptr,
         "-252.5",
         "0",
         "-252.5",
         "-252.5",
         {"<count>-2.5</count><oneprice>101</oneprice><price>-252.5</price><tax_row>0</tax_row>",
          "<sum>-252.5</sum>", "<kind>B</kind>", "<supplyprice>-252.5</supplyprice><tax>0</tax>"}},
        {"Hiworks typed supply 13000.5",
         [] { return std::make_unique<THiworks_f>(); },
         false,
         nullptr,
         nullptr,
         "13000.5",
         "13,000.5",
         "1,300",
         "13,000.5",
         "14,300.5",
         {"<price>13000.5</price><tax_row>1300</tax_row>", "<sum>14300.5</sum>",
          "<supplyprice>13000.5</supplyprice><tax>1300</tax>", "<money>499.5</money>"}},
    };
    // Quantities and prices with their places, as the preferences allow.
    settingsrow::update(dm, {{"ki_sosu_su", "3"}, {"ki_sosu_dan", "3"}});
    // Dialogs that open during the send are dismissed; the invoice form itself is not run modally
    // here.
    recorder.onModal = [](QDialog* d) {
        d->reject();
        return 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from serial_count"});
        smile.clear();
        hiworks.clear();
        // Opened as from a ledger without a chosen deal: the lines are blank, but the customer
        // panel's name and number are filled in. The program date applies, so the number is 2403
        // whatever day the test runs.
        invoice::setRequest(request("DealManagement", "", 0));
        const std::unique_ptr<TElectronicInvoice_f> f = c.make();
        // Choosing the zero-rated kind empties the recipient too, so the name and number are
        // entered again; without a recipient the send would be refused.
        if (c.zero) {
            f->rdo_kind_b->click();
            f->btn_kind_choice->click();
            f->ced_Rconame->setText(QStringLiteral("가나상사(패널)"));
            f->edt_Rconumber->setText(QStringLiteral("123-45-67890"));
        }
        auto& l = f->lines[0];
        l.day->setText("05");
        l.product->setText(QStringLiteral("사과"));
        // Each cell left as the clerk leaves it: its text taken, then the line worked out.
        auto leave = [](ui::NumberBox* b, const char* t) {
            // Besides taking the text, this emits the signal of leaving the box and lets pending
            // events run, so the form's own handlers do the calculation and the test calls none of
            // the calculating methods.
            type(b, QString::fromLatin1(t));
            emit b->editingFinished();
            QCoreApplication::processEvents();
        };
        if (c.su) {
            leave(l.su, c.su);
            leave(l.dan, c.dan);
        }
        if (c.typedSupply) leave(l.won, c.typedSupply);
        // The two payment amounts are entered after the lines, so working out the lines cannot
        // change what is compared.
        type(f->edt_Money, "499.5");
        type(f->edt_Uncollect, "13000.5");
        EXPECT_EQ(l.won->text(), c.supply);
        EXPECT_EQ(l.tax ? l.tax->text() : QString(), c.tax);
        EXPECT_EQ(f->ced_handgum->text(), c.handgum);
        EXPECT_EQ(f->ced_handsum ? f->ced_handsum->text() : QString(), c.handsum);
        EXPECT_EQ(f->edt_Money->text(), "499.5");
        EXPECT_EQ(f->edt_Uncollect->text(), "13,000.5");

        f->btn_send->click();
        const bool hw = f->variant().service == einvoice::Service::Hiworks;
        const QByteArray doc = sentDocument(hw ? static_cast<einvoice::CallLog&>(hiworks) : smile);
        // Stops here if nothing was sent; the element checks after it would just repeat that one
        // failure.
        ASSERT_FALSE(doc.isEmpty());
        for (const QString& e : c.elements)
            EXPECT_TRUE(doc.contains(text::toAnsi(e)))
                << e.toStdString() << " not in " << text::fromAnsi(doc).toStdString();
        EXPECT_EQ(rows("select sc_bun1, sc_bun2 from serial_count"), "2403|0001");
    }
}

// A customer whose trade name holds "&", chosen in the real customer search, is invoiced
// through either service: Hiworks gets the name as typed in its CDATA and escaped where the
// contact name falls back to it, SmileEDI gets it verbatim; the service reads back the name.
TEST_F(ElectronicFormTest, ATradeNameWithAnAmpersandIsInvoicedThroughBothServices) {
    // The customer search belongs to another module's windows, which SetUp does not register.
    lookups::registerWindows();
    // Contact name and e-mail are emptied on purpose: with no contact person, c_name has to take
    // the trade name, the place where the ampersand needs escaping.
    exec({QStringLiteral("update customer set cu_name = '다라&상회', cu_saupcode = '2148612345', "
                         "cu_cudamdang = '', cu_email = '' where cu_no = %1")
              .arg(c2)});
    const struct {
        const char* provider;
        std::function<std::unique_ptr<TElectronicInvoice_f>()> make;
        QStringList elements;
    } cases[] = {
        {"SmileEDI",
         [] { return std::make_unique<TSmileedi_f>(); },
         {"<TaxInvoice.R_compname>다라&상회</TaxInvoice.R_compname>",
          "<TaxInvoice.R_compnum>2148612345</"}},
        {"Hiworks",
         [] { return std::make_unique<THiworks_f>(); },
         {"<r_number>214-86-12345</r_number><r_name><![CDATA[다라&상회]]></r_name>",
          "<c_email></c_email><c_name>다라&amp;상회</c_name>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        exec({"delete from serial_count"});
        smile.clear();
        hiworks.clear();
        recorder.messages.clear();
        invoice::setRequest(request("DealManagement", "", 0));
        const std::unique_ptr<TElectronicInvoice_f> f = c.make();
        // Works the real search dialog: part of the name is enough to find the customer, and the
        // choice closes the dialog with its result. Other dialogs are dismissed.
        recorder.onModal = [](QDialog* d) {
            if (auto* find = qobject_cast<TCustomerFind_f*>(d)) {
                find->edt_find->setText(QStringLiteral("다라"));
                find->btn_find->click();
                find->btn_choice->click();
                return find->result();
            }
            d->reject();
            return 0;
        };
        f->findChild<QPushButton*>(QStringLiteral("btn_Rconame"))->click();
        // An ASSERT, because without the picked customer none of the checks below would say
        // anything about the ampersand.
        ASSERT_EQ(f->cu_no, c2);
        EXPECT_EQ(f->ced_Rconame->text(), QStringLiteral("다라&상회"));
        auto& l = f->lines[0];
        l.day->setText("05");
        l.product->setText(QStringLiteral("사과"));
        type(l.won, "1000");
        // type() commits the box but the test works the line and the totals out itself, in this
        // order, since the totals are made from the lines.
        f->CalcLineTax(1);
        f->gong_tax();
        f->btn_send->click();
        const bool hw = f->variant().service == einvoice::Service::Hiworks;
        const QByteArray doc = sentDocument(hw ? static_cast<einvoice::CallLog&>(hiworks) : smile);
        for (const QString& e : c.elements)
            EXPECT_TRUE(doc.contains(text::toAnsi(e)))
                << e.toStdString() << " not in " << text::fromAnsi(doc).toStdString();
        // The Hiworks document is read back as well: an empty problem text means it was accepted,
        // and the escaped &amp; in c_name must come out as a plain ampersand.
        if (hw) {
            EXPECT_EQ(einvoice::hiworksDocumentProblem(doc), QString());
            EXPECT_EQ(einvoice::hiworksElementTexts(doc, QStringLiteral("c_name")),
                      QStringList{QStringLiteral("다라&상회")});
        }
        // Issued: the number is recorded and the form is ready for the next invoice.
        EXPECT_EQ(rows("select sc_bun1, sc_bun2 from serial_count"), "2403|0001");
        // An emptied recipient is the sign of a completed issue; a refused one would have kept the
        // name.
        EXPECT_EQ(f->ced_Rconame->text(), QString());
    }
}
