// The report window design on its telling window: the subject finder, the emptying of the grid
// on every change of a parameter, the refusals, print, export and the layout file.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>

#include "common/lookup/SearchBox.h"
#include "common/period/PeriodShortcutPanel.h"
#include "platform/print/PreviewDialog.h"
#include "platform/text/CodePage.h"
#include "reports/ReportFixture.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

const QString kNoRight = QStringLiteral("출력 권한이 없습니다.");

// Adds the finder and window shortcuts shared by the tests below. GoogleTest builds a new fixture
// object per test, so modals counts the dialogs of one test alone, and it moves only in tests
// whose onModal handler raises it.
class ReportFormTest : public ReportTest {
  protected:
    // The codes of the cards after a search.
    static QStringList cards(ReportForm* w) {
        QStringList out;
        for (int i = 0; i < w->finder->cardCount(); ++i)
            out << w->finder->cxGrid2TV1->texts(i).value(0);
        return out;
    }
    // The item is a position in the finder's own list, which differs by kind of subject: 1 is the
    // code for products but the representative for customers. A refused search leaves the old
    // cards in place, so the result alone does not prove that the search ran.
    static QStringList find(ReportForm* w, int item, const QString& text) {
        w->finder->cmb_find->setCurrentIndex(item);
        w->finder->edt_find->setText(text);
        w->finder->btn_find->click();
        return cards(w);
    }
    TReportProduct18_f* telling() {
        auto* w = open<TReportProduct18_f>("MReportProduct18");
        focusCard(w, productNo("P1"));
        return w;
    }
    int modals = 0;
};

TEST_F(ReportFormTest, FinderSearchesEachKindByItsItemsWithTheTextBound) {
    auto* p = open<TReportProduct18_f>("MReportProduct18");
    EXPECT_EQ(cards(p), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(find(p, 0, QStringLiteral("콜")), QStringList{"P1"});      // name
    EXPECT_EQ(find(p, 0, QStringLiteral("1.5l")), QStringList{"P2"});    // size, any case
    EXPECT_EQ(find(p, 0, QStringLiteral("O'Neil")), QStringList{"P3"});  // a quote
    EXPECT_EQ(find(p, 0, QStringLiteral("100%")), QStringList{"P3"});    // a percent sign
    // As a wildcard this would also match P1, whose size 500ml has a 0 in it; as plain text it
    // matches P3's 100% alone.
    EXPECT_EQ(find(p, 0, QStringLiteral("0%")), QStringList{"P3"});
    EXPECT_EQ(find(p, 0, QStringLiteral("%")), QStringList{"P3"});     // no wildcard
    EXPECT_EQ(find(p, 1, QStringLiteral("p2")), QStringList{"P2"});    // code
    // Item 1 also looks at the group code, and P1 is the one product that has a group.
    EXPECT_EQ(find(p, 1, QStringLiteral("G1")), QStringList{"P1"});    // group code
    EXPECT_EQ(find(p, 2, QStringLiteral("음료")), QStringList{"P1"});  // group name
    EXPECT_EQ(find(p, 0, QStringLiteral("없는품목")), QStringList{});
    EXPECT_TRUE(recorder.messages.isEmpty());

    auto* c = open<TReportProduct12_f>("MReportProduct12");
    EXPECT_EQ(c->finder->cmb_find->count(), 5);
    EXPECT_EQ(cards(c), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(find(c, 0, QStringLiteral("다라")), QStringList{"C2"});
    EXPECT_EQ(find(c, 0, QStringLiteral("o'neil")), QStringList{"C3"});
    EXPECT_EQ(find(c, 1, QStringLiteral("홍길동")), QStringList{"C1"});  // representative
    EXPECT_EQ(find(c, 2, QStringLiteral("777")), QStringList{"C2"});     // telephone
    EXPECT_EQ(find(c, 3, QStringLiteral("종로")), QStringList{"C1"});    // address
    EXPECT_EQ(find(c, 4, QStringLiteral("c3")), QStringList{"C3"});      // code
    // The code search above left C3 as the single card, and the subject is taken from it without a
    // click.
    EXPECT_EQ(c->finder->subjectText(), QStringLiteral("[C3]O'Neil Trading"));

    auto* e = open<TReportEmployee3_f>("MReportEmployee3");
    EXPECT_EQ(cards(e), (QStringList{"E1", "E2"}));
    EXPECT_EQ(find(e, 0, QStringLiteral("영희")), QStringList{"E2"});
    EXPECT_EQ(find(e, 1, QStringLiteral("e1")), QStringList{"E1"});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ReportFormTest, FinderOrderAndLanguageFollowThePreferences) {
    // Written before the windows open, since the order and the input hint are checked as they
    // stand right after opening. In the test above, without these settings, P1 comes first.
    setSetting("ki_orderby", QStringLiteral("제품순"));
    setSetting("ki_pr_language", QStringLiteral("영어"));
    setSetting("ki_cu_language", QStringLiteral("한국어"));
    auto* p = open<TReportProduct18_f>("MReportProduct18");
    // By name: O'Neil 주스, 사이다, 콜라.
    EXPECT_EQ(cards(p), (QStringList{"P3", "P2", "P1"}));
    EXPECT_TRUE(p->finder->edt_find->inputMethodHints() & Qt::ImhLatinOnly);
    auto* c = open<TReportProduct12_f>("MReportProduct12");
    EXPECT_FALSE(c->finder->edt_find->inputMethodHints() & Qt::ImhLatinOnly);
}

TEST_F(ReportFormTest, TextTheCodePageCannotHoldIsRefusedAndTheCardsStay) {
    auto* w = telling();
    const int focused = w->finder->focusedCard();
    // The first syllable alone would match P1, so three cards here mean that the search was
    // dropped whole, not run with the unknown character left out or replaced.
    EXPECT_EQ(find(w, 0, QStringLiteral("콜라😀")), (QStringList{"P1", "P2", "P3"}));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    // Told as a search, not as a save.
    EXPECT_EQ(recorder.last(), lookup::unsearchableMessage(QStringLiteral("😀")));
    EXPECT_EQ(w->finder->focusedCard(), focused);
}

TEST_F(ReportFormTest, EnterInTheSearchTextSearchesAndMovesIntoTheCardsOnlyOnAMatch) {
    auto* w = telling();
    w->activateWindow();
    w->finder->edt_find->setFocus();
    w->finder->edt_find->setText(QStringLiteral("없는품목"));
    // The event lives on the stack and is sent several times; sendEvent delivers it at once and
    // takes no ownership.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->finder->edt_find, &enter);
    EXPECT_EQ(w->finder->cardCount(), 0);
    // Asked of the main window rather than of the application, the focus widget is known even when
    // the test's window is not the active one on the desktop.
    EXPECT_NE(main->focusWidget(), w->finder->cxGrid2);
    w->finder->edt_find->setText(QStringLiteral("사이"));
    QApplication::sendEvent(w->finder->edt_find, &enter);
    EXPECT_EQ(cards(w), QStringList{"P2"});
    EXPECT_EQ(main->focusWidget(), w->finder->cxGrid2);
    QApplication::sendEvent(w->finder->cxGrid2, &enter);
    EXPECT_EQ(main->focusWidget(), w->startdate);
    // Enter in a date moves on as Tab does, and is not taken as a change of the date.
    QApplication::sendEvent(w->startdate, &enter);
    EXPECT_NE(main->focusWidget(), w->startdate);
    EXPECT_EQ(w->startdate->date(), QDate(2026, 12, 1));
}

TEST_F(ReportFormTest, EveryChangeOfAParameterEmptiesTheGridAndOnlyViewFillsIt) {
    auto* w = telling();
    const auto filled = [&] {
        w->btn_view->click();
        return w->grid().recordCount() > 0;
    };
    // The changes run in this order on one window, and the later ones build on the state left
    // before them. Qt's setters send no change signal for a value already held, so a step has to
    // alter something: the shortcut does, because the period by then is 30 November to 30
    // December.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"end date", [&] { w->enddate->setDate(QDate(2026, 12, 30)); }},
        {"start date", [&] { w->startdate->setDate(QDate(2026, 11, 30)); }},
        {"side", [&] { w->cmb_gubun->setCurrentIndex(1); }},
        {"side back", [&] { w->cmb_gubun->setCurrentIndex(0); }},
        {"shortcut", [&] { w->cxGroupBox1->applyShortcut(period::Shortcut::NowMonth); }},
        {"focused card", [&] { w->finder->setFocusedCard(1); }},
        {"search", [&] { w->finder->btn_all->click(); }},
    };
    for (const auto& [what, change] : changes) {
        // The focused card step leaves the second product in focus, and P2 has no deal lines, so
        // without going back to P1 the next fill would come up empty.
        focusCard(w, productNo("P1"));
        // An empty grid before the change would make the check after it pass for nothing.
        ASSERT_TRUE(filled()) << what;
        change();
        EXPECT_EQ(w->grid().recordCount(), 0) << what;
    }
    // The side is a choice of its two items; typed text cannot take it elsewhere.
    EXPECT_FALSE(w->cmb_gubun->isEditable());
    EXPECT_EQ(w->cmb_gubun->count(), 2);
}

TEST_F(ReportFormTest, StartAfterEndGivesAnEmptyGridWithoutAMessage) {
    auto* w = telling();
    // P1 has sales on both 1 and 31 December, so a window that swapped the dates or pulled one to
    // the other would show rows here.
    w->startdate->setDate(QDate(2026, 12, 31));
    w->enddate->setDate(QDate(2026, 12, 1));
    w->btn_view->click();
    EXPECT_EQ(w->grid().recordCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ReportFormTest, WithoutACardViewAndPrintStopWithTheSubjectMessage) {
    // Counts a dialog and closes it at once, so one that opens by mistake shows up in the number
    // instead of holding up the test.
    recorder.onModal = [this](QDialog*) {
        ++modals;
        return int(QDialog::Rejected);
    };
    auto* w = telling();
    EXPECT_EQ(find(w, 0, QStringLiteral("없는품목")), QStringList{});
    w->btn_view->click();
    EXPECT_EQ(recorder.last(), kNoProduct);
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_EQ(w->grid().recordCount(), 0);
    // The print action gives the same text as the view button, so the old message has to go before
    // its own can be checked.
    recorder.messages.clear();
    w->ac_print->trigger();
    EXPECT_EQ(recorder.last(), kNoProduct);
    EXPECT_EQ(modals, 0);

    auto* c = open<TReportProduct12_f>("MReportProduct12");
    find(c, 0, QStringLiteral("없는"));
    c->btn_view->click();
    EXPECT_EQ(
        recorder.last(),
        QStringLiteral("조회할 거래처가 선택되어있지 않습니다. 먼저 거래처를 찾아 선택하시오."));
    auto* e = open<TReportEmployee3_f>("MReportEmployee3");
    find(e, 0, QStringLiteral("없는"));
    e->btn_view->click();
    EXPECT_EQ(recorder.last(),
              QStringLiteral("조회할 담당사원이 선택되어있지 않습니다. 먼저 담당사원을 찾아 "
                             "선택하시오."));
    // The all-lines window has no subject to miss.
    recorder.messages.clear();
    open<TReportProduct3_f>("MReportProduct3")->btn_view->click();
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ReportFormTest, PrintTitleLinesAndPageTextsOnTheRecordedPage) {
    print::PrintedDocument doc;
    // The document is copied out while the preview dialog is still there. doc holds the latest
    // print: the second one below replaces the first.
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        ++modals;
        return int(QDialog::Rejected);
    };
    auto* w = telling();
    w->btn_view->click();
    w->ac_print->trigger();
    ASSERT_EQ(modals, 1);
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation(), QPageLayout::Landscape);
    const QStringList texts = doc.pages[0].texts();
    // 16,500 is the total of P1's five outgoing lines: 10 + 5 - 2 + 1 + 1 = 15 at 1000 makes
    // 15,000, with 1,500 tax.
    for (const char* t :
         {"구분 : 출고", "품목 : [P1]콜라 500ml 병", "기간 : 2026-12-01 ~ 2026-12-31",
          "품목 일자별 입출고 내역", "(주)똠방각하", "거래처명", "16,500"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // These pointers lead into doc, so they are good until the print of the all-lines window
    // replaces it.
    const print::DrawOp* header = doc.pages[0].findText(QStringLiteral("품목 일자별 입출고 내역"));
    const print::DrawOp* footer = doc.pages[0].findText(QStringLiteral("(주)똠방각하"));
    ASSERT_TRUE(header && footer);
    EXPECT_LT(header->rect.top(), 15);
    EXPECT_GT(footer->rect.top(), 180);
    // The title's lines in their order, left-aligned in 굴림 9 pt.
    const print::DrawOp* side = doc.pages[0].findText(QStringLiteral("구분 : 출고"));
    const print::DrawOp* period =
        doc.pages[0].findText(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31"));
    EXPECT_LT(side->rect.top(), period->rect.top());
    EXPECT_TRUE(side->alignment & Qt::AlignLeft);
    EXPECT_EQ(side->font.pointSizeF(), 9);

    // The all-lines window prints the period line alone.
    auto* all = open<TReportProduct3_f>("MReportProduct3");
    all->btn_view->click();
    all->ac_print->trigger();
    // Were the second print missing, doc would still hold the first page, whose side line fails
    // the check below.
    const QStringList allTexts = doc.pages[0].texts();
    EXPECT_TRUE(allTexts.contains(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31")));
    EXPECT_FALSE(allTexts.filter(QStringLiteral("구분 : ")).size());
}

TEST_F(ReportFormTest, WithoutTheRightPrintAndExportRefuseWithoutADialogAndViewStillWorks) {
    recorder.onModal = [this](QDialog*) {
        ++modals;
        return int(QDialog::Rejected);
    };
    programState().permission_report = QStringLiteral("N");
    auto* w = telling();
    w->btn_view->click();
    // The right covers print and export, not reading: the five outgoing lines of P1 in December
    // are there.
    EXPECT_EQ(w->grid().recordCount(), 5);
    for (QToolButton* b : {w->btn_prt, w->btn_excel}) {
        recorder.messages.clear();
        b->click();
        ASSERT_EQ(recorder.messages.size(), 1) << b->objectName().toStdString();
        EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
        EXPECT_EQ(recorder.last(), kNoRight);
    }
    EXPECT_EQ(modals, 0);
}

TEST_F(ReportFormTest, ExportWritesTheGridAndAnUnwritablePathLeavesNoFile) {
    QString target;
    QString proposed;
    // The target is read when the dialog opens, so it has to be set before the press. The proposed
    // name is taken first, since selectFile replaces it.
    recorder.onModal = [&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd) return int(QDialog::Rejected);
        proposed = QFileInfo(fd->selectedFiles().value(0)).fileName();
        fd->selectFile(target);
        return int(QDialog::Accepted);
    };
    recorder.answers = {ui::Answer::No};
    auto* w = telling();
    w->btn_view->click();
    target = home() + QStringLiteral("/out.xlsx");
    w->btn_excel->click();
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("품목 일자별 입출고 내역.")));
    EXPECT_TRUE(QFileInfo(target).size() > 0);

    recorder.messages.clear();
    // The folder does not exist, so the write fails after the dialog has accepted the path.
    target = home() + QStringLiteral("/no-such-folder/out.xlsx");
    w->btn_excel->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_FALSE(recorder.last().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QDir(home() + QStringLiteral("/no-such-folder")).isEmpty() ||
                !QFileInfo::exists(home() + QStringLiteral("/no-such-folder")));
}

TEST_F(ReportFormTest, LayoutSavedComesBackOnReopenAndOriginalRemovesIt) {
    const QString file = home() + QStringLiteral("/TableConf/ReportProduct18.ini");
    auto* w = telling();
    // The indicator style's name is how a window tells that it opened with a saved layout.
    EXPECT_NE(w->cxGrid1->indicatorStyle().name, QStringLiteral("EditedGrid"));
    const int name = w->column(QStringLiteral("cxGrid1TV1cunick"));
    w->grid().setColumnWidth(name, 240);
    w->findChild<QAction*>(QStringLiteral("ac_GroupCustomer"))->trigger();
    w->ac_SettingSave->trigger();
    EXPECT_TRUE(QFileInfo::exists(file));
    // The saved layout is read on opening, so the window has to go and come back; w belongs to the
    // closed window until it is assigned again.
    closeAll();

    w = telling();
    EXPECT_EQ(w->cxGrid1->indicatorStyle().name, QStringLiteral("EditedGrid"));
    EXPECT_EQ(w->grid().arrangement().widths[name], 240);
    EXPECT_EQ(w->grid().groups(),
              std::vector<int>{w->column(QStringLiteral("cxGrid1TV1customer"))});
    w->ac_SettingOriginal->trigger();
    EXPECT_EQ(recorder.last(), QStringLiteral("셋팅을 완료 하였습니다. 열려있는 창을 닫았다 다시 "
                                              "열면 원래 화면이 적용됩니다."));
    EXPECT_FALSE(QFileInfo::exists(file));
    // The open window keeps its layout until it is opened anew.
    EXPECT_EQ(w->grid().arrangement().widths[name], 240);
    closeAll();

    w = telling();
    EXPECT_EQ(w->grid().arrangement().widths[name], 120);
    EXPECT_EQ(w->grid().groups(),
              std::vector<int>{w->column(QStringLiteral("cxGrid1TV1weekdate"))});
}

TEST_F(ReportFormTest, DamagedLayoutFileOpensTheDesignAndIsLeftAlone) {
    const QByteArray junk("\x01\x02 not a layout [[[\nwidth=abc\n");
    writeFile(QStringLiteral("TableConf/ReportProduct18.ini"), junk);
    auto* w = telling();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->cxGrid1->indicatorStyle().name, QStringLiteral("EditedGrid"));
    EXPECT_EQ(w->grid().groups(),
              std::vector<int>{w->column(QStringLiteral("cxGrid1TV1weekdate"))});
    // The same bytes as written: opening neither repairs nor deletes a file it cannot use.
    EXPECT_EQ(readFile(QStringLiteral("TableConf/ReportProduct18.ini")), junk);
}

TEST_F(ReportFormTest, EscapeClosesTheWindowAndTheNextRequestMakesAFreshOne) {
    auto* w = telling();
    w->btn_view->click();
    EXPECT_EQ(w->ac_ext->shortcut(), QKeySequence(Qt::Key_Escape));
    w->btn_ext->click();
    // The closed window is deleted later, through the event queue, and the test body runs no event
    // loop; without this call the global pointer below would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ReportProduct18_f, nullptr);
    EXPECT_TRUE(main->dxTabbedMDIManager1->subWindowList().isEmpty());
    auto* again = open<TReportProduct18_f>("MReportProduct18");
    // The first window had been filled, so an empty grid shows that this one is new and not the
    // old one brought back.
    EXPECT_EQ(again->grid().recordCount(), 0);
}

}  // namespace
