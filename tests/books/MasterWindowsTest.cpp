// Every master window (customers, products, product groups, employees, cash-book items, books)
// driven through its own list, search box and buttons offscreen: the list and the panel never
// show two records, and typed work is never closed away unasked.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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
#include "platform/ui/GridView.h"
#include "support/TestData.h"

namespace {

// One master window: how to make it, the box its record's name is typed in (and a second
// required box that takes the same text), and the noun its delete question names.
struct Master {
    const char* window;
    std::function<QDialog*()> make;
    const char* nameBox;
    const char* noun;
    const char* alsoBox = nullptr;
};

const Master kMasters[] = {
    {"거래처", [] { return new Tcustomer_f; }, "edt_nick", "거래처를", "edt_name"},
    {"품목", [] { return new TProduct_f; }, "edt_pummyung", "품목을"},
    {"분류", [] { return new TProductGroup_f; }, "edt_name", "분류를"},
    {"사원", [] { return new TEmployee_f; }, "edt_name", "사원을"},
    {"항목", [] { return new TAccountTitle_f; }, "edt_gwamok", "항목을"},
    {"장부", [] { return new TBooks_f; }, "edt_name", "장부를"},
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
        grid(w)->focusRecord(rec);
        QTreeView* tv = grid(w)->treeView();
        emit tv->clicked(tv->currentIndex());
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
        EXPECT_EQ(recorder.last(), ui::unsavedCloseQuestion());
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
