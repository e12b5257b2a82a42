// Every master window (customers, products, product groups, employees, cash-book items, books)
// driven through its own list, search box and buttons offscreen: the list and the panel never
// show two records, and typed work is never closed away unasked.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

#include "books/Books.h"
#include "common/code/CodeWords.h"
#include "common/program/ProgramState.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/Customer.h"
#include "masterdata/Employee.h"
#include "masterdata/Product.h"
#include "masterdata/ProductGroup.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"

namespace {

// One master window: how to make it, the box its record's name is typed in (and a second
// required box that takes the same text), and the noun its delete question names.
struct Master {
    const char* window;
    std::function<QDialog*()> make;
    const char* nameBox;
    const char* noun;
    const char* alsoBox;
    const char* table;  // where the name is stored
    const char* column;
};

const Master kMasters[] = {
    {"거래처", [] { return new Tcustomer_f; }, "edt_nick", "거래처를", "edt_name", "customer",
     "cu_nick"},
    {"품목", [] { return new TProduct_f; }, "edt_pummyung", "품목을", nullptr, "product",
     "pr_pummyung"},
    {"분류", [] { return new TProductGroup_f; }, "edt_name", "분류를", nullptr, "pr_bunryu",
     "pb_name"},
    {"사원", [] { return new TEmployee_f; }, "edt_name", "사원을", nullptr, "damdang", "da_name"},
    {"항목", [] { return new TAccountTitle_f; }, "edt_gwamok", "항목을", nullptr, "acount",
     "ac_gwamok"},
    {"장부", [] { return new TBooks_f; }, "edt_name", "장부를", nullptr, "books", "bo_name"},
};

class MasterWindowsTest : public testsupport::DataTest {
  protected:
    void TearDown() override {
        TProgramState& st = programState();
        st.permission_edit = st.permission_ins = st.permission_report = QStringLiteral("Y");
        DataTest::TearDown();
    }

    template <class T>
    static T* child(QDialog& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QPushButton* button(QDialog& w, const char* name) { return child<QPushButton>(w, name); }
    static ui::GridView* grid(QDialog& w) { return w.findChild<ui::GridView*>(); }

    // The list record that shows the name in any column, -1 when none does.
    static int recordOf(QDialog& w, const QString& name) {
        const ui::GridData& g = grid(w)->data();
        for (int r : g.shownRows())
            for (int c = 0; c < g.columnCount(); ++c)
                if (g.value(r, c).toString() == name) return r;
        return -1;
    }
    static QStringList listed(QDialog& w, const QStringList& names) {
        QStringList l;
        for (const QString& n : names)
            if (recordOf(w, n) >= 0) l << n;
        return l;
    }
    // A click on the list row, as the mouse gives it.
    static void clickRow(QDialog& w, const QString& name) {
        const int rec = recordOf(w, name);
        ASSERT_GE(rec, 0) << name.toStdString();
        QCoreApplication::processEvents();
        QTreeView* tv = grid(w)->treeView();
        int column = 0;
        while (tv->isColumnHidden(column)) ++column;
        const QModelIndex ix = grid(w)->model()->indexOfRecord(rec, column);
        tv->scrollTo(ix);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualRect(ix).center());
        QCoreApplication::processEvents();
    }
    // A key pressed in the list.
    static void key(QDialog& w, Qt::Key k) {
        QTest::keyClick(grid(w)->treeView(), k);
        QCoreApplication::processEvents();
    }
    // True when the row showing the name is the current and the one highlighted row.
    static bool isCurrent(QDialog& w, const QString& name) {
        const int rec = grid(w)->currentRecord();
        const QModelIndexList marked = grid(w)->treeView()->selectionModel()->selectedRows();
        return rec >= 0 && rec == recordOf(w, name) && marked.size() == 1 &&
               grid(w)->model()->record(marked.front()) == rec;
    }
    // The choice boxes of the entry panel (the search field's box is the list's).
    static QList<QComboBox*> choiceBoxes(QDialog& w) {
        QList<QComboBox*> l;
        for (QComboBox* c : w.findChildren<QComboBox*>())
            if (c->objectName().startsWith(u"cmb_") && c->objectName() != u"cmb_find") l << c;
        return l;
    }
    static QStringList choices(QDialog& w) {
        QStringList l;
        for (QComboBox* c : choiceBoxes(w)) l << c->objectName() + u'=' + c->currentText();
        return l;
    }
    // How many records of the master are stored under the name.
    int stored(const Master& m, const char* name) {
        return scalar(QStringLiteral("select count(*) from %1 where %2 = '%3'")
                          .arg(QLatin1String(m.table), QLatin1String(m.column),
                               QString::fromUtf8(name)))
            .toInt();
    }
    static void add(QDialog& w, const Master& m, const QString& name) {
        button(w, "ac_new")->click();
        child<QLineEdit>(w, m.nameBox)->setText(name);
        if (m.alsoBox) child<QLineEdit>(w, m.alsoBox)->setText(name);
        button(w, "ac_sav")->click();
    }
    static void search(QDialog& w, const QString& text) {
        child<QComboBox>(w, "cmb_find")->setCurrentIndex(0);  // by name
        child<QLineEdit>(w, "edt_find")->setText(text);
        button(w, "btn_find")->click();
    }
};

TEST_F(MasterWindowsTest, ASearchKeepsThePanelsRecordFocusedOrClearsThePanel) {
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.window);
        recorder.messages.clear();
        std::unique_ptr<QDialog> w(m.make());
        w->show();
        add(*w, m, "서울농산");
        add(*w, m, "대박마트");
        QLineEdit* name = child<QLineEdit>(*w, m.nameBox);
        ASSERT_EQ(listed(*w, {"서울농산", "대박마트"}), QStringList({"서울농산", "대박마트"}));

        // A search that still lists the panel's record keeps it shown and focused.
        clickRow(*w, "서울농산");
        EXPECT_EQ(name->text(), "서울농산");
        search(*w, "농산");
        EXPECT_EQ(name->text(), "서울농산");
        EXPECT_EQ(grid(*w)->currentRecord(), recordOf(*w, "서울농산"));

        // One that leaves it out clears the panel: nothing can act on a record the list hides.
        search(*w, "마트");
        EXPECT_EQ(listed(*w, {"서울농산", "대박마트"}), QStringList({"대박마트"}));
        EXPECT_EQ(name->text(), QString());
        EXPECT_FALSE(button(*w, "ac_del")->isEnabled());
        EXPECT_FALSE(button(*w, "ac_edt")->isEnabled());
        recorder.messages.clear();
        button(*w, "ac_del")->click();
        EXPECT_TRUE(recorder.messages.isEmpty());

        // The delete question names the record shown in both; No keeps it, Yes deletes it.
        clickRow(*w, "대박마트");
        recorder.answers = {ui::Answer::No};
        button(*w, "ac_del")->click();
        EXPECT_EQ(recorder.last(),
                  QStringLiteral("'대박마트' %1 삭제하시겠습니까?").arg(QString::fromUtf8(m.noun)));
        recorder.answers = {ui::Answer::Yes};
        button(*w, "ac_del")->click();
        button(*w, "btn_all")->click();
        EXPECT_EQ(listed(*w, {"서울농산", "대박마트"}), QStringList({"서울농산"}));
        w->close();
    }
}

TEST_F(MasterWindowsTest, UnsavedPanelWorkIsClosedAwayOnlyWhenTheUserSaysSo) {
    // How the window is asked to close: Esc, the title bar's X, 닫기.
    const struct {
        const char* way;
        std::function<void(QDialog&)> close;
    } ways[] = {
        {"Esc", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"X", [](QDialog& w) { w.close(); }},
        {"닫기", [](QDialog& w) { button(w, "ac_ext")->click(); }},
    };
    const QString question = ui::unsavedCloseQuestion();
    for (const Master& m : kMasters) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(m.window) + " " + way.way);
            recorder.messages.clear();
            std::unique_ptr<QDialog> w(m.make());
            w->show();
            add(*w, m, "서울농산");
            QLineEdit* name = child<QLineEdit>(*w, m.nameBox);

            // 수정 without a change, and a saved panel: closed at once, nothing asked.
            clickRow(*w, "서울농산");
            button(*w, "ac_edt")->click();
            recorder.messages.clear();
            way.close(*w);
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(w->isVisible());

            // A changed name: asked; No keeps the window and the typed text.
            w->show();
            clickRow(*w, "서울농산");
            button(*w, "ac_edt")->click();
            name->setText("서울농산2");
            recorder.answers = {ui::Answer::No};
            way.close(*w);
            EXPECT_EQ(recorder.last(), question);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(name->text(), "서울농산2");
            // Yes closes it without saving.
            recorder.answers = {ui::Answer::Yes};
            way.close(*w);
            EXPECT_FALSE(w->isVisible());
            button(*w, "btn_all")->click();
            EXPECT_EQ(listed(*w, {"서울농산", "서울농산2"}), QStringList({"서울농산"}));

            // A new record being typed is asked for as well.
            w->show();
            button(*w, "ac_new")->click();
            name->setText("대박마트");
            recorder.messages.clear();
            recorder.answers = {ui::Answer::No};
            way.close(*w);
            EXPECT_EQ(recorder.last(), question);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(name->text(), "대박마트");
            recorder.answers = {ui::Answer::Yes};
            way.close(*w);
            EXPECT_FALSE(w->isVisible());
        }
    }
}

TEST_F(MasterWindowsTest, AnotherRowChosenWhileEditingAsksBeforeTheTypedWorkGoes) {
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.window);
        std::unique_ptr<QDialog> w(m.make());
        w->show();
        add(*w, m, "서울농산");
        add(*w, m, "대박마트");
        const size_t rows = grid(*w)->data().shownRows().size();
        QLineEdit* name = child<QLineEdit>(*w, m.nameBox);
        clickRow(*w, "서울농산");
        button(*w, "ac_edt")->click();
        name->setText("서울농산2");
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        clickRow(*w, "대박마트");
        EXPECT_EQ(recorder.last(), ui::unsavedQuestion(ui::Leaving::Move));
        EXPECT_EQ(name->text(), "서울농산2");
        EXPECT_EQ(grid(*w)->currentRecord(), recordOf(*w, "서울농산"));
        // The edit, kept, is saved to its own record.
        button(*w, "ac_sav")->click();
        button(*w, "btn_all")->click();
        EXPECT_EQ(grid(*w)->data().shownRows().size(), rows);
        EXPECT_EQ(listed(*w, {"서울농산2", "대박마트"}), QStringList({"서울농산2", "대박마트"}));
        // Yes drops the edit and shows the row chosen.
        clickRow(*w, "서울농산2");
        button(*w, "ac_edt")->click();
        name->setText("서울농산3");
        recorder.answers = {ui::Answer::Yes};
        clickRow(*w, "대박마트");
        EXPECT_EQ(name->text(), "대박마트");
        button(*w, "btn_all")->click();
        EXPECT_EQ(recordOf(*w, "서울농산3"), -1);
        w->close();
    }
}

TEST_F(MasterWindowsTest, TheCurrentRowIsThePanelsRecordHoweverItMoves) {
    // Asked as what the user does: moving to another row, or searching.
    const QString moving = ui::unsavedQuestion(ui::Leaving::Move);
    const QString searching = ui::unsavedQuestion(ui::Leaving::Search);
    EXPECT_TRUE(moving.contains(QStringLiteral("이동하시겠습니까")));
    EXPECT_TRUE(searching.contains(QStringLiteral("조회하시겠습니까")));
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.window);
        std::unique_ptr<QDialog> w(m.make());
        w->show();
        QLineEdit* name = child<QLineEdit>(*w, m.nameBox);
        const auto nothingShown = [&] {
            EXPECT_EQ(grid(*w)->currentRecord(), -1);
            EXPECT_EQ(name->text(), QString());
            EXPECT_FALSE(button(*w, "ac_edt")->isEnabled());
            EXPECT_FALSE(button(*w, "ac_del")->isEnabled());
        };
        const auto shown = [&](const QString& n) {
            EXPECT_TRUE(isCurrent(*w, n)) << n.toStdString();
            EXPECT_EQ(name->text(), n);
            EXPECT_TRUE(button(*w, "ac_edt")->isEnabled());
            EXPECT_TRUE(button(*w, "ac_del")->isEnabled());
        };
        // Opened: no row highlighted for an empty panel.
        nothingShown();
        add(*w, m, "가나상사");
        add(*w, m, "다라상사");
        add(*w, m, "마바상사");
        // A saved record stays shown, its row current.
        shown("마바상사");

        // The arrow keys load the row they reach; 삭제 acts on it.
        clickRow(*w, "가나상사");
        shown("가나상사");
        key(*w, Qt::Key_Down);
        shown("다라상사");
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        button(*w, "ac_del")->click();
        EXPECT_EQ(recorder.last(),
                  QStringLiteral("'다라상사' %1 삭제하시겠습니까?").arg(QString::fromUtf8(m.noun)));

        // Keys away from typed work ask; No puts the row back with the work, Yes drops it.
        button(*w, "ac_edt")->click();
        name->setText("다라상사2");
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        key(*w, Qt::Key_Down);
        EXPECT_EQ(recorder.last(), moving);
        EXPECT_TRUE(isCurrent(*w, "다라상사"));
        EXPECT_EQ(name->text(), "다라상사2");
        recorder.answers = {ui::Answer::Yes};
        key(*w, Qt::Key_Up);
        shown("가나상사");
        EXPECT_EQ(stored(m, "다라상사2"), 0);

        // A search that hides the record being edited asks before the list changes; No keeps
        // the list as it was, the edit and its row, and the edit is saved to its own record.
        clickRow(*w, "다라상사");
        button(*w, "ac_edt")->click();
        name->setText("다라상사3");
        if (m.alsoBox) child<QLineEdit>(*w, m.alsoBox)->setText("다라상사3");
        recorder.messages.clear();
        recorder.answers = {ui::Answer::No};
        search(*w, "마바");
        EXPECT_EQ(recorder.last(), searching);
        EXPECT_EQ(name->text(), "다라상사3");
        EXPECT_NE(recordOf(*w, "가나상사"), -1);
        EXPECT_TRUE(isCurrent(*w, "다라상사"));
        button(*w, "ac_sav")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(stored(m, "다라상사3"), 1);
        // Saved, it leaves the panel with the list, or (장부) comes back listed and current.
        if (recordOf(*w, "다라상사3") >= 0)
            shown("다라상사3");
        else
            nothingShown();
        // Yes drops it: the panel empties with the highlight.
        button(*w, "btn_all")->click();
        clickRow(*w, "다라상사3");
        button(*w, "ac_edt")->click();
        name->setText("다라상사4");
        recorder.answers = {ui::Answer::Yes};
        search(*w, "마바");
        nothingShown();
        // A search that keeps it listed keeps the edit and its row.
        clickRow(*w, "마바상사");
        button(*w, "ac_edt")->click();
        name->setText("마바상사5");
        recorder.messages.clear();
        search(*w, "마바");
        EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_TRUE(isCurrent(*w, "마바상사"));
        EXPECT_EQ(name->text(), "마바상사5");
        button(*w, "ac_cnc")->click();
        nothingShown();

        // 등록 highlights no row; moving onto one with a typed name asks first.
        button(*w, "btn_all")->click();
        clickRow(*w, "가나상사");
        button(*w, "ac_new")->click();
        EXPECT_EQ(grid(*w)->currentRecord(), -1);
        name->setText("사아상사");
        recorder.answers = {ui::Answer::No};
        clickRow(*w, "마바상사");
        EXPECT_EQ(grid(*w)->currentRecord(), -1);
        EXPECT_EQ(name->text(), "사아상사");
        recorder.answers = {ui::Answer::Yes};
        clickRow(*w, "마바상사");
        shown("마바상사");
        w->close();
    }
}

TEST_F(MasterWindowsTest, NewRecordsStartEveryChoiceAtTheNewRecordsValue) {
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.window);
        std::unique_ptr<QDialog> w(m.make());
        w->show();
        button(*w, "ac_new")->click();
        const QStringList fresh = choices(*w);
        if (fresh.isEmpty()) continue;  // a master with nothing to choose
        // A record stored with every choice moved off that value, then shown.
        child<QLineEdit>(*w, m.nameBox)->setText("가나상사");
        if (m.alsoBox) child<QLineEdit>(*w, m.alsoBox)->setText("가나상사");
        for (QComboBox* c : choiceBoxes(*w))
            c->setCurrentIndex((c->currentIndex() + 1) % c->count());
        button(*w, "ac_sav")->click();
        clickRow(*w, "가나상사");
        EXPECT_NE(choices(*w), fresh);
        // The next new record starts where the first did.
        button(*w, "ac_new")->click();
        EXPECT_EQ(choices(*w), fresh);
        w->close();
    }
}

// 등록 after a record was shown starts from what 등록 shows on a window that showed nothing:
// every box, choice, tick and panel of the entry, not only its choices. A record stored with
// each of them moved off its new value is shown, and 등록 pressed as the clerk presses it.
TEST_F(MasterWindowsTest, ANewRecordTakesNothingFromTheRecordShownBefore) {
    // The entry as the clerk sees it: the value of every named control outside the search bar
    // (the code proposed follows the codes stored, whatever was shown).
    const auto entry = [](QDialog& w) {
        QStringList l;
        for (QWidget* c : w.findChildren<QWidget*>()) {
            const QString name = c->objectName();
            if (name.isEmpty() || name.startsWith(u"qt_") || name == u"edt_find" ||
                name == u"cmb_find" || name.startsWith(u"rdo_") || name == u"edt_code")
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(c))
                l << name + u'=' + e->text();
            else if (auto* b = qobject_cast<QComboBox*>(c))
                l << name + u'=' + b->currentText();
            else if (auto* r = qobject_cast<QAbstractButton*>(c); r && r->isCheckable())
                l << name + u'=' + (r->isChecked() ? u'1' : u'0');
            else if (name.startsWith(u"pnl_") || name.startsWith(u"lab_"))
                l << name + (c->isVisibleTo(&w) ? QStringLiteral("=shown")
                                                : QStringLiteral("=hidden"));
        }
        l.sort();
        return l;
    };
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.window);
        std::unique_ptr<QDialog> w(m.make());
        w->show();
        button(*w, "ac_new")->click();
        const QStringList fresh = entry(*w);
        // Every box that takes typing gets a value of its kind; every choice its next item;
        // every pair of radios its other one.
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            const QString name = e->objectName();
            if (name.isEmpty() || name.startsWith(u"qt_") || name == u"edt_find" ||
                name == u"edt_code" || e->isReadOnly() || !e->isEnabled())
                continue;
            if (auto* n = qobject_cast<ui::NumberBox*>(e))
                n->setDecimalValue(money::Decimal3::fromDouble(7));
            else if (name == u"med_saupcode")
                e->setText("1234567890");
            else if (name == u"edt_email" || name == u"edt_email2")
                e->setText("a@b.kr");
            else if (name.startsWith(u"edt_tel") || name.startsWith(u"edt_hand") ||
                     name == u"edt_fax")
                e->setText("0321234567");
            else if (name == u"edt_cpost")
                e->setText("21999");
            else if (name == u"edt_subcode")
                e->setText("0001");
            else if (!name.startsWith(u"dte_") && !e->parent()->objectName().startsWith(u"dte_"))
                e->setText("가나상사");
        }
        if (auto* d = w->findChild<ui::DateBox*>("dte_date")) d->setDate(QDate(2021, 6, 30));
        for (QComboBox* c : choiceBoxes(*w))
            c->setCurrentIndex((c->currentIndex() + 1) % c->count());
        for (QRadioButton* r : w->findChildren<QRadioButton*>())
            if (!r->objectName().startsWith(u"rdo_") && r->isEnabled() && !r->isChecked() &&
                r->isVisibleTo(w.get()))
                r->setChecked(true);
        recorder.messages.clear();
        button(*w, "ac_sav")->click();
        ASSERT_TRUE(recorder.messages.isEmpty())
            << recorder.last().toStdString() << recorder.messages.back().details.toStdString();
        ASSERT_EQ(stored(m, "가나상사"), 1);

        // Shown again from the list, then 등록.
        button(*w, "ac_cnc")->click();
        clickRow(*w, "가나상사");
        EXPECT_NE(entry(*w), fresh);
        button(*w, "ac_new")->click();
        EXPECT_EQ(entry(*w), fresh);
        w->close();
    }
}

TEST_F(MasterWindowsTest, AReloadNeverGivesTheShownProductTheVatKindOfAnother) {
    TProduct_f w;
    w.show();
    w.ac_newExecute();
    w.edt_pummyung->setText("식용유");
    w.cmb_tax->setCurrentIndex(codewords::vatWords().indexOf("별도"));
    w.ac_sav->click();
    w.ac_newExecute();
    w.edt_pummyung->setText("라면");
    w.cmb_tax->setCurrentIndex(codewords::vatWords().indexOf("포함"));
    w.ac_sav->click();

    // After saving 라면 the panel still shows it: its own kind stays after a reload.
    w.btn_all->click();
    EXPECT_EQ(w.edt_pummyung->text(), "라면");
    EXPECT_EQ(w.cmb_tax->currentText(), "포함");

    // 식용유 shown, the list re-read and searched (라면, 포함, is its last row).
    clickRow(w, "식용유");
    EXPECT_EQ(w.cmb_tax->currentText(), "별도");
    w.btn_all->click();
    EXPECT_EQ(w.edt_pummyung->text(), "식용유");
    EXPECT_EQ(w.cmb_tax->currentText(), "별도");
    search(w, "식용");
    EXPECT_EQ(w.cmb_tax->currentText(), "별도");
    w.ac_edt->click();
    w.ac_sav->click();
    EXPECT_EQ(scalar("select pr_tex from product where pr_pummyung = '식용유'"), "O");
    // A list that hides it clears the panel; 등록 starts from the last listed product's kind.
    search(w, "라면");
    EXPECT_EQ(w.edt_pummyung->text(), QString());
}

}  // namespace
