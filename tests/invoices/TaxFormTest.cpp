// The paper invoice forms driven through their controls on a real data file: the hand-over from
// the deal form's 종이세금계산서 and 종이계산서 and from the ledgers' requests with the real forms,
// what a completion saves and prints, a failed save that keeps the form, and bad input in the
// digit boxes.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>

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
#include "invoices/InvoicePrintModel.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/WindowList.h"
#include "lookups/CustomerFind.h"
#include "lookups/WindowList.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

using invoices::TTaxBase_f;

// Drives the two paper invoice forms against a real data file with the clock fixed at 2024-03-05
// and a recording printer in the printer's place. A test puts an open request in place, then makes
// a form or lets its opener run it as a modal dialog, which recorder.onModal receives and works
// through its controls. What comes of it is read back from the tex and bil tables, the recorded
// print requests and the recorded messages. Requests, messages, answers, programState() and the
// printer are shared state, so a test that goes through several cases clears what it is about to
// compare.
class TaxFormTest : public dealtest::DealTest {
  protected:
    // The date is set after the base set-up so that nothing there can replace it. The tests depend
    // on it: 2024-03-05 is the date a new invoice shows and gives the volume "2403" and the line
    // date "0305".
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        invoices::registerWindows();
        // The call hands back the printer that was installed before, which TearDown needs to put
        // back.
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    // The earlier printer goes back first: `printer` is a member and dies with the fixture, so
    // leaving it installed would leave a dangling pointer behind. The two form classes registered
    // in SetUp are taken out before the base class clears up.
    void TearDown() override {
        invoices::setInvoicePrinter(previous_);
        windows::remove(invoice::kTaxForm);
        windows::remove(invoice::kExemptForm);
        DealTest::TearDown();
    }
    // A deal saved and opened in the deal form.
    std::unique_ptr<TDeal_f> openSaved(deals::DealDraft d) {
        // The save comes first because it gives the draft its deal number, and the request on the
        // next line needs that number to open the stored deal. The draft is taken by value, so the
        // caller's copy stays without it and a test reads the number from f->deal.
        EXPECT_TRUE(deals::DealStore(dm).save(d).ok);
        deal::setRequest(dealtest::request("grid", "A", c1, d.MaSelectNO));
        auto f = std::make_unique<TDeal_f>();
        EXPECT_TRUE(f->opened());
        return f;
    }
    // The request a ledger hands over for customer C1 and a focused deal of `kind`.
    invoice::InvoiceOpenRequest ledgerRequest(const QString& frm, const QString& kind, int csNo) {
        // The request carries one exempt line (쌀, class N, 30,000) and one taxed line (볼펜, class
        // O, 1,000 + 100), so either form has one line to take and one to leave out. Tests that
        // need an empty form clear r.lines afterwards.
        invoice::InvoiceOpenRequest r;
        r.frm = frm;
        r.goodsKind = kind;
        r.cs_no = csNo;
        r.cu_no = c1;
        r.customer.nick = QStringLiteral("가나상사");
        r.customer.name = QStringLiteral("가나상사(주)");
        r.customer.saupcode = QStringLiteral("123-45-67890");
        r.customer.daepyo = QStringLiteral("홍길동");
        invoice::InvoiceLine l;
        l.prvat = QStringLiteral("N");
        l.pummyung = QStringLiteral("쌀");
        l.su = 2;
        l.dan = 15000;
        // An exempt line has no VAT, so its supply amount and its sum are the same figure.
        l.gum = l.sum = 30000;
        r.lines << l;
        // The same l is filled again for the second line. Appending copied the first one, so these
        // assignments leave it untouched, while su and dan carry over.
        l.prvat = QStringLiteral("O");
        l.pummyung = QStringLiteral("볼펜");
        l.gum = 1000;
        l.vat = 100;
        l.sum = 1100;
        r.lines << l;
        return r;
    }
    template <class F>
    static F* child(QWidget* w, const char* name) {
        // Finds a widget by its object name; a miss is reported with that name, so the failure
        // says which widget was sought.
        F* c = w->findChild<F*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Gives one string per record with the columns joined by "|", so a whole row is compared at
    // once, as in "2403|0001|매출".
    QStringList rows(const QString& sql) { return testsupport::allRows(dm->Sale_Database1, sql); }

    // Keeps the requests the forms send to print, in order. It adds up over a test, so loops that
    // expect exactly one request clear it in each round.
    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
};

// The whole path from the deal form to paper. The action opens the tax form, the callback
// completes it while the action is still running, and the checks after it look at the mark on the
// deal, the stored rows and the print request.
TEST_F(TaxFormTest, TheDealFormsPaperTaxInvoiceOpensTheFormSavesMarksAndPrints) {
    auto f = openSaved(sale(2, 1, 0));
    const int csNo = f->deal.MaSelectNO;
    QStringList seen;
    recorder.onModal = [&](QDialog* d) {
        auto* form = qobject_cast<TTax_f*>(d);
        // EXPECT and a plain return are used here because ASSERT returns void, which does not
        // compile in a lambda that returns an int. The early return ends the dialog as rejected,
        // so a wrong class fails the test without a null pointer being used.
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        EXPECT_EQ(Tax_f, form);
        // Read before completing, while the form still shows what was handed over. The "0" among
        // the expected values is isEnabled() of the sale/purchase box: the deal already settles
        // the side, so the user may not change it.
        seen << form->dte_date->text() << form->edt_bun1->text() + u'-' + form->edt_bun2->text()
             << form->cmb_gubun->currentText() << QString::number(form->cmb_gubun->isEnabled())
             << form->edt_name->text() << form->lines[0].product->text()
             << form->lines[1].product->text() << form->ced_handsum->text();
        // The list holds the deals this invoice covers. It is what ties the save to the deal,
        // whose tax box is expected ticked once the form has closed.
        EXPECT_EQ(form->taxList(), QList<int>{csNo});
        EXPECT_EQ(form->cu_no(), c1);
        form->ac_ext->trigger();
        return form->result();
    };
    f->ac_tax->trigger();
    EXPECT_EQ(seen, (QStringList{"2024-03-05", "2403-0001", "매출", "0", "가나상사(주)", "볼펜",
                                 "공책", "4,100"}));
    EXPECT_TRUE(f->chb_tax->isChecked());
    // The header holds the sums of both lines. 볼펜 3,000 with VAT inside is 2,727 + 273 and 공책
    // 1,100 is 1,000 + 100, which gives supply 3,727, VAT 373 and total 4,100.
    EXPECT_EQ(rows("select te_bun1, te_bun2, te_gubun, te_salegum, te_salevat, te_salesum, te_name "
                   "from tex"),
              QStringList{"2403|0001|매출|3727|373|4100|가나상사(주)"});
    EXPECT_EQ(rows("select de_product, de_salesum from texdetail order by de_no"),
              (QStringList{"볼펜|3000", "공책|1100"}));
    // ASSERT stops the test here if nothing was printed, since the next lines index the first
    // request.
    ASSERT_EQ(printer.requests.size(), 1);
    EXPECT_EQ(printer.requests[0].invoice.bun2, "0001");
    // The supply amount 3,727 has four digits and leaves 6 places blank; the five digits of 30,000
    // in the exempt test leave 5.
    EXPECT_EQ(printer.requests[0].cells.blankCount, "6");
    // The opener's tag must be gone after the form closes, or a window opened later would find a
    // tag that is not its own.
    EXPECT_EQ(programState().frm, "");
}

// A buyer's number that is no ten-digit business number (a foreign buyer's thirteen digits) is
// shown by the deal form as stored and handed to the invoice whole: F10 stores and prints it
// whole, as the batch issue does; a business number still shows through the form's mask.
TEST_F(TaxFormTest, TheDealFormHandsTheBuyersNumberOverAsStored) {
    // One stored number and the three places it has to come out right: the deal form, the invoice
    // row and the printed page. The thirteen-digit number passes through unchanged, while the
    // ten-digit one gains its hyphens whether it was stored with them or not.
    struct Case {
        const char* stored;
        const char* shown;      // the deal form's box
        const char* onInvoice;  // te_saup
        const char* whole;      // printed across the row (the ten boxes left empty)
    };
    const Case cases[] = {
        {"1234567890123", "1234567890123", "1234567890123", "1234567890123"},
        {"1234567890", "123-45-67890", "123-45-67890", ""},
        {"123-45-67890", "123-45-67890", "123-45-67890", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The invoices of the round before are removed so that the te_saup query gives a single
        // row. The customer is changed before openSaved, because the deal form takes the number
        // over while it opens.
        exec({QStringLiteral("delete from tex"),
              QStringLiteral("update customer set cu_saupcode = '%1' where cu_no = %2")
                  .arg(QLatin1String(c.stored))
                  .arg(c1)});
        printer.requests.clear();
        auto f = openSaved(sale(1, 0, 0));
        EXPECT_EQ(f->med_saupcode->text(), QLatin1String(c.shown));
        recorder.onModal = [&](QDialog* d) {
            auto* form = qobject_cast<TTax_f*>(d);
            if (!form) return int(QDialog::Rejected);
            form->ac_ext->trigger();
            return form->result();
        };
        f->ac_tax->trigger();
        EXPECT_EQ(rows("select te_saup from tex"), QStringList{QLatin1String(c.onInvoice)});
        ASSERT_EQ(printer.requests.size(), 1);
        // The page model is built from the recorded request, just what a printer would get. An
        // empty saupWhole means the number goes into the ten boxes instead of across the row.
        EXPECT_EQ(invoices::InvoicePrintModel::fromEntry(printer.requests[0], {}).saupWhole,
                  QLatin1String(c.whole));
    }
}

// Both ledgers' paper invoice entries open the real forms with the chosen deal's lines; the
// form's save numbers the invoice and marks the deal, and the ledger shows the mark after it.
TEST_F(TaxFormTest, TheLedgersPaperInvoiceEntriesOpenTheRealFormsAndShowTheMark) {
    programState().permission_ins = QStringLiteral("Y");
    // Two deals with the same contents, one for each ledger. With a single deal the second ledger
    // could show a mark that the first had set, and the check would prove nothing.
    deals::DealDraft first = sale(2, 0, 0);
    deals::DealDraft second = sale(2, 0, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(first).ok);
    ASSERT_TRUE(deals::DealStore(dm).save(second).ok);
    QStringList seen;
    // One callback serves both ledgers. It adds four values at each opening, so `seen` ends with
    // eight, the first four from the period ledger and the rest from the customer ledger.
    recorder.onModal = [&](QDialog* d) {
        auto* form = qobject_cast<TTax_f*>(d);
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        seen << form->edt_name->text() << form->lines[0].product->text()
             << form->lines[1].product->text() << form->ced_handsum->text();
        form->ac_ext->trigger();
        return form->result();
    };
    // ASSERT is allowed here because the lambda returns nothing. It leaves the lambda only, so the
    // test goes on to its next check when an action is missing.
    const auto trigger = [](QWidget& w, const char* name) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };

    {
        // The block ends the period ledger's life before the customer ledger opens, so the two
        // never share the program's state at the same time.
        TPeriodManagement_f w;
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w.btn_view->click();
        // The deal is found by its number rather than by position. A negative result means the
        // deal is not listed, and ChooseHeader must not be given that.
        const int line = w.ViGrid1->data().findRecord(w.viNo, first.MaSelectNO);
        ASSERT_GE(line, 0);
        w.ChooseHeader(line);
        trigger(w, "ac_tax");
        // Searched for again because the ledger's rows may have been read anew after the form
        // closed, and the earlier index need not point to the same deal any more.
        const int after = w.ViGrid1->data().findRecord(w.viNo, first.MaSelectNO);
        ASSERT_GE(after, 0);
        EXPECT_EQ(w.ViGrid1->data().text(after, w.viTax), "발행");
    }
    {
        TDealManagement_f w;
        w.show();
        // This ledger lists the deals of one customer, so the choice must have taken effect before
        // a deal can be looked up.
        ledgertest::chooseCustomer(w, QStringLiteral("C1"));
        ASSERT_EQ(w.cu_no, c1);
        const int line = w.MaeGrid1->data().findRecord(w.maeNo, second.MaSelectNO);
        ASSERT_GE(line, 0);
        w.ChooseHeader(line);
        trigger(w, "ac_tax");
        const int after = w.MaeGrid1->data().findRecord(w.maeNo, second.MaSelectNO);
        ASSERT_GE(after, 0);
        EXPECT_EQ(w.MaeGrid1->data().text(after, w.maeTax), "발행");
    }
    EXPECT_EQ(seen, (QStringList{"가나상사(주)", "볼펜", "공책", "4,100", "가나상사(주)", "볼펜",
                                 "공책", "4,100"}));
    // The numbers follow the order of completion: the period ledger's invoice takes 0001 and the
    // customer ledger's takes 0002, both in the same volume.
    EXPECT_EQ(rows("select te_bun2, te_salesum from tex order by te_bun2"),
              (QStringList{"0001|4100", "0002|4100"}));
    // The mark as stored, not just as shown. Ordering by cs_no puts the first saved deal first,
    // and the filter on 'A' keeps other kinds of entries out of the comparison.
    EXPECT_EQ(rows("select cs_no, cs_tax from maechul_sum where cs_gbcode_first = 'A' order by "
                   "cs_no"),
              (QStringList{QStringLiteral("%1|Y").arg(first.MaSelectNO),
                           QStringLiteral("%1|Y").arg(second.MaSelectNO)}));
}

// The deal mixes a taxed line with an exempt one, and only the exempt one may reach this form. 쌀
// is the second line of the deal but must stand in the first row of the invoice, so a line left
// out leaves no gap.
TEST_F(TaxFormTest, TheDealFormsPaperExemptInvoiceTakesOnlyExemptLines) {
    deals::DealDraft d = sale(1, 0, 0);
    d.goods.push_back(line(p2, QStringLiteral("쌀"), 2, 15000, 30000, 0, QStringLiteral("N")));
    auto f = openSaved(d);
    recorder.onModal = [&](QDialog* dialog) {
        auto* form = qobject_cast<TTaxE_f*>(dialog);
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        EXPECT_EQ(form->lines[0].product->text(), QStringLiteral("쌀"));
        EXPECT_EQ(form->lines[1].product->text(), QString());
        // The total is that of the exempt line alone, 2 x 15,000 = 30,000; the taxed line must not
        // be counted in although it was part of the deal.
        EXPECT_EQ(form->ced_handsum->value().value(), 30000);
        EXPECT_EQ(form->Edt_empty->text(), "5");
        form->ac_ext->trigger();
        return form->result();
    };
    f->ac_bil->trigger();
    ASSERT_FALSE(recorder.messages.isEmpty());
    // The notice about the lines left out comes with the hand-over, before anything the form
    // itself might say, so it is looked for as the first message.
    EXPECT_EQ(
        recorder.messages[0].text,
        QStringLiteral("[ 면세 ]제품 거래만 표시 됩니다.\n"
                       "[과세(포함, 별도), 영세율]제품 거래는 [세금계산서]에서 발행하십시오.\n"));
    EXPECT_TRUE(f->chb_tax->isChecked());
    EXPECT_EQ(rows("select bi_bun2, bi_salesum from bil"), QStringList{"0001|30000"});
    EXPECT_EQ(rows("select bd_product, bd_salesum from bildetail"), QStringList{"쌀|30000"});
    EXPECT_EQ(printer.requests.size(), 1);
}

TEST_F(TaxFormTest, TheLedgersRequestsOpenTheRealForms) {
    // What is asked for and what the form must show. The side is fixed for "A" and "B" but left
    // open for the collection "E", which takes no lines although the request carries the same two,
    // and so gives no notice either.
    struct Case {
        const char* what;
        QString className, frm, kind;
        bool gubunEnabled;
        QString gubun, product;
        QStringList notices;
    };
    // Two sentences that reach the user as one message, the second ending in a line break. The tax
    // form names the lines it shows first and then the refused ones; the exempt form has them the
    // other way round.
    const QString refusedTax =
        QStringLiteral("[ 면세 ]제품 거래는 [계산서]창으로 이동하여 발행십시오.");
    const Case cases[] = {
        {"customer ledger, tax, a sale",
         invoice::kTaxForm,
         "DealManagement",
         "A",
         false,
         "매출",
         "볼펜",
         {QStringLiteral("[과세(포함, 별도)]제품 거래만 표시 됩니다.\n") + refusedTax + u'\n'}},
        {"period ledger, exempt, a purchase",
         invoice::kExemptForm,
         "PeriodManagement",
         "B",
         false,
         "매입",
         "쌀",
         {QStringLiteral("[과세(포함, 별도), 영세율]제품 거래는 [세금계산서]에서 발행하십시오.\n"
                         "[ 면세 ]제품 거래만 표시 됩니다.\n")}},
        {"customer ledger, a collection",
         invoice::kTaxForm,
         "DealManagement",
         "E",
         true,
         "매출",
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        QStringList seen;
        recorder.onModal = [&](QDialog* d) {
            // The cast goes to the common base, so the same callback reads the tax form and the
            // exempt form.
            auto* form = dynamic_cast<TTaxBase_f*>(d);
            EXPECT_NE(form, nullptr);
            if (!form) return int(QDialog::Rejected);
            // The last value is the tenth registration box. "123-45-67890" is spread over the
            // boxes without its hyphens, so the box at index 9 holds "0".
            seen << form->dte_date->text() << form->edt_bun2->text()
                 << form->cmb_gubun->currentText() << QString::number(form->cmb_gubun->isEnabled())
                 << form->lines[0].product->text() << form->edt_saup[9]->text();
            d->reject();
            return int(QDialog::Rejected);
        };
        const QString asked = ui::unsavedCloseQuestion();
        // Emptied first so that the "button" expected below can only come from this run and not
        // from the case before.
        programState().click.clear();
        ASSERT_TRUE(
            invoice::runInvoiceForm(c.className, ledgerRequest(c.frm, c.kind, 77), nullptr));
        EXPECT_EQ(seen, (QStringList{"2024-03-05", "0001", c.gubun, QString::number(c.gubunEnabled),
                                     c.product, "0"}));
        // The deal's lines handed over are no stored invoice: closing asks first.
        QStringList notices;
        // The close question is counted apart from the notices, so each list can be compared
        // exactly. A case with a line handed over must ask once, and the collection, which has
        // none, must close without asking.
        int questions = 0;
        for (const auto& m : recorder.messages)
            if (m.text == asked)
                ++questions;
            else
                notices << m.text;
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(questions, c.product.isEmpty() ? 0 : 1);
        EXPECT_EQ(programState().click, "button");
        EXPECT_EQ(programState().frm, "");
    }
}

// Runs a fresh form of the class with a request from the deal form of C1 and hands it to `work`.
template <class Form>
std::unique_ptr<Form> makeForm(int cuNo) {
    // The request has no lines and no registration number, so the form opens empty but for the
    // date and the name. The name is the same whatever customer number is given, so tests that use
    // another customer tell them apart by cu_no.
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.date = QStringLiteral("2024-03-05");
    r.goodsKind = QStringLiteral("A");
    r.cu_no = cuNo;
    r.customer.name = QStringLiteral("가나상사(주)");
    // The form takes the request while it is being constructed, so it has to be in place before
    // make_unique.
    invoice::setRequest(r);
    return std::make_unique<Form>();
}

// Both ways of completing, closing and continuing, must refuse. The name is cleared and no line
// has an amount, so nothing may reach the table or the printer.
TEST_F(TaxFormTest, CompletingWithoutNameOrAmountStaysAndSavesNothing) {
    for (bool close : {true, false}) {
        auto form = makeForm<TTax_f>(c1);
        form->edt_name->clear();
        recorder.messages.clear();
        (close ? form->ac_ext : form->ac_continue)->trigger();
        EXPECT_EQ(recorder.last(), QStringLiteral("발행할 거래처나 제품이 입력되지 않았습니다. "
                                                  "거래처나 제품을 입력하고 출력하십시오."));
        // A dialog that was never accepted has the result 0, so this shows that the refusal did
        // not finish the form.
        EXPECT_EQ(form->result(), 0);
        EXPECT_EQ(count("select count(*) from tex"), 0);
        EXPECT_TRUE(printer.requests.isEmpty());
    }
}

TEST_F(TaxFormTest, AFailedSaveKeepsTheFormAndPrintsNothing) {
    // The line is entered through the bulk boxes: a name, an amount, and btn_ok to write them into
    // the first row. An exempt amount has no VAT to split off, so the total stays 50,000.
    auto form = makeForm<TTaxE_f>(c1);
    form->edt_jaepum->setText(QStringLiteral("쌀"));
    form->ced_hap->setValue(money::Won(50000));
    form->btn_ok->click();
    // Puts the volume 2403 at its last four-digit number, so the save finds no next one. It is
    // done after the form has opened and been filled, so the failure falls on the save and not on
    // an earlier step.
    exec({"insert into serial_count values ('2403', '9999')"});
    recorder.messages.clear();
    form->ac_ext->trigger();
    ASSERT_FALSE(recorder.messages.isEmpty());
    // Only the beginning is compared, because the reason for the failure follows after the line
    // break.
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("계산서를 저장하지 못했습니다.\n")))
        << recorder.last().toStdString();
    // The form stays open with its line and its total, so the user can try again without typing it
    // all once more. No row may be left behind and nothing may be printed for an invoice that was
    // not stored.
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(form->lines[0].product->text(), QStringLiteral("쌀"));
    EXPECT_EQ(form->ced_handsum->value().value(), 50000);
    EXPECT_EQ(count("select count(*) from bil"), 0);
    EXPECT_TRUE(printer.requests.isEmpty());
}

TEST_F(TaxFormTest, ContinuingSavesAndStartsTheNextInvoiceForTheSameCounterpart) {
    auto form = makeForm<TTax_f>(c1);
    // Index 1 is 별도, VAT on top of the amount: 11,000 becomes 11,000 + 1,100 = 12,100. With index
    // 0, 포함, the same entry would be split into 10,000 + 1,000.
    form->cmb_tax_inout->setCurrentIndex(1);
    form->edt_jaepum->setText(QStringLiteral("사무용품"));
    form->ced_hap->setValue(money::Won(11000));
    form->btn_ok->click();
    EXPECT_EQ(form->ced_handsum->value().value(), 12100);
    form->ac_continue->trigger();
    // The next invoice gets the next number and keeps the counterpart, while the lines are
    // emptied. The deal list must be empty too, or the next save would count the deals of the last
    // invoice as its own.
    EXPECT_EQ(form->edt_bun2->text(), "0002");
    EXPECT_EQ(form->edt_name->text(), QStringLiteral("가나상사(주)"));
    EXPECT_EQ(form->lines[0].product->text(), QString());
    EXPECT_TRUE(form->taxList().isEmpty());
    EXPECT_EQ(rows("select te_bun2, te_salegum, te_salevat from tex"),
              QStringList{"0001|11000|1100"});
    EXPECT_EQ(printer.requests.size(), 1);
}

TEST_F(TaxFormTest, DigitBoxesTakeDigitsOnly) {
    auto tax = makeForm<TTax_f>(c1);
    auto exempt = makeForm<TTaxE_f>(c1);
    for (TTaxBase_f* form :
         {static_cast<TTaxBase_f*>(tax.get()), static_cast<TTaxBase_f*>(exempt.get())}) {
        SCOPED_TRACE(form->objectName().toStdString());
        // Key events and focus need a shown and active window: focusWidget() reports nothing for
        // an inactive one. Each form is hidden at the end of its round to make room for the next.
        form->show();
        QApplication::setActiveWindow(form);
        // A box already holding a digit shows both rules. The letter is refused with a message and
        // leaves the 3 alone, and the digit 7 replaces it instead of making "37".
        QLineEdit* five = form->Edt_gong[4];
        five->setText(QStringLiteral("3"));
        five->setFocus();
        recorder.messages.clear();
        QTest::keyClick(five, Qt::Key_A);
        EXPECT_EQ(five->text(), "3");
        EXPECT_EQ(recorder.last(), QStringLiteral("숫자로만 입력하시오."));
        QTest::keyClick(five, Qt::Key_7);
        EXPECT_EQ(five->text(), "7");
        // The tax form moves one box to the right; the exempt form stays.
        EXPECT_EQ(QApplication::focusWidget(), form->model().isTax() ? form->Edt_gong[3] : five);
        // These boxes count from left to right, so a digit moves from index 0 to 1, whereas in
        // Edt_gong the box to the right has the lower index. A refused letter leaves the box
        // empty.
        QLineEdit* saup = form->edt_saup[0];
        saup->setFocus();
        QTest::keyClick(saup, Qt::Key_X);
        EXPECT_EQ(saup->text(), "");
        QTest::keyClick(saup, Qt::Key_1);
        EXPECT_EQ(saup->text(), "1");
        EXPECT_EQ(QApplication::focusWidget(), form->edt_saup[1]);
        form->hide();
    }
}

TEST_F(TaxFormTest, SettingsGiveTheDefaultsOfANewForm) {
    // Stored before the form is made, because a new form takes its defaults from the settings
    // while it is constructed.
    settingsrow::update(dm, {{QStringLiteral("se_youngsu"), QStringLiteral("청구")},
                             {QStringLiteral("se_calc"), QStringLiteral("세액별도")},
                             {QStringLiteral("se_bun"), QStringLiteral("인쇄안함")},
                             {QStringLiteral("se_date"), QStringLiteral("인쇄함")},
                             {QStringLiteral("se_taxpreview"), QStringLiteral("바로인쇄")},
                             {QStringLiteral("ki_sosu_su"), QStringLiteral("2")},
                             {QStringLiteral("my_name"), QStringLiteral("우리상사")}});
    auto form = makeForm<TTax_f>(c1);
    EXPECT_EQ(form->cmb_yc->currentText(), QStringLiteral("청구"));
    EXPECT_EQ(form->cmb_tax_inout->currentText(), QStringLiteral("별도"));
    EXPECT_FALSE(form->cbx_bun->isChecked());
    EXPECT_TRUE(form->cbx_date->isChecked());
    EXPECT_EQ(form->lines[0].su->decimals(), 2);
    EXPECT_EQ(form->lab[1]->text(), QStringLiteral("우리상사"));
    form->edt_jaepum->setText(QStringLiteral("사무용품"));
    form->ced_hap->setValue(money::Won(1000));
    form->btn_ok->click();
    form->ac_ext->trigger();
    ASSERT_EQ(printer.requests.size(), 1);
    // The settings must reach the print request and not just the controls: 바로인쇄 gives no preview,
    // and 인쇄안함 for the number turns printNumber off. 청구 is stored as "c", and 별도 keeps 1,000 as
    // the supply with 100 added.
    EXPECT_FALSE(printer.requests[0].preview);
    EXPECT_FALSE(printer.requests[0].printNumber);
    EXPECT_EQ(rows("select te_yc, te_salegum, te_salevat from tex"), QStringList{"c|1000|100"});
}

TEST_F(TaxFormTest, PrintPreferencesAreStoredAtOnce) {
    settingsrow::update(dm, {{QStringLiteral("se_memo_prn"), QStringLiteral("인쇄함")}});
    auto form = makeForm<TTax_f>(c1);
    EXPECT_TRUE(form->cbx_memo->isChecked());
    // click() both toggles the box and sends the signal of a user's click. The setting is read
    // back without completing the form, so the change is stored at the click itself.
    form->cbx_memo->click();
    EXPECT_EQ(settingsrow::text(dm, QStringLiteral("se_memo_prn")), QStringLiteral("인쇄안함"));
    // The other form class is used on purpose: both forms share this preference, so a change made
    // in one must show in the next of either kind.
    auto next = makeForm<TTaxE_f>(c1);
    EXPECT_FALSE(next->cbx_memo->isChecked());
    // 포함/별도: a chosen item is stored; a list closed without a choice stores nothing.
    settingsrow::update(dm, {{QStringLiteral("se_calc"), QStringLiteral("세액별도")}});
    form->cmb_tax_inout->setCurrentIndex(-1);
    // Qt sends activated() only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself. Index -1 stands for no choice and must leave 세액별도 in place.
    emit form->cmb_tax_inout->activated(-1);
    EXPECT_EQ(settingsrow::text(dm, QStringLiteral("se_calc")), QStringLiteral("세액별도"));
    form->cmb_tax_inout->setCurrentIndex(0);
    emit form->cmb_tax_inout->activated(0);
    EXPECT_EQ(settingsrow::text(dm, QStringLiteral("se_calc")), QStringLiteral("세액포함"));
}

// The customer chosen in the real customer search writes its trade name (cu_name) into both
// the customer box and the trade-name box of either paper form, never its nickname.
TEST_F(TaxFormTest, TheCustomerSearchWritesTheTradeNameIntoTheCustomerBox) {
    // The button opens the search through the registered windows, so the real search must be
    // registered before it is clicked.
    lookups::registerWindows();
    const struct {
        const char* tag;
        // Each form starts with customer c2 and the search picks c1, so the change of cu_no shows
        // that the choice arrived.
        std::function<std::unique_ptr<TTaxBase_f>()> make;
    } cases[] = {
        {"Tax_0", [this] { return makeForm<TTax_f>(c2); }},
        {"TaxE_0", [this] { return makeForm<TTaxE_f>(c2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::unique_ptr<TTaxBase_f> f = c.make();
        QString tagSeen;
        recorder.onModal = [&](QDialog* d) {
            auto* find = qobject_cast<TCustomerFind_f*>(d);
            if (!find) return 0;
            // Read while the search is open, because the tag is what tells it which form to write
            // into.
            tagSeen = programState().frm;
            find->edt_find->setText(QStringLiteral("가나"));
            find->btn_find->click();
            find->btn_choice->click();
            return find->result();
        };
        f->btn_cu->click();
        // The callback holds a reference to tagSeen, which ends with this round, so it must not
        // outlive it.
        recorder.onModal = nullptr;
        EXPECT_EQ(tagSeen, QString::fromLatin1(c.tag));
        EXPECT_EQ(f->cu_no(), c1);
        EXPECT_EQ(f->ced_cu->text(), QStringLiteral("가나상사(주)"));
        EXPECT_EQ(f->edt_name->text(), QStringLiteral("가나상사(주)"));
    }
}

TEST_F(TaxFormTest, TheSearchesWriteIntoTheFormUnderItsTags) {
    // Both forms are open together, so the tags have to lead to the right one: "Tax_" names the
    // tax form and "TaxE_" the exempt form. After the tag, 0 is the customer box, and in the tax
    // form 5 is the bulk item box.
    auto tax = makeForm<TTax_f>(c1);
    auto exempt = makeForm<TTaxE_f>(c1);
    // An edit of a stored invoice: choosing a customer makes it a new one with its own number.
    tax->model().editing = true;
    tax->model().editNo = 9;
    tax->edt_bun2->setText(QStringLiteral("0013"));
    tax->model().bun2 = QStringLiteral("0013");
    CustomerPick pick;
    pick.cu_no = c2;
    pick.cu_nick = QStringLiteral("다라");
    pick.cu_name = QStringLiteral("다라물산");
    pick.saupBoxes = invoices::InvoiceModel::saupBoxesOf(QStringLiteral("2148612345"));
    pick.cu_daepyo = QStringLiteral("이대표");
    // Set to another value first, so that the "button" found after the pick is known to have been
    // written by it.
    programState().click = QStringLiteral("grid");
    ASSERT_EQ(customerlookup::target(QStringLiteral("Tax_0")), tax.get());
    customerlookup::target(QStringLiteral("Tax_0"))->applyCustomer(pick);
    EXPECT_EQ(tax->cu_no(), c2);
    EXPECT_EQ(tax->ced_cu->text(), QStringLiteral("다라물산"));
    EXPECT_EQ(tax->edt_name->text(), QStringLiteral("다라물산"));
    // The ten digits go one to a box, so in 2148612345 the boxes at index 3 and 4 hold 8 and 6.
    EXPECT_EQ(tax->edt_saup[3]->text() + tax->edt_saup[4]->text(), "86");
    EXPECT_EQ(programState().click, "button");
    EXPECT_FALSE(tax->model().editing);
    EXPECT_EQ(tax->edt_bun2->text(), "0001");
    ASSERT_EQ(customerlookup::target(QStringLiteral("TaxE_0")), exempt.get());

    // Products: a line takes 1 x the proposed price and is worked out; the bulk box the name.
    tax->cmb_tax_inout->setCurrentIndex(0);
    // The tags count lines from 1 and the array from 0, so "Tax_2" writes into lines[1]. The price
    // asked for is the selling price for c2, the customer picked just above.
    ProductTarget* line2 = productlookup::target(QStringLiteral("Tax_2"));
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->priceSide(), price::Side::Sale);
    EXPECT_EQ(line2->priceCustomer(), c2);
    ProductPick p;
    p.pr_pummyung = QStringLiteral("볼펜");
    p.pr_gukuk = QStringLiteral("0.5mm");
    p.price = money::Decimal3::fromDouble(1100);
    line2->applyProduct(p);
    EXPECT_EQ(tax->lines[1].month->text() + tax->lines[1].day->text(), "0305");
    EXPECT_EQ(tax->lines[1].product->text(), QStringLiteral("볼펜"));
    // With 포함 the price already contains its VAT, so 1,100 is split into 1,000 and 100 and the
    // total stays 1,100. The line's date comes from the invoice's date.
    EXPECT_EQ(tax->lines[1].won->value().value(), 1000);
    EXPECT_EQ(tax->lines[1].tax->value().value(), 100);
    EXPECT_EQ(tax->ced_handsum->value().value(), 1100);
    productlookup::target(QStringLiteral("Tax_5"))->applyProduct(p);
    EXPECT_EQ(tax->edt_jaepum->text(), QStringLiteral("볼펜"));
    // This box takes a name and no price, so it names no price side.
    EXPECT_FALSE(productlookup::target(QStringLiteral("Tax_5"))->priceSide().has_value());
    // An amount of exactly half a won shows the rounding rule: 2.5 goes to the even 2, where
    // rounding half up would give 3.
    p.price = money::Decimal3::fromDouble(2.5);
    productlookup::target(QStringLiteral("TaxE_1"))->applyProduct(p);
    EXPECT_EQ(exempt->lines[0].won->value().value(), 2);  // half to even
    EXPECT_EQ(exempt->ced_handsum->value().value(), 2);
}

// Choosing another kind only locks the form; btn_kind_choice confirms it and begins again with
// empty lines. Nothing was saved here, so the number is still 0001 after the switch.
TEST_F(TaxFormTest, TheKindSwitchLocksTheFormUntilChosenAndStartsAFreshInvoice) {
    auto form = makeForm<TTax_f>(c1);
    form->edt_jaepum->setText(QStringLiteral("부품"));
    form->ced_hap->setValue(money::Won(11000));
    form->cmb_tax_inout->setCurrentIndex(0);
    form->btn_ok->click();
    form->rdo_kind_b->click();
    EXPECT_FALSE(form->edt_name->isEnabled());
    EXPECT_FALSE(form->lines[0].su->isEnabled());
    EXPECT_FALSE(form->Edt_gong[0]->isEnabled());
    // A zero-rated invoice has no VAT to put inside or on top, so the choice between the two is
    // hidden.
    EXPECT_TRUE(form->cmb_tax_inout->isHidden());
    EXPECT_TRUE(form->btn_kind_choice->isEnabled());
    form->btn_kind_choice->click();
    EXPECT_TRUE(form->edt_name->isEnabled());
    // The form is open again except for what the kind and the numbering settle: the VAT box of a
    // line stays locked, and so does the volume.
    EXPECT_FALSE(form->lines[0].tax->isEnabled());
    EXPECT_FALSE(form->edt_bun1->isEnabled());
    EXPECT_EQ(form->lines[0].product->text(), QString());
    EXPECT_EQ(form->edt_bun2->text(), "0001");
    // The name and amount in the bulk boxes outlive the switch, so nothing is typed again. The
    // same 11,000 that was 10,000 + 1,000 under 포함 now goes in whole with VAT 0.
    form->btn_ok->click();  // the bulk amount is zero-rated now
    EXPECT_EQ(form->lines[0].won->value().value(), 11000);
    EXPECT_EQ(form->lines[0].tax->value().value(), 0);
    form->rdo_kind_a->click();
    EXPECT_FALSE(form->cmb_tax_inout->isHidden());
    form->btn_kind_choice->click();
    EXPECT_TRUE(form->lines[0].tax->isEnabled());
}

TEST_F(TaxFormTest, EnterMovesAlongTheFormAndRefusesLinesWithoutAmounts) {
    auto tax = makeForm<TTax_f>(c1);
    auto exempt = makeForm<TTaxE_f>(c1);
    // One key press: the box it starts in, where the focus must land, and the message expected. An
    // empty message means that the move is made without a word; where there is one, `to` is the
    // same box as `from`.
    struct Case {
        const char* what;
        TTaxBase_f* form;
        QWidget* from;
        QWidget* to;
        QString message;
    };
    // In the tax form a line ends with its VAT box, in the exempt form with its supply box, and
    // from there Enter goes on to the next line. Index 3 is the last of the four lines, so its VAT
    // leads to the completing button instead.
    const Case cases[] = {
        {"name to representative", tax.get(), tax->edt_name, tax->edt_captain, ""},
        {"item of the counterpart to line 1", tax.get(), tax->edt_jongmok, tax->lines[0].product,
         ""},
        {"the last registration box to the name", tax.get(), tax->edt_saup[9], tax->edt_name, ""},
        {"month to day", tax.get(), tax->lines[1].month, tax->lines[1].day, ""},
        {"quantity to price", tax.get(), tax->lines[1].su, tax->lines[1].dan, ""},
        {"supply to VAT", tax.get(), tax->lines[1].won, tax->lines[1].tax, ""},
        {"VAT to the next line", tax.get(), tax->lines[1].tax, tax->lines[2].product, ""},
        {"the last VAT to 완료닫기", tax.get(), tax->lines[3].tax, tax->btn_ext, ""},
        {"an emptied VAT stays", tax.get(), tax->lines[0].tax, tax->lines[0].tax,
         "공급가액이나 세액이 입력되지 않았습니다."},
        {"the payment split to the last VAT", tax.get(), tax->ced_bill, tax->lines[3].tax, ""},
        {"bulk item to its amount", tax.get(), tax->edt_jaepum, tax->ced_hap, ""},
        {"exempt supply to the next line", exempt.get(), exempt->lines[0].won,
         exempt->lines[1].product, ""},
        {"exempt emptied amount stays", exempt.get(), exempt->lines[3].won, exempt->lines[3].won,
         "공급가액이 입력되지 않았습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown and activated for the same reason as in the digit box test: without an active
        // window the focus would not move.
        c.form->show();
        QApplication::setActiveWindow(c.form);
        c.from->setFocus();
        // The user empties the box: a box left alone shows 0.
        if (!c.message.isEmpty()) static_cast<QLineEdit*>(c.from)->clear();
        recorder.messages.clear();
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
        // With no message recorded last() is empty, so this one comparison also proves that an
        // ordinary move says nothing.
        EXPECT_EQ(recorder.last(), c.message);
        c.form->hide();
    }
}

// 현금 typed far past the invoice's total is told on leaving the box, once for the same sums;
// the same total paid in full says nothing.
TEST_F(TaxFormTest, PaymentsOverTheTotalAreToldOnLeavingTheBox) {
    auto form = makeForm<TTax_f>(c1);
    form->show();
    form->lines[0].won->setText(QStringLiteral("9000"));
    form->lines[0].tax->setText(QStringLiteral("900"));
    // setText changes only what the box shows; commitText takes it over as the value. ApplyAmount
    // then adds up the lines, 9,000 + 900 = 9,900, the total the payments are held against.
    form->lines[0].won->commitText();
    form->lines[0].tax->commitText();
    form->ApplyAmount();
    ASSERT_EQ(form->ced_handsum->value(), money::Won(9900));
    // Gives back the messages of one visit to the box. The events are processed before the
    // messages are read, so that a check put off until after the signal is counted too.
    const auto leave = [&](const QString& cash) {
        recorder.messages.clear();
        // As leaving the box does: the figure taken, then the box's end of editing.
        form->ced_money->setText(cash);
        form->ced_money->commitText();
        emit form->ced_money->editingFinished();
        QCoreApplication::processEvents();
        QStringList told;
        for (const auto& m : recorder.messages) told << m.text;
        return told;
    };
    const QStringList over = leave(QStringLiteral("9999999999"));
    ASSERT_EQ(over.size(), 1);
    EXPECT_TRUE(
        over[0].contains(QStringLiteral("합 9,999,999,999원이 합계금액 9,900원보다 많습니다")))
        << over[0].toStdString();
    // The same figures are not told twice. 9,900 equals the total and is no excess, and 10,000 is
    // told again because the sums have changed since the last notice.
    EXPECT_TRUE(leave(QStringLiteral("9999999999")).isEmpty());
    EXPECT_TRUE(leave(QStringLiteral("9900")).isEmpty());
    EXPECT_EQ(leave(QStringLiteral("10000")).size(), 1);
    form->hide();
}

TEST_F(TaxFormTest, APurchaseStandsTheCounterpartAsTheSupplier) {
    for (const char* kind : {"A", "C"}) {
        SCOPED_TRACE(kind);
        invoice::InvoiceOpenRequest r = ledgerRequest("DealManagement", kind, 5);
        // Without lines the form opens with no notice, and the test is left with the side of the
        // deal alone.
        r.lines.clear();
        invoice::setRequest(r);
        TTax_f form;
        // The positions of the panels are compared, so the form gets a size and its layout is
        // allowed to run before x() is read.
        form.resize(1180, 640);
        form.show();
        QCoreApplication::processEvents();
        const bool purchase = QString::fromLatin1(kind) == u"C";
        // For the purchase "C" pnl_out stands to the left of pnl_in, and for the sale "A" it does
        // not.
        EXPECT_EQ(form.pnl_out->x() < form.pnl_in->x(), purchase);
        form.hide();
    }
}

TEST_F(TaxFormTest, CancelAsksBeforeDroppingWhatWasTyped) {
    auto form = makeForm<TTax_f>(c1);
    recorder.messages.clear();
    // The date and the customer's name came with the request, and they do not count as something
    // typed.
    form->ac_close->trigger();  // nothing typed: closes at once
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(form->result(), int(QDialog::Rejected));

    auto typed = makeForm<TTax_f>(c1);
    typed->show();
    typed->lines[0].product->setText(QStringLiteral("볼펜"));
    // No keeps the form with its text, and Yes drops it. The form is shown beforehand because
    // isVisible() is what tells the two apart.
    recorder.answers = {ui::Answer::No};
    typed->ac_close->trigger();
    EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
    EXPECT_TRUE(typed->isVisible());
    recorder.answers = {ui::Answer::Yes};
    typed->ac_close->trigger();
    EXPECT_FALSE(typed->isVisible());
    EXPECT_EQ(count("select count(*) from tex"), 0);
}

}  // namespace

namespace {

// A deal's lines handed over into the invoice form are no stored invoice: Esc and the title bar's
// X ask before they go, as after a line typed by hand. They closed silently.
TEST_F(TaxFormTest, HandedOverLinesAreClosedAwayOnlyWhenTheUserSaysSo) {
    // Two different ways through a dialog: Esc ends in reject() and the title bar's X in a close
    // event. A question tied to one of them would miss the other.
    const struct {
        const char* way;
        std::function<void(QDialog&)> close;
    } ways[] = {
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"X", [](QDialog& d) { d.close(); }},
    };
    for (const QString& className : {invoice::kTaxForm, invoice::kExemptForm}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(className.toStdString() + " " + way.way);
            int asked = 0;
            recorder.onModal = [&](QDialog* d) {
                // The form is shown so that isVisible() can tell whether it closed, and the
                // messages are cleared because the notice about the lines left out has already
                // been recorded.
                d->show();
                recorder.messages.clear();
                recorder.answers = {ui::Answer::No};
                way.close(*d);
                // Counted after the refused close only. The second attempt is answered with Yes
                // and has to close the form.
                asked += recorder.last() == ui::unsavedCloseQuestion();
                EXPECT_TRUE(d->isVisible());
                recorder.answers = {ui::Answer::Yes};
                way.close(*d);
                EXPECT_FALSE(d->isVisible());
                return int(d->result());
            };
            ASSERT_TRUE(invoice::runInvoiceForm(className, ledgerRequest("DealManagement", "A", 77),
                                                nullptr));
            recorder.onModal = nullptr;
            EXPECT_EQ(asked, 1);
            // The sum over both tables is 0 only if neither kind of invoice was stored on the way
            // out.
            EXPECT_EQ(count("select count(*) from tex") + count("select count(*) from bil"), 0);
        }
    }
}

// A counterpart's number goes into the ten boxes only when it is a business number; any other
// (a 주민번호, a foreign number) is kept whole beside them, stored as it came and printed whole,
// never cut to its first ten digits ("880101-1234567" stored "880-10-11234") or stripped of its
// letters.
TEST_F(TaxFormTest, ANumberThatIsNoBusinessNumberIsStoredAndPrintedWhole) {
    const struct {
        const char* number;
        const char* boxes;  // the ten boxes joined, "_" for an empty one
        const char* whole;  // beside the boxes
        const char* stored;
    } cases[] = {
        {"1228145738", "1228145738", "", "122-81-45738"},
        {"122-81-45738", "1228145738", "", "122-81-45738"},
        {"880101-1234567", "__________", "880101-1234567", "880101-1234567"},
        {"US-98-7654321A", "__________", "US-98-7654321A", "US-98-7654321A"},
        {"12345", "__________", "12345", "12345"},
        {"", "__________", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The detail rows go with their headers, and the counter goes too, so each number is tried
        // on a data file without invoices.
        exec({"delete from texdetail", "delete from tex", "delete from serial_count"});
        printer.requests.clear();
        // Only the counterpart matters here, so the request has no deal number and no lines, and
        // the one line needed for completing is typed through the bulk boxes.
        invoice::InvoiceOpenRequest r = ledgerRequest(QStringLiteral("DealManagement"), "A", 0);
        r.customer.saupcode = QString::fromUtf8(c.number);
        r.lines.clear();
        invoice::setRequest(r);
        auto form = std::make_unique<TTax_f>();
        form->show();
        QString boxes;
        // Joining the boxes with "_" for an empty one keeps the positions visible: ten empty boxes
        // give ten marks, and a digit that slipped into one of them would show.
        for (QLineEdit* e : form->edt_saup)
            boxes += e->text().isEmpty() ? QStringLiteral("_") : e->text();
        EXPECT_EQ(boxes, QString::fromUtf8(c.boxes));
        EXPECT_EQ(child<QLabel>(form.get(), "lab_saupwhole")->text(), QString::fromUtf8(c.whole));
        form->edt_jaepum->setText(QStringLiteral("사무용품"));
        form->ced_hap->setValue(money::Won(10000));
        form->btn_ok->click();
        form->ac_ext->trigger();
        // A business number is stored with its hyphens however it came, so 1228145738 becomes
        // 122-81-45738. The others are stored letter for letter, and 12345 is not padded or split
        // for being short.
        EXPECT_EQ(rows("select te_saup from tex"), QStringList{QString::fromUtf8(c.stored)});
        ASSERT_EQ(printer.requests.size(), 1);
        EXPECT_EQ(printer.requests[0].invoice.saup, QString::fromUtf8(c.stored));
    }
    // Digits typed into the boxes take the place of the whole number.
    exec({"delete from texdetail", "delete from tex", "delete from serial_count"});
    invoice::InvoiceOpenRequest r = ledgerRequest(QStringLiteral("DealManagement"), "A", 0);
    r.customer.saupcode = QStringLiteral("880101-1234567");
    r.lines.clear();
    invoice::setRequest(r);
    auto form = std::make_unique<TTax_f>();
    form->show();
    // (i + 1) % 10 gives the digits 1 to 9 and then 0, so the boxes read 1234567890 and the stored
    // number must be 123-45-67890, with nothing left of the number that came with the request.
    for (int i = 0; i < 10; ++i) form->edt_saup[size_t(i)]->setText(QString::number((i + 1) % 10));
    form->edt_jaepum->setText(QStringLiteral("사무용품"));
    form->ced_hap->setValue(money::Won(10000));
    form->btn_ok->click();
    form->ac_ext->trigger();
    EXPECT_EQ(rows("select te_saup from tex"), QStringList{"123-45-67890"});
}

// An invoice edited from the list prints the number it is stored under: the store writes no
// number for an edit, and the form printed its 일련번호 boxes empty.
TEST_F(TaxFormTest, AnEditedInvoicePrintsItsStoredNumber) {
    // A first invoice is stored through the form itself, so the edit below has a real row and a
    // number that was really issued.
    auto first = makeForm<TTax_f>(c1);
    first->show();
    first->edt_jaepum->setText(QStringLiteral("사무용품"));
    first->ced_hap->setValue(money::Won(10000));
    first->btn_ok->click();
    first->ac_ext->trigger();
    ASSERT_EQ(rows("select te_bun1, te_bun2 from tex"), QStringList{"2403|0001"});
    const int key = count("select max(te_no) from tex");
    printer.requests.clear();

    // The request of the invoice list names a stored invoice by its key and carries no customer or
    // lines, so the form has to read them from the data file.
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("TaxManagement");
    r.click = QStringLiteral("grid");
    r.invoice_no = key;
    invoice::setRequest(r);
    auto edit = std::make_unique<TTax_f>();
    edit->show();
    edit->edt_name->setText(QStringLiteral("다라물산"));
    // The number is printed only when this box is ticked, so it is set here and does not depend on
    // the stored preference.
    edit->cbx_bun->setChecked(true);
    edit->ac_ext->trigger();
    // One row with the new name shows that the invoice was changed in place: the number stays
    // 2403-0001 and no second invoice was added.
    EXPECT_EQ(rows("select te_bun1, te_bun2, te_name from tex"), QStringList{"2403|0001|다라물산"});
    ASSERT_EQ(printer.requests.size(), 1);
    EXPECT_EQ(printer.requests[0].invoice.bun1, "2403");
    EXPECT_EQ(printer.requests[0].invoice.bun2, "0001");
    const invoices::InvoicePrintModel page =
        invoices::InvoicePrintModel::fromEntry(printer.requests[0], {});
    QString serial;
    // The page has six labels for the serial number, counted from 1. Joined they read "03" from
    // the volume 2403 and then "0001".
    for (int k = 1; k <= 6; ++k) serial += page.text(QStringLiteral("QRLabelBun2_%1").arg(k));
    EXPECT_EQ(serial, "030001");  // the month of the volume, then the issue number
}

}  // namespace
