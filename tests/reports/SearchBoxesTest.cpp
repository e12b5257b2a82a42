// Every search box of every window takes whatever a user types: a character the data file cannot
// hold is refused in Korean and the list stays as it was; a text longer than the searched column
// and a text that looks like SQL are searched as typed. Nothing escapes the handler, no row is
// lost, and no message shows the engine's English text.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "books/AccountTitleFind.h"
#include "books/Books.h"
#include "books/BooksFind.h"
#include "books/ExpenseManagement.h"
#include "common/lookup/GoodsLineTarget.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "lookups/CustomerFind.h"
#include "lookups/EmployeeFind.h"
#include "lookups/ProductChoice.h"
#include "lookups/ProductFind.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/Customer.h"
#include "masterdata/Employee.h"
#include "masterdata/Product.h"
#include "masterdata/ProductGroup.h"
#include "masterdata/ProductGroupFind.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridView.h"
#include "reports/ReportFixture.h"

namespace {

using reporttest::ReportTest;

// Types awkward texts into the search boxes of the windows, clicks the search button and judges
// the answer by the messages the recorder caught and by the grid's row count. One test walks a
// table of windows, combo items and texts; the other follows a single overlong name to the row it
// must find. The fixture owns the windows it makes and a do-nothing goods line target, which has
// to be registered under the same name as programState().frm before the product choice is opened.
struct FakeLine : GoodsLineTarget {
    void applyGoodsLine(const GoodsLinePick&) override {}
};

// Holds at most one window made by make at a time; windows opened through the report fixture are
// closed by closeAll instead.
class SearchBoxesTest : public ReportTest {
  protected:
    // The registry was given the address of line, a member, so it is withdrawn while the fixture
    // still exists. This also runs after the test that registers nothing. The owned window is
    // destroyed before the base fixture is torn down.
    void TearDown() override {
        goodslinelookup::unregisterTarget(QStringLiteral("DealSale"), &line);
        programState().frm.clear();
        closeAll();
        owned.reset();
        ReportTest::TearDown();
    }
    // A window made and shown here, freed when the next one is made.
    template <class T>
    QWidget* make() {
        // Without this reset the assignment below would build the new window while the old one
        // still lived. The pointer returned stays the fixture's and is valid until the next make
        // or TearDown.
        owned.reset();
        owned = std::make_unique<T>();
        owned->show();
        return owned.get();
    }
    // One text per customer, ordered by number so that two snapshots can be compared directly. A
    // lost, added or renamed row makes the lists differ.
    QStringList customers() {
        QStringList out;
        for (const db::Row& r :
             db::rows(*dm->List_Transaction1,
                      QStringLiteral("select cu_no, cu_code, cu_nick, cu_name from customer "
                                     "order by cu_no")))
            out << r.text("cu_no") + u'|' + r.text("cu_code") + u'|' + r.text("cu_nick") + u'|' +
                       r.text("cu_name");
        return out;
    }
    std::unique_ptr<QWidget> owned;
    FakeLine line;
};

// The range covers the composed Hangul syllables; single jamo do not count, and an empty text
// gives false.
bool hasHangul(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    return false;
}

// Words of the engine's own messages.
bool hasEngineText(const QString& s) {
    // The comparison ignores case, so "rror" finds Error and ERROR alike, and "SQL" also finds
    // sqlcode.
    for (const char* w : {"SQL", "truncation", "transliterate", "Firebird", "conflict", "deadlock",
                          "violation", "rror", "arithmetic", "overflow"})
        if (s.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
    return false;
}

TEST_F(SearchBoxesTest, EveryBoxTakesAnyTextAndAnswersInKorean) {
    programState().frm = QStringLiteral("DealSale");  // the product choice's deal side
    goodslinelookup::registerTarget(QStringLiteral("DealSale"), &line);
    struct Box {
        const char* window;
        // Called when the row's turn comes, not when the table is built, so the windows are not
        // all open together.
        std::function<QWidget*()> open;
        const char* edit;
        const char* button;
        const char* combo;  // every item is searched; null where the box has none
        const char* grid;   // the list that must stay as it was; null for the report cards
    };
    // The inner function outlives this call, so item is captured by value; a reference to the
    // parameter would dangle.
    const auto report = [this](const char* item) -> std::function<QWidget*()> {
        return [this, item] { return open<reports::ReportForm>(item); };
    };
    // Names are looked up with findChild and must match the object names letter for letter,
    // "acFiindPart" included. The product choice has two rows because it has two search boxes, and
    // the window is made anew for each.
    const Box boxes[] = {
        {"Tcustomer_f", [this] { return make<Tcustomer_f>(); }, "edt_find", "btn_find", "cmb_find",
         "cuGrid1"},
        {"TProduct_f", [this] { return make<TProduct_f>(); }, "edt_find", "btn_find", "cmb_find",
         "prGrid1"},
        {"TProductGroup_f", [this] { return make<TProductGroup_f>(); }, "edt_find", "btn_find",
         "cmb_find", "pbGrid1"},
        {"TAccountTitle_f", [this] { return make<TAccountTitle_f>(); }, "edt_find", "btn_find",
         "cmb_find", nullptr},
        {"TEmployee_f", [this] { return make<TEmployee_f>(); }, "edt_find", "btn_find", "cmb_find",
         "daGrid1"},
        {"TProductGroupFind_f", [this] { return make<TProductGroupFind_f>(); }, "edt_find",
         "btn_find", nullptr, "pfGrid1"},
        {"TCustomerFind_f", [this] { return make<TCustomerFind_f>(); }, "edt_find", "btn_find",
         "cmb_find", "cfGrid1"},
        {"TProductFind_f", [this] { return make<TProductFind_f>(); }, "edt_find", "btn_find",
         "cmb_find", "pfGrid1"},
        {"TEmployeeFind_f", [this] { return make<TEmployeeFind_f>(); }, "edt_find", "btn_find",
         nullptr, "pfGrid1"},
        {"TDealManagement_f", [this] { return make<TDealManagement_f>(); }, "edt_find", "btn_find",
         "cmb_find", "cuGrid1"},
        {"TExpenseManagement_f", [this] { return make<TExpenseManagement_f>(); }, "edt_find",
         "btn_find", "cmb_find", "boGrid1"},
        {"TBooks_f", [this] { return make<TBooks_f>(); }, "edt_find", "btn_find", "cmb_find",
         "boGrid1"},
        {"TBooksFind_f", [this] { return make<TBooksFind_f>(); }, "edt_find", "acFiindPart",
         "cmb_find", "bfGrid1"},
        {"TAccountTitleFind_f", [this] { return make<TAccountTitleFind_f>(); }, "edt_find",
         "acFiindPart", "cmb_find", "afGrid1"},
        {"TProductChoice_f registered", [this] { return make<TProductChoice_f>(); }, "edtFindReg",
         "btnFindReg", "cmbFindReg", "pcGrid1"},
        {"TProductChoice_f history", [this] { return make<TProductChoice_f>(); }, "edtFindHistory",
         "btnFindHistory", nullptr, nullptr},
        {"product report", report("MReportProduct18"), "edt_find", "btn_find", "cmb_find", nullptr},
        {"customer report", report("MReportProduct12"), "edt_find", "btn_find", "cmb_find",
         nullptr},
        {"employee report", report("MReportEmployee3"), "edt_find", "btn_find", "cmb_find",
         nullptr},
    };
    const QList<testsupport::TypedText> inputs = testsupport::awkwardSearchTexts();
    const QStringList before = customers();
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.window);
        QWidget* w = box.open();
        ASSERT_NE(w, nullptr);
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box.edit));
        auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(box.button));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(button, nullptr);
        QComboBox* combo =
            box.combo ? w->findChild<QComboBox*>(QString::fromLatin1(box.combo)) : nullptr;
        // A null in the table means the window has no such widget, but a name that finds nothing
        // is an error. This keeps a renamed combo or grid from silently dropping its checks.
        if (box.combo) ASSERT_NE(combo, nullptr);
        ui::GridView* grid =
            box.grid ? w->findChild<ui::GridView*>(QString::fromLatin1(box.grid)) : nullptr;
        if (box.grid) ASSERT_NE(grid, nullptr);
        // A box without a combo is still searched once. A combo of three items with five texts
        // would make fifteen searches in the same window.
        const int items = combo ? combo->count() : 1;
        for (int item = 0; item < items; ++item) {
            if (combo) combo->setCurrentIndex(item);
            for (const testsupport::TypedText& in : inputs) {
                SCOPED_TRACE(QStringLiteral("item %1: %2").arg(item).arg(in.text).toStdString());
                // Cleared before each click so that the count of one below belongs to this search
                // alone.
                recorder.messages.clear();
                // Taken anew for each text, since an earlier accepted search may have changed the
                // list. A refused one must leave the number of rows the previous search left.
                const int rows = grid ? grid->data().recordCount() : 0;
                edit->setText(in.text);
                EXPECT_NO_THROW(button->click());
                for (const auto& m : recorder.messages) {
                    EXPECT_TRUE(hasHangul(m.text)) << m.text.toStdString();
                    EXPECT_FALSE(hasEngineText(m.text)) << m.text.toStdString();
                }
                // A non-empty refused names what the data file cannot hold; it must give exactly
                // one error, worded by unsearchableMessage for that very text.
                if (!in.refused.isEmpty()) {
                    EXPECT_EQ(recorder.messages.size(), 1);
                    // The EXPECT above does not stop the test, so an empty list must be kept away
                    // from the index.
                    if (!recorder.messages.isEmpty()) {
                        EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
                        EXPECT_EQ(recorder.last(), lookup::unsearchableMessage(in.refused));
                        // The user is searching: told of the search, not of a save.
                        EXPECT_TRUE(recorder.last().contains(QStringLiteral("다시 찾으십시오")));
                        EXPECT_FALSE(recorder.last().contains(QStringLiteral("저장")));
                    }
                    if (grid) EXPECT_EQ(grid->data().recordCount(), rows);
                } else {
                    // A sound search: whatever it finds, no error.
                    for (const auto& m : recorder.messages)
                        EXPECT_NE(m.kind, ui::MessageKind::Error) << m.text.toStdString();
                }
            }
        }
    }
    // Compared once, after all the searches: texts that look like SQL must have left the customer
    // table as it was.
    EXPECT_EQ(customers(), before);
}

// A text longer than the searched column is cut to the column's width, not refused: the rows
// whose column holds its beginning are found. A name of twenty syllables fills forty bytes.
TEST_F(SearchBoxesTest, ALongerTextIsCutToTheColumnAndStillFinds) {
    // Twenty syllables at two bytes each fill forty bytes. Two more are typed below, making
    // forty-four; cut back to forty, the text equals the stored name again.
    const QString full = QString(20, QChar(u'라'));
    exec({QStringLiteral("insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, "
                         "cu_won, cu_nowwon, cu_inout) values ('C9', '%1', '%1', '1', '1', 0, 0, "
                         "'I')")
              .arg(full)});
    Tcustomer_f f;
    f.show();
    f.cmb_find->setCurrentIndex(0);  // by name
    f.edt_find->setText(full + QStringLiteral("마바"));
    f.btn_find->click();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    const ui::GridData& g = f.cuGrid1->data();
    QStringList codes;
    for (int r = 0; r < g.recordCount(); ++r) codes << g.text(r, f.colCode);
    // The whole list is compared, so a search that dropped its condition and listed the other
    // customers would fail as well as one that found nothing.
    EXPECT_EQ(codes, QStringList{QStringLiteral("C9")});
}

}  // namespace
