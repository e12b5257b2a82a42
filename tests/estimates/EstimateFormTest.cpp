// The estimate and purchase-order forms driven through their own boxes and buttons offscreen,
// on a real data file: what lands in the tables, what the user is told, what the form keeps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "EstimateFixture.h"
#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "estimates/Estimate.h"
#include "estimates/EstimateStore.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

namespace {

using estimates::DocKind;
using estimates::EstimateEditRequest;
using estimatetest::dec;

class EstimateFormTest : public estimatetest::EstimateTest {
  protected:
    void SetUp() override {
        EstimateTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        // Previews close at once.
        recorder.onModal = [&](QDialog* d) {
            if (qobject_cast<QPrintPreviewDialog*>(d)) ++previews;
            return 0;
        };
    }
    std::unique_ptr<TEstimate_f> open(DocKind kind, int no = 0) {
        EstimateEditRequest r;
        r.edit = no != 0;
        r.SelectNO = no;
        if (kind == DocKind::Order) return std::make_unique<TOrder_f>(r);
        return std::make_unique<TEstimate_f>(r);
    }
    static void type(ui::NumberBox* box, const QString& text) {
        box->setText(text);
        box->commitText();
    }
    // Types a line into the editor and saves it.
    void addLine(TEstimate_f& f, const QString& name, const QString& su, const QString& dan,
                 int tax, bool typed = true, int prNo = 0) {
        f.ac_add->click();
        f.cb_pummyung->setChecked(typed);
        f.pr_no = prNo;
        f.edt_pummyung->setText(name);
        f.cmb_tax->setCurrentIndex(tax);
        type(f.ced_salesu, su);
        type(f.ced_saledan, dan);
        f.ac_sav->click();
    }
    int previews = 0;
};

TEST_F(EstimateFormTest, NewEstimateWithMixedVatLinesIsStoredWithItsWords) {
    auto f = open(DocKind::Estimate);
    f->cmb_kbgubun->setCurrentIndex(2);
    f->edt_susin->setText(QStringLiteral("가나상사"));
    addLine(*f, QStringLiteral("볼펜"), "3", "1100", 0, false, p1);
    addLine(*f, QStringLiteral("수리비"), "1", "50000", 1);
    addLine(*f, QStringLiteral("도서"), "2", "15000", 2);
    // 3,300 + 55,000 + 30,000
    EXPECT_EQ(f->cxPageControl1->tabText(0), QStringLiteral("금액 : 팔만팔천삼백원정(₩88,300)"));
    EXPECT_TRUE(f->ac_extExecute());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(testsupport::firstRow(dm->Sale_Database1,
                                    "select es_kb_gubun, es_date, es_susin, es_cu_no, es_gum, "
                                    "es_state from estimate"),
              (QStringList{"납품서", "2024-05-02", "가나상사", "0", "88300", "N"}));
    EXPECT_EQ(testsupport::allRows(dm->Sale_Database1,
                                   "select ed_pr_no, ed_pummyung, ed_salegum, ed_salevat, "
                                   "ed_salesum, ed_vat from es_detail order by ed_no"),
              (QStringList{QStringLiteral("%1|볼펜|3000|300|3300|I").arg(p1),
                           "0|수리비|50000|5000|55000|O", "0|도서|30000|0|30000|N"}));
}

// A line rewritten with 품명 ticked names no product, as a new one does.
TEST_F(EstimateFormTest, RewrittenTypedLineStoresNoProduct) {
    auto f = open(DocKind::Estimate);
    f->edt_susin->setText(QStringLiteral("가나상사"));
    addLine(*f, QStringLiteral("볼펜"), "1", "1000", 0, false, p1);
    f->gridClick(0);
    EXPECT_FALSE(f->cb_pummyung->isChecked());
    f->cb_pummyung->setChecked(true);
    f->edt_pummyung->setText(QStringLiteral("볼펜(특주)"));
    f->ac_sav->click();
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_EQ(scalar("select ed_pr_no || '|' || ed_pummyung from es_detail"), "0|볼펜(특주)");
}

// The checks before a save, per form and action: the message, the focus, nothing written.
TEST_F(EstimateFormTest, MissingDateOrRecipientIsRefusedWithItsMessage) {
    struct Case {
        DocKind kind;
        bool date, recipient;
        int action;  // 0 완료닫기, 1 완료연속, 2 출력
        const char* message;
    };
    const Case cases[] = {
        {DocKind::Estimate, false, true, 0, "작성일을 입력하지 않았습니다. 작성일을 입력하십시오."},
        {DocKind::Estimate, true, false, 0, "수신처를 입력하지 않았습니다. 수신처를 입력하십시오."},
        {DocKind::Estimate, true, false, 2, "수신처를 입력하지 않았습니다. 수신처를 입력하십시오."},
        {DocKind::Order, true, false, 0, "발주처를 입력하지 않았습니다. 발주처를 입력하십시오."},
        {DocKind::Order, true, false, 1, "발주처를 입력하지 않았습니다. 발주처를 입력하십시오."},
        {DocKind::Order, true, false, 2, "수신처를 입력하지 않았습니다. 수신처를 입력하십시오."},
        {DocKind::Order, false, false, 2, "작성일을 입력하지 않았습니다. 작성일을 입력하십시오."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto f = open(c.kind);
        if (!c.date) f->dte_date->clear();
        if (c.recipient) f->edt_susin->setText(QStringLiteral("가나상사"));
        addLine(*f, QStringLiteral("볼펜"), "1", "1000", 0);
        recorder.messages.clear();
        const bool done = c.action == 0   ? f->ac_extExecute()
                          : c.action == 1 ? f->ac_continueExecute()
                                          : f->ac_prtExecute();
        EXPECT_FALSE(done);
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(f->doc.lines.size(), 1u);
        EXPECT_EQ(count("select count(*) from estimate") + count("select count(*) from balju"), 0);
        EXPECT_EQ(previews, 0);
    }
}

// A save the database refuses is said, and the form keeps the document: 완료닫기 does not
// close and 완료연속 does not empty it.
TEST_F(EstimateFormTest, FailedSaveIsSaidAndTheFormKeepsTheDocument) {
    exec({"create exception estimate_form_refuse 'refused'",
          "create trigger estimate_form_refuse for estimate before insert as begin "
          "exception estimate_form_refuse; end"});
    auto f = open(DocKind::Estimate);
    f->edt_susin->setText(QStringLiteral("가나상사"));
    addLine(*f, QStringLiteral("볼펜"), "1", "1000", 0);
    for (int action : {0, 1}) {
        recorder.messages.clear();
        EXPECT_FALSE(action == 0 ? f->ac_extExecute() : f->ac_continueExecute());
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("견적서를 저장하지 못했습니다.")));
        EXPECT_EQ(f->result(), 0);
        EXPECT_EQ(f->edt_susin->text(), QStringLiteral("가나상사"));
        EXPECT_EQ(f->doc.lines.size(), 1u);
    }
    EXPECT_EQ(count("select count(*) from estimate"), 0);
    EXPECT_EQ(count("select count(*) from es_detail"), 0);
}

// 완료연속 stores a document and empties the form; a print of the empty form stores nothing and
// must not make the form the edit of the stored one, so the following 완료닫기 leaves it alone.
TEST_F(EstimateFormTest, PrintOfAnEmptyFormDoesNotTurnItIntoAnEditOfTheLastDocument) {
    auto f = open(DocKind::Estimate);
    f->edt_susin->setText(QStringLiteral("가나상사"));
    addLine(*f, QStringLiteral("볼펜"), "1", "1000", 0);
    ASSERT_TRUE(f->ac_continueExecute());
    EXPECT_EQ(count("select count(*) from estimate"), 1);
    EXPECT_TRUE(f->doc.lines.empty());
    f->edt_susin->setText(QStringLiteral("다라물산"));
    EXPECT_TRUE(f->ac_prtExecute());
    EXPECT_EQ(f->InputState, "ins");
    EXPECT_TRUE(f->ac_extExecute());
    EXPECT_EQ(count("select count(*) from estimate"), 1);
    EXPECT_EQ(count("select count(*) from es_detail"), 1);

    // A print of a document with lines stores it and goes on as its edit: closing without a
    // change writes nothing more.
    auto g = open(DocKind::Estimate);
    g->edt_susin->setText(QStringLiteral("마바상회"));
    addLine(*g, QStringLiteral("공책"), "2", "500", 1);
    ASSERT_TRUE(g->ac_prtExecute());
    // Both prints previewed, the empty form's too.
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(g->InputState, "edt");
    const int no = g->doc.no;
    EXPECT_NE(no, 0);
    EXPECT_TRUE(g->ac_extExecute());
    EXPECT_EQ(count("select count(*) from estimate"), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from estimate where es_no = %1").arg(no)), 1);
}

// A stored document opened again: closing unchanged writes nothing; a line saved unchanged
// stores it anew under a new number, the taken line keeping its deal date.
TEST_F(EstimateFormTest, EditingAStoredDocumentFollowsTheSaveRules) {
    estimates::EstimateDraft d = draft(2);
    ASSERT_TRUE(estimates::EstimateStore(dm, DocKind::Estimate).save(d, {}).ok);
    exec({QStringLiteral("update es_detail set ed_state = 'Y', ed_nab_date = '2024-05-09' where "
                         "ed_no = %1")
              .arg(d.lines[0].edno)});
    const QStringList before =
        testsupport::allRows(dm->Sale_Database1,
                             "select e.*, l.* from estimate e join es_detail l on "
                             "l.ed_dno = e.es_no order by l.ed_no");
    {
        auto f = open(DocKind::Estimate, d.no);
        EXPECT_EQ(f->edt_susin->text(), QStringLiteral("가나상사"));
        EXPECT_EQ(f->cmb_kbgubun->currentText(), QStringLiteral("견적서"));
        EXPECT_EQ(f->doc.lines.size(), 2u);
        EXPECT_TRUE(f->ac_extExecute());
    }
    EXPECT_EQ(testsupport::allRows(dm->Sale_Database1,
                                   "select e.*, l.* from estimate e join es_detail l on "
                                   "l.ed_dno = e.es_no order by l.ed_no"),
              before);
    auto f = open(DocKind::Estimate, d.no);
    f->gridClick(1);
    f->ac_sav->click();
    EXPECT_EQ(f->ContentEditCheck, "yes");
    ASSERT_TRUE(f->ac_extExecute());
    EXPECT_EQ(count(QStringLiteral("select count(*) from estimate where es_no = %1").arg(d.no)), 0);
    EXPECT_EQ(scalar("select es_state from estimate"), "M");
    EXPECT_EQ(scalar("select list(trim(ed_state) || coalesce(trim(ed_nab_date), ''), ',') from "
                     "(select ed_state, ed_nab_date from es_detail order by ed_no)"),
              "Y2024-05-09,N");
}

// A quantity that is no number is refused in its box, which keeps the old value.
TEST_F(EstimateFormTest, QuantityTextThatIsNoNumberIsRefusedInTheEditor) {
    auto f = open(DocKind::Order);
    type(f->ced_salesu, "5");
    recorder.messages.clear();
    f->ced_salesu->setText("다섯");
    EXPECT_FALSE(f->ced_salesu->commitText());
    EXPECT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(f->ced_salesu->value(), dec(5));
    // The kind and VAT boxes take only their items.
    EXPECT_FALSE(f->cmb_tax->isEditable());
    auto e = open(DocKind::Estimate);
    EXPECT_FALSE(e->cmb_kbgubun->isEditable());
}

// The pickers write through the form's targets under its tag: the customer brings the
// employee and the VAT kind of new lines, the product its line with the price.
TEST_F(EstimateFormTest, PicksFillTheFormThroughItsTargets) {
    for (const DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        auto f = open(kind);
        const QString tag = kind == DocKind::Estimate ? "Estimate" : "Order";
        CustomerPick c;
        c.cu_no = c1;
        c.cu_code = "C1";
        c.cu_nick = "가나상사";
        c.gradeLetter = "B";
        c.vatLetter = "O";
        c.employee = EmployeePick{d1, "D1", "김담당", "010-1111-2222", "kim@example.com"};
        f->cb_susin->setChecked(true);
        ASSERT_NE(customerlookup::target(tag), nullptr);
        customerlookup::target(tag)->applyCustomer(c);
        EXPECT_FALSE(f->cb_susin->isChecked());
        EXPECT_EQ(f->cu_no, c1);
        EXPECT_EQ(f->clas, "B");
        EXPECT_EQ(f->cmb_tax->currentIndex(), 1);
        EXPECT_EQ(f->edt_mail->text(), "kim@example.com");
        GoodsLinePick g;
        g.pr_no = p2;
        g.code = "P2";
        g.pummyung = "공책";
        g.quantity = dec(4);
        g.price = dec(250);
        ASSERT_NE(goodslinelookup::target(tag), nullptr);
        goodslinelookup::target(tag)->applyGoodsLine(g);
        EXPECT_EQ(f->ced_salesum->value(), money::Won(1100));
        f->ac_sav->click();
        ASSERT_EQ(f->doc.lines.size(), 1u);
        EXPECT_EQ(f->doc.lines[0].prno, p2);
        EXPECT_EQ(f->doc.lines[0].vatKind, "O");
        ASSERT_TRUE(f->ac_extExecute());
        const QString p = kind == DocKind::Estimate ? "es_" : "ba_";
        EXPECT_EQ(scalar("select " + p + "cu_no || '|' || " + p + "da_no || '|' || " + p +
                         "cucode || '|' || " + p + "dacode from " +
                         (kind == DocKind::Estimate ? "estimate" : "balju")),
                  QStringLiteral("%1|%2|C1|D1").arg(c1).arg(d1));
    }
}

// Enter moves through the boxes in the order the form gives, a ticked typed box moving on
// instead of searching.
TEST_F(EstimateFormTest, EnterMovesOn) {
    auto f = open(DocKind::Estimate);
    f->show();
    f->cb_susin->setChecked(true);
    f->cb_damdang->setChecked(true);
    f->cb_pummyung->setChecked(true);
    const std::pair<QWidget*, QWidget*> steps[] = {
        {f->edt_susin, f->edt_reference},   {f->edt_reference, f->edt_condition},
        {f->edt_condition, f->edt_enddate}, {f->edt_enddate, f->ac_add},
        {f->edt_msg1, f->edt_msg2},         {f->edt_msg4, f->edt_damdang},
        {f->edt_damdang, f->edt_handphon},  {f->edt_handphon, f->edt_mail},
        {f->edt_code, f->edt_pummyung},     {f->edt_pummyung, f->edt_gukuk},
        {f->edt_gukuk, f->edt_danwi},       {f->edt_danwi, f->ced_salesu},
        {f->ced_salesu, f->ced_saledan},    {f->ced_saledan, f->edt_bigo},
    };
    for (const auto& [from, to] : steps) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), to);
    }
    // Enter in the remark saves the line.
    f->edt_pummyung->setText("메모지");
    type(f->ced_salesu, "1");
    type(f->ced_saledan, "100");
    QTest::keyClick(f->edt_bigo, Qt::Key_Return);
    EXPECT_EQ(f->doc.lines.size(), 1u);

    // The purchase order's line goes the same way: Enter after 단가 to 비고, and Enter there
    // saves the line rather than leaving it unsaved on the 저장 button.
    auto o = open(DocKind::Order);
    o->show();
    o->cb_pummyung->setChecked(true);
    o->edt_pummyung->setText("메모지");
    type(o->ced_salesu, "2");
    o->ced_saledan->setFocus();
    QTest::keyClicks(o->ced_saledan, "150");
    QTest::keyClick(o->ced_saledan, Qt::Key_Return);
    EXPECT_EQ(o->focusWidget(), o->edt_bigo);
    o->edt_bigo->setText("급함");
    QTest::keyClick(o->edt_bigo, Qt::Key_Return);
    ASSERT_EQ(o->doc.lines.size(), 1u);
    EXPECT_EQ(o->doc.lines[0].pummyung, "메모지");
    EXPECT_EQ(o->doc.lines[0].dan, money::Decimal3::fromDouble(150));
    EXPECT_EQ(o->doc.lines[0].message, "급함");
}

// The purchase-order form's own ways: a changed date sends the focus to the product box, and a
// line's money follows a new VAT kind when the drop-down closes, not on every change of the
// item; the estimate form recomputes at once and leaves the focus where it is.
TEST_F(EstimateFormTest, TheOrderFormRecomputesWhenTheVatListClosesAndMovesOnAfterADate) {
    for (DocKind kind : {DocKind::Order, DocKind::Estimate}) {
        const bool order = kind == DocKind::Order;
        SCOPED_TRACE(order ? "order" : "estimate");
        auto f = open(kind);
        f->show();
        f->cb_pummyung->setChecked(true);
        f->ac_add->click();
        f->cmb_tax->setCurrentIndex(0);  // 포함
        type(f->ced_salesu, "1");
        type(f->ced_saledan, "1100");
        ASSERT_EQ(f->ced_salevat->value(), money::Won(100));
        f->cmb_tax->setCurrentIndex(1);  // 별도
        EXPECT_EQ(f->ced_salevat->value(), money::Won(order ? 100 : 110));
        f->cmb_tax->showPopup();
        f->cmb_tax->hidePopup();
        EXPECT_EQ(f->ced_salevat->value(), money::Won(110));

        f->edt_susin->setFocus();
        f->dte_delivery->setDate(QDate(2024, 6, 1));
        EXPECT_EQ(f->focusWidget() != f->edt_susin, order);
        if (order)
            EXPECT_TRUE(f->focusWidget() == f->edt_code || f->focusWidget() == f->edt_pummyung);
    }
}

// The order form moves on to the lines after a changed date, but not over the clerk's click into
// another box that took the typed date as it left the date box.
TEST_F(EstimateFormTest, AClickAfterAnOrderDateChangeKeepsTheClerksFocus) {
    auto f = open(DocKind::Order);
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    for (ui::DateBox* box : {f->dte_date, f->dte_delivery}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QLineEdit* date = box->lineEdit();
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        date->setSelection(8, 2);
        QTest::keyClicks(date, box == f->dte_date ? QStringLiteral("12") : QStringLiteral("20"));
        f->edt_susin->clear();
        QTest::mouseClick(f->edt_susin, Qt::LeftButton, {}, QPoint(6, f->edt_susin->height() / 2));
        // Hangul as a keyboard sends it: one key event with its text a syllable.
        for (const QChar c : QStringLiteral("남부"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), f->edt_susin);
        EXPECT_EQ(f->edt_susin->text(), QStringLiteral("남부"));
        EXPECT_EQ(f->edt_pummyung->text(), QString());
    }
    EXPECT_EQ(f->dte_date->text(), QStringLiteral("2024-05-12"));
    EXPECT_EQ(f->dte_delivery->text(), QStringLiteral("2024-05-20"));
}

// The sum row under the lines counts the items and sums quantity and the money columns, in the
// order form as in the estimate form; unit prices of different goods add up to nothing.
TEST_F(EstimateFormTest, TheSumRowHoldsTheQuantityInBothForms) {
    for (DocKind kind : {DocKind::Order, DocKind::Estimate}) {
        SCOPED_TRACE(kind == DocKind::Order ? "order" : "estimate");
        auto f = open(kind);
        addLine(*f, QStringLiteral("볼펜"), "3", "1100", 0);
        addLine(*f, QStringLiteral("공책"), "2", "500", 0);
        const ui::GridData& g = f->cxGrid1->data();
        QStringList sums;
        for (int i = 0; i < int(g.footerSummaries().size()); ++i)
            sums << g.column(g.footerSummaries()[size_t(i)].column).caption + u'=' +
                        g.footerText(i);
        EXPECT_EQ(sums, (QStringList{"품명=2", "수량=5", "금액=3,909", "세액=391", "합계=4,300"}));
    }
}

// 취소닫기 asks before dropping what was typed or a line saved; an untouched form closes at once.
TEST_F(EstimateFormTest, CancelCloseAsksOnlyWhenSomethingIsUnsaved) {
    struct Case {
        const char* name;
        std::function<void(TEstimate_f&)> edit;
        bool asks;
    };
    const Case cases[] = {
        {"untouched", [](TEstimate_f&) {}, false},
        {"recipient typed", [](TEstimate_f& f) { f.edt_susin->setText("가"); }, true},
        {"line saved",
         [this](TEstimate_f& f) { addLine(f, QStringLiteral("볼펜"), "1", "100", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = open(DocKind::Estimate);
        f->show();
        c.edit(*f);
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        f->ac_closeExecute();
        EXPECT_EQ(recorder.messages.size(), c.asks ? 1 : 0);
        EXPECT_EQ(f->isVisible(), c.asks);
        recorder.answers.clear();
    }
}

// A hurried clerk with typed work: Esc and the title bar's X ask before anything goes, No keeps
// every box, Yes closes.
// The default messages of the settings are the estimate's: a new estimate starts with them, a
// new purchase order with none. A box filled with a text longer than it shows starts at the
// text's beginning: the messages of a new estimate, a recipient picked, and every box of a
// stored document opened again.
TEST_F(EstimateFormTest, TheDefaultMessagesAreTheEstimatesAndLongTextsShowTheirStart) {
    const QString sentence = QStringLiteral(
        "상기 단가는 원자재 가격에 따라 변동될 수 있으며 견적일로부터 15일간 유효합니다.");
    const QString name = QStringLiteral("대덕연구단지구내식당위탁운영한빛푸드센터");
    settingsrow::update(dm, {{"ku_msg1", sentence}});
    for (const DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        SCOPED_TRACE(kind == DocKind::Estimate ? "estimate" : "order");
        auto f = open(kind);
        f->show();
        EXPECT_EQ(f->edt_msg1->text(), kind == DocKind::Estimate ? sentence : QString());
        EXPECT_EQ(f->edt_msg1->cursorPosition(), 0);
        CustomerPick c;
        c.cu_no = c1;
        c.cu_code = "C1";
        c.cu_nick = name;
        customerlookup::target(kind == DocKind::Estimate ? "Estimate" : "Order")->applyCustomer(c);
        EXPECT_EQ(f->edt_susin->text(), name);
        EXPECT_EQ(f->edt_susin->cursorPosition(), 0);
        f->edt_msg2->setText(sentence);
        addLine(*f, QStringLiteral("볼펜"), "1", "1000", 0);
        ASSERT_TRUE(f->ac_extExecute());
        const int no = scalar(kind == DocKind::Estimate ? "select max(es_no) from estimate"
                                                        : "select max(ba_no) from balju")
                           .toInt();
        auto again = open(kind, no);
        again->show();
        for (QLineEdit* box : {again->edt_susin, again->edt_msg2}) {
            EXPECT_FALSE(box->text().isEmpty()) << box->objectName().toStdString();
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        }
    }
}

TEST_F(EstimateFormTest, EscAndXAskBeforeTypedWorkGoes) {
    for (const DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        for (const bool esc : {true, false}) {
            SCOPED_TRACE(std::string(kind == DocKind::Estimate ? "estimate " : "order ") +
                         (esc ? "Esc" : "X"));
            auto f = open(kind);
            f->show();
            f->edt_susin->setText(QStringLiteral("가나상사"));
            f->edt_gukuk->setText(QStringLiteral("A4"));
            const auto close = [&] {
                if (esc)
                    QTest::keyClick(f.get(), Qt::Key_Escape);
                else
                    f->close();
            };
            recorder.messages.clear();
            recorder.answers = {ui::Answer::No};
            close();
            EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->edt_susin->text(), QStringLiteral("가나상사"));
            EXPECT_EQ(f->edt_gukuk->text(), QStringLiteral("A4"));
            recorder.answers = {ui::Answer::Yes};
            close();
            EXPECT_FALSE(f->isVisible());
        }
    }
}

}  // namespace
