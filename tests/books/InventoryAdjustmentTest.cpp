// The stock adjustment entry and list driven offscreen: ticks and the stock after adjustment,
// memos for every ticked record (hidden ones too), one save under one date, the refusals that
// keep the dialog and its entries, and the delete of the focused row.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "books/Adjustments.h"
#include "books/InventoryAdjustment.h"
#include "books/InventoryManagement.h"
#include "books/StatusFixture.h"
#include "common/data/SettingsRow.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/RefreshableList.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using namespace statusfixture;

struct CountingList : RefreshableList {
    int refreshed = 0;
    void refreshList() override { ++refreshed; }
};

class InventoryAdjustmentTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        saved = programState().nowdate;
        programState().nowdate = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
        a = product(dm, "P1", 12, 0, 0);
        b = product(dm, "P2", 2, 0, 0);
        c = product(dm, "P3", 0, 0, 0, 0, 0, "O");  // closed products are offered too
    }
    void TearDown() override {
        programState().nowdate = saved;
        DataTest::TearDown();
    }
    int record(TInventoryAdjustment_f& w, const QString& code) {
        const ui::GridData& d = w.prGrid1->data();
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.text(r, w.cCode) == code) return r;
        return -1;
    }
    QString stored(const QString& sql) { return scalar(sql); }
    // Types a quantity into a record's 조정수량 as the clerk does, the cell's editor open after.
    static void typeQuantity(TInventoryAdjustment_f& w, int record, const QString& text) {
        QTreeView* tree = w.prGrid1->treeView();
        tree->setFocus();
        tree->setCurrentIndex(w.prGrid1->model()->indexOfRecord(record, w.cEdtsu));
        for (const QChar ch : text) {
            const Qt::Key key = ch == u'-'   ? Qt::Key_Minus
                                : ch == u'.' ? Qt::Key_Period
                                             : Qt::Key(ch.unicode());
            QTest::sendKeyEvent(QTest::Click, w.focusWidget() ? w.focusWidget() : tree, key,
                                QString(ch), Qt::NoModifier);
        }
    }
    QDateTime saved;
    qint64 a = 0, b = 0, c = 0;
};

TEST_F(InventoryAdjustmentTest, QuantitiesTickRecordsAndOneSaveWritesTheTicked) {
    CountingList list;
    TInventoryAdjustment_f w(&list);
    w.show();
    ui::GridData& d = w.prGrid1->data();
    ASSERT_EQ(d.recordCount(), 3);
    // The product number the save writes is no column on screen.
    EXPECT_FALSE(d.isShown(w.cNo));
    const int r1 = record(w, "P1"), r2 = record(w, "P2"), r3 = record(w, "P3");
    EXPECT_TRUE(d.editCell(r1, w.cEdtsu, "5").accepted);
    EXPECT_EQ(d.number(r1, w.cResultsu), 17);
    EXPECT_TRUE(w.isTicked(r1));
    EXPECT_TRUE(d.editCell(r2, w.cEdtsu, "-3").accepted);
    EXPECT_EQ(d.number(r2, w.cResultsu), -1);
    // Set back to 0 it stays ticked and is saved as 0; a memo alone ticks nothing.
    d.editCell(r2, w.cEdtsu, "0");
    EXPECT_TRUE(w.isTicked(r2));
    d.editCell(r3, w.cJukyo, "메모만");
    EXPECT_FALSE(w.isTicked(r3));
    // A quantity that does not parse is refused in the cell.
    const ui::EditResult bad = d.editCell(r3, w.cEdtsu, "12a");
    EXPECT_FALSE(bad.accepted);
    EXPECT_FALSE(bad.message.isEmpty());
    EXPECT_FALSE(w.isTicked(r3));

    w.dte_date->setDate(QDate(2024, 5, 3));
    ASSERT_TRUE(w.prGrid1->commitEdit()) << "commit";
    ASSERT_TRUE(w.ac_extExecute()) << recorder.last().toStdString();
    EXPECT_EQ(list.refreshed, 1);
    EXPECT_EQ(stored("select count(*) from product_edit"), "2");
    EXPECT_EQ(stored(QStringLiteral("select pe_su from product_edit where pe_pr_no = %1").arg(a)),
              "5");
    EXPECT_EQ(stored(QStringLiteral("select pe_su from product_edit where pe_pr_no = %1").arg(b)),
              "0");
    EXPECT_EQ(stored("select count(distinct pe_date) || pe_date from product_edit group by "
                     "pe_date"),
              "12024-05-03");
    EXPECT_EQ(
        stored(QStringLiteral("select pe_pr_code from product_edit where pe_pr_no = %1").arg(a)),
        "P1");
    // The database moves the present stock.
    EXPECT_EQ(stored(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(a)), "17");
}

// 베스트 구리선 at 83.7 kg, adjusted by -2: the clerk reads the stock the file holds, before and
// after, whatever places the shop prefers for quantities; the list shows the 1.7 it then holds.
TEST_F(InventoryAdjustmentTest, StockIsShownAsStoredWhateverPlacesArePreferred) {
    const qint64 wire = product(dm, "P4", 83.7, 0, 0);
    struct Case {
        const char* places;
        const char *now, *after, *counted;
    };
    const Case cases[] = {
        {"0", "83.7", "81.7", "1.7"},
        {"1", "83.7", "81.7", "1.7"},
        {"2", "83.70", "81.70", "1.70"},
        {"3", "83.700", "81.700", "1.700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.places);
        settingsrow::update(dm, {{"ki_sosu_su", QString::fromLatin1(c.places)}});
        TInventoryAdjustment_f w(nullptr);
        w.show();
        ui::GridData& d = w.prGrid1->data();
        const int r = record(w, "P4");
        ASSERT_GE(r, 0);
        auto shown = [&](int column) {
            const ui::GridModel* m = w.prGrid1->model();
            return m->data(m->indexOfRecord(r, column), Qt::DisplayRole).toString();
        };
        EXPECT_EQ(shown(w.cNowsu), c.now);
        ASSERT_TRUE(d.editCell(r, w.cEdtsu, "-2").accepted);
        EXPECT_EQ(shown(w.cResultsu), c.after);
        w.dte_date->setDate(QDate(2024, 5, 3));
        ASSERT_TRUE(w.ac_extExecute()) << recorder.last().toStdString();
        EXPECT_DOUBLE_EQ(
            stored(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(wire))
                .toDouble(),
            81.7);
        // The list reads back an adjustment of 1.7 as such.
        exec(
            {QStringLiteral("update product_edit set pe_su = -1.7 where pe_pr_no = %1").arg(wire)});
        TInventoryManagement_f list;
        list.show();
        const ui::GridData& rows = list.cxGrid1->data();
        ASSERT_EQ(rows.shownRows().size(), 1u);
        const ui::GridModel* m = list.cxGrid1->model();
        EXPECT_EQ(m->data(m->indexOfRecord(rows.shownRows().front(), list.cQty), Qt::DisplayRole)
                      .toString(),
                  QString("-") + c.counted);
        exec({"delete from product_edit",
              QStringLiteral("update product set pr_nowsu = 83.7 where pr_no = %1").arg(wire)});
    }
}

// The shelf holds 83 of the 83.7 the stock shows: the adjustment of -0.7 is taken whatever places
// the shop prefers for quantities (none among them), and a figure finer than the thousandths a
// quantity is stored in is refused in Korean.
TEST_F(InventoryAdjustmentTest, AnAdjustmentTakesThePlacesTheStockShows) {
    const qint64 wire = product(dm, "P4", 83.7, 0, 0);
    struct Case {
        const char* places;
        const char* after;
    };
    const Case cases[] = {{"0", "83"}, {"1", "83.0"}, {"", "83"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.places);
        settingsrow::update(dm, {{"ki_sosu_su", QString::fromLatin1(c.places)}});
        TInventoryAdjustment_f w(nullptr);
        w.show();
        ui::GridData& d = w.prGrid1->data();
        const int r = record(w, "P4");
        ASSERT_GE(r, 0);
        const ui::EditResult finer = d.editCell(r, w.cEdtsu, "-0.0005");
        EXPECT_FALSE(finer.accepted);
        EXPECT_EQ(finer.message,
                  QStringLiteral("[조정수량]에는 소수점 아래 3자리까지 입력할 수 있습니다."));
        const ui::EditResult taken = d.editCell(r, w.cEdtsu, "-0.7");
        ASSERT_TRUE(taken.accepted) << taken.message.toStdString();
        const ui::GridModel* m = w.prGrid1->model();
        EXPECT_EQ(m->data(m->indexOfRecord(r, w.cResultsu), Qt::DisplayRole).toString(), c.after);
        w.dte_date->setDate(QDate(2024, 5, 3));
        ASSERT_TRUE(w.ac_extExecute()) << recorder.last().toStdString();
        EXPECT_DOUBLE_EQ(
            stored(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(wire))
                .toDouble(),
            83);
        exec({"delete from product_edit",
              QStringLiteral("update product set pr_nowsu = 83.7 where pr_no = %1").arg(wire)});
    }
}

TEST_F(InventoryAdjustmentTest, MemosReachHiddenTickedRecordsAndAreCutToTheirBytes) {
    TInventoryAdjustment_f w(nullptr);
    w.show();
    ui::GridData& d = w.prGrid1->data();
    const int r1 = record(w, "P1"), r2 = record(w, "P2"), r3 = record(w, "P3");
    d.editCell(r1, w.cEdtsu, "1");
    d.editCell(r1, w.cJukyo, "파손");
    d.editCell(r2, w.cEdtsu, "2");
    w.setTicked(r3, true);       // by hand, without a quantity
    w.setTicked(r2, false);      // a quantity whose tick was cleared is not saved
    d.setFilter(w.cCode, "P3");  // P1 hidden by the filter row
    ASSERT_EQ(d.shownRows().size(), 1u);
    w.edt_memo->setText("재고실사");
    w.btn_selectallClick();
    EXPECT_EQ(d.text(r1, w.cJukyo), "파손, 재고실사");
    EXPECT_EQ(d.text(r3, w.cJukyo), "재고실사");
    EXPECT_EQ(d.text(r2, w.cJukyo), "");
    d.setText(r3, w.cJukyo, QString(60, QChar(u'가')));  // 120 bytes
    ASSERT_TRUE(w.ac_extExecute()) << recorder.last().toStdString();
    EXPECT_EQ(stored("select count(*) from product_edit"), "2");
    EXPECT_EQ(stored(QStringLiteral("select pe_memo from product_edit where pe_pr_no = %1").arg(a)),
              "파손, 재고실사");
    EXPECT_EQ(stored(QStringLiteral("select pe_memo from product_edit where pe_pr_no = %1").arg(c)),
              QString(50, QChar(u'가')));
    w.btn_selectnoClick();
}

TEST_F(InventoryAdjustmentTest, RefusedAndFailedSavesKeepTheDialogAndWriteNothing) {
    CountingList list;
    TInventoryAdjustment_f w(&list);
    w.show();
    ui::GridData& d = w.prGrid1->data();
    d.editCell(record(w, "P1"), w.cEdtsu, "4");
    d.editCell(record(w, "P2"), w.cEdtsu, "1");
    // A memo the code page cannot hold: refused before anything is written.
    d.setText(record(w, "P2"), w.cJukyo, QStringLiteral("😀"));
    EXPECT_FALSE(w.ac_extExecute());
    EXPECT_FALSE(recorder.last().isEmpty());
    EXPECT_EQ(stored("select count(*) from product_edit"), "0");
    EXPECT_EQ(list.refreshed, 0);
    d.setText(record(w, "P2"), w.cJukyo, QString());

    // The database refuses the second insert: the first is rolled back, the ticks stay.
    exec({"create exception no_adjust 'no'",
          QStringLiteral("create trigger no_p2 for product_edit before insert as begin if "
                         "(new.pe_pr_no = %1) then exception no_adjust; end")
              .arg(b)});
    recorder.messages.clear();
    EXPECT_FALSE(w.ac_extExecute());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(stored("select count(*) from product_edit"), "0");
    EXPECT_TRUE(w.isTicked(record(w, "P1")));
    EXPECT_EQ(d.number(record(w, "P1"), w.cEdtsu), 4);
    EXPECT_EQ(list.refreshed, 0);
}

TEST_F(InventoryAdjustmentTest, TypedAdjustmentsAreClosedAwayOnlyWhenTheUserSaysSo) {
    const struct {
        const char* way;
        std::function<void(TInventoryAdjustment_f&)> close;
    } ways[] = {
        {"Esc", [](TInventoryAdjustment_f& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"X", [](TInventoryAdjustment_f& w) { w.close(); }},
        {"취소닫기", [](TInventoryAdjustment_f& w) { w.ac_close->click(); }},
    };
    const struct {
        const char* work;
        std::function<void(TInventoryAdjustment_f&)> enter;
    } works[] = {
        {"quantity",
         [this](TInventoryAdjustment_f& w) {
             w.prGrid1->data().editCell(record(w, "P2"), w.cEdtsu, "3");
         }},
        {"memo",
         [this](TInventoryAdjustment_f& w) {
             w.prGrid1->data().editCell(record(w, "P3"), w.cJukyo, "실사");
         }},
        {"tick", [this](TInventoryAdjustment_f& w) { w.setTicked(record(w, "P1"), true); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        {
            // Nothing entered: closed at once, nothing asked.
            TInventoryAdjustment_f w(nullptr);
            w.show();
            recorder.messages.clear();
            way.close(w);
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(w.isVisible());
        }
        for (const auto& work : works) {
            SCOPED_TRACE(work.work);
            TInventoryAdjustment_f w(nullptr);
            w.show();
            work.enter(w);
            recorder.messages.clear();
            recorder.answers = {ui::Answer::No};
            way.close(w);
            EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
            EXPECT_TRUE(w.isVisible());
            recorder.answers = {ui::Answer::Yes};
            way.close(w);
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(w.result(), QDialog::Rejected);
            EXPECT_EQ(stored("select count(*) from product_edit"), "0");
        }
    }
}

TEST_F(InventoryAdjustmentTest, TabAfterAQuantityMovesToTheNextCellOfItsRow) {
    TInventoryAdjustment_f w(nullptr);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTreeView* tree = w.prGrid1->treeView();
    const int r2 = record(w, "P2");
    ASSERT_NE(r2, 0);
    tree->setFocus();
    tree->setCurrentIndex(w.prGrid1->model()->indexOfRecord(r2, w.cEdtsu));
    const auto keyTarget = [&] { return w.focusWidget() ? w.focusWidget() : tree; };
    for (QChar ch : QStringLiteral("-2"))
        QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key(ch.unicode()), QString(ch),
                            Qt::NoModifier);
    QTest::keyClick(keyTarget(), Qt::Key_Tab);
    EXPECT_EQ(w.prGrid1->data().number(r2, w.cEdtsu), -2);
    EXPECT_TRUE(w.isTicked(r2));
    EXPECT_EQ(w.prGrid1->currentRecord(), r2);
    EXPECT_EQ(tree->currentIndex().column(), w.cJukyo);
}

// Thirteen digits typed into 조정수량 (a barcode scanned into the cell) are asked about: No puts
// the cell back and moves no stock, Yes takes them.
TEST_F(InventoryAdjustmentTest, AQuantityOfThirteenDigitsIsAskedAbout) {
    TInventoryAdjustment_f w(nullptr);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTreeView* tree = w.prGrid1->treeView();
    const ui::GridData& d = w.prGrid1->data();
    const int r2 = record(w, "P2");
    const double stock = d.number(r2, w.cNowsu);
    const auto typeQuantity = [&](const QString& digits) {
        tree->setFocus();
        tree->setCurrentIndex(w.prGrid1->model()->indexOfRecord(r2, w.cEdtsu));
        const auto keyTarget = [&] { return w.focusWidget() ? w.focusWidget() : tree; };
        for (QChar ch : digits)
            QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key(ch.unicode()), QString(ch),
                                Qt::NoModifier);
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
    };
    recorder.answers = {ui::Answer::No};
    typeQuantity("8801234567890");
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(),
              "조정수량이 8,801,234,567,890입니다. 이 수량으로 재고를 조정하시겠습니까?");
    EXPECT_EQ(d.number(r2, w.cEdtsu), 0);
    EXPECT_EQ(d.number(r2, w.cResultsu), stock);
    EXPECT_FALSE(w.isTicked(r2));

    recorder.answers = {ui::Answer::Yes};
    typeQuantity("8801234567890");
    EXPECT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(d.number(r2, w.cEdtsu), 8801234567890.0);
    EXPECT_EQ(d.number(r2, w.cResultsu), stock + 8801234567890.0);
    EXPECT_TRUE(w.isTicked(r2));

    // A count of a shelf is taken unasked.
    typeQuantity("-12");
    EXPECT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(d.number(r2, w.cEdtsu), -12);
}

// A question asked in a box of its own, modal as the program's boxes are: it takes the focus
// from the cell being edited while the clerk reads it; Yes is pressed once it is up.
struct ModalYes : ui::Handler {
    int asked = 0;
    ui::Answer message(ui::MessageKind, const QString& text, const QString&) override {
        ++asked;
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Yes)->click(); });
        return box.exec() == QMessageBox::Yes ? ui::Answer::Yes : ui::Answer::No;
    }
    int modal(QDialog* d) override { return d->exec(); }
};

// A taken adjustment of thirteen digits, either way and with the places the preference shows,
// stands whole in 조정수량 and 조정후재고, in the program's own cell styles (a negative stock
// red): no figure runs over into the next column.
TEST_F(InventoryAdjustmentTest, AThirteenDigitAdjustmentShowsWholeInItsColumns) {
    Tmain_f main;  // the program's text styles
    const struct {
        const char* digits;
        const char* places;  // the quantity preference
    } cases[] = {{"8801234567890", ""}, {"-8801234567890", ""}, {"8801234567890.5", "3"}};
    for (const auto& [digits, places] : cases) {
        SCOPED_TRACE(digits);
        settingsrow::update(dm, {{"ki_sosu_su", QString::fromLatin1(places)}});
        TInventoryAdjustment_f w(nullptr);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const int r2 = record(w, "P2");
        typeQuantity(w, r2, QString::fromLatin1(digits));
        ModalYes yes;
        {
            ui::ScopedHandler modal(&yes);
            QTest::keyClick(w.focusWidget() ? w.focusWidget() : w.prGrid1->treeView(), Qt::Key_Tab);
        }
        EXPECT_EQ(yes.asked, 1);
        ASSERT_EQ(w.prGrid1->data().number(r2, w.cEdtsu), QByteArray(digits).toDouble());
        QApplication::processEvents();
        QTreeView* tree = w.prGrid1->treeView();
        const int margin =
            2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (const int c : {w.cEdtsu, w.cResultsu}) {
            const QModelIndex i = w.prGrid1->model()->indexOfRecord(r2, c);
            const QString shown = i.data(Qt::DisplayRole).toString();
            const QVariant font = i.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : tree->font());
            const int room = tree->visualRect(i).width() - margin;
            SCOPED_TRACE(shown.toStdString());
            EXPECT_EQ(fm.elidedText(shown, Qt::ElideRight, room), shown);
            EXPECT_LE(fm.horizontalAdvance(shown), room);
        }
    }
}

TEST_F(InventoryAdjustmentTest, DateTextThatIsNoDateIsRefused) {
    EXPECT_THROW(books::saveAdjustments(dm, "2024-02-30", {{a, "P1", "", "", "", 1, ""}}),
                 books::AdjustmentRefused);
    EXPECT_THROW(books::saveAdjustments(dm, "20240201", {{a, "P1", "", "", "", 1, ""}}),
                 books::AdjustmentRefused);
    EXPECT_EQ(stored("select count(*) from product_edit"), "0");
}

TEST_F(InventoryAdjustmentTest, ListDeletesTheFocusedRowAfterConfirmation) {
    adjustment(dm, a, "2024-05-02", 1);
    adjustment(dm, b, "2024-05-03", 2);
    adjustment(dm, a, "2024-04-30", 3);  // before the month
    exec({QStringLiteral("update product_edit set pe_pr_code = 'P1', pe_pr_pummyung = '옛 이름' "
                         "where pe_pr_no = %1")
              .arg(a)});
    TInventoryManagement_f w;
    w.show();
    ui::GridData& d = w.cxGrid1->data();
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.text(0, w.cPummyung), "옛 이름");  // the copy stored with the row
    // The focus is on the last row after a reload; the first row was clicked earlier.
    w.selectno = int(d.number(0, w.cPeNo));
    recorder.answers = {ui::Answer::No};
    w.ac_delExecute();
    EXPECT_EQ(stored("select count(*) from product_edit"), "3");
    w.ac_delExecute();  // Yes
    EXPECT_EQ(stored("select count(*) from product_edit"), "2");
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from product_edit where pe_pr_no = %1").arg(b)),
        "0");
    ASSERT_EQ(d.recordCount(), 1);
    // 모두 lists every adjustment ever stored.
    w.btn_all->click();
    EXPECT_EQ(d.recordCount(), 2);
    // A shortcut ends 모두 even when the dates it sets are those already in the boxes.
    w.period->action(period::Shortcut::NowMonth)->trigger();
    EXPECT_EQ(d.recordCount(), 1);
    // With no row there is nothing to delete, and the user is told.
    w.period->setPeriod(QDate(2020, 1, 1), QDate(2020, 1, 31));
    w.btn_view->click();
    ASSERT_EQ(d.recordCount(), 0);
    recorder.messages.clear();
    w.ac_delExecute();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(stored("select count(*) from product_edit"), "2");
}

}  // namespace
