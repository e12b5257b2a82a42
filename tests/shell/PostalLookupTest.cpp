/*
 * Checks the postcode lookup from the joining of address parts up to the delivery of a chosen row
 * to the window that asked. The window tests build small lot-number and road-name databases with
 * SQL, open the real dialog on them, and work its boxes and buttons as a user would. Caller and
 * dialog are tied together by a tag: the caller is registered under it and the program state holds
 * the same tag before the dialog opens. Messages go to a recorder, so a test can count them after
 * each step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include "common/data/dbmdl.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "platform/db/Database.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "shell/settings/Setting.h"
#include "shell/settings/post.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

// Calls the formatters directly, with no database or window. The expected lines hold each part
// trimmed, blank parts dropped, and one blank between the rest. A blank inside a part stays, as in
// "청주시 상당구".
TEST(PostalAddress, FirstAddressLineOfEachKindOfRow) {
    struct Lot {
        QString zDo, zSi, zDong, zLi, zBilding, line;
    };
    const Lot lots[] = {
        {"서울특별시", "강남구", "역삼동", "", "", "서울특별시 강남구 역삼동"},
        {"경기도", "양평군", "양평읍", "도곡리", "", "경기도 양평군 양평읍 도곡리"},
        {"서울특별시", "중구", "태평로1가", "", "서울시청", "서울특별시 중구 태평로1가 서울시청"},
        {"충청북도", "청주시 상당구", "가덕면", "계산리", "1~100",
         "충청북도 청주시 상당구 가덕면 계산리 1~100"},
        // fixed-width padding and blank values leave no double or trailing blanks
        {"부산광역시   ", "해운대구  ", "   ", "  ", "  ", "부산광역시 해운대구"},
    };
    for (const Lot& l : lots)
        EXPECT_EQ(postal::lotAddress(l.zDo, l.zSi, l.zDong, l.zLi, l.zBilding), l.line);

    // The row with an empty gu matters here: two parts must give one blank between them, not two.
    struct Road {
        QString sido, gu, doro, line;
    };
    const Road roads[] = {
        {"서울특별시", "강남구", "테헤란로", "서울특별시 강남구 테헤란로"},
        {"세종특별자치시", "", "한누리대로", "세종특별자치시 한누리대로"},
        {"제주특별자치도 ", "제주시 ", "중앙로 ", "제주특별자치도 제주시 중앙로"},
    };
    for (const Road& r : roads) EXPECT_EQ(postal::roadAddress(r.sido, r.gu, r.doro), r.line);
}

// A caller that records what the lookup hands it.
struct FakeCaller : PostalTarget {
    QString postcode, address;
    // Counts deliveries, because the recorded texts alone cannot tell a second delivery of the
    // same row from none at all.
    int calls = 0;
    void setPostalAddress(const QString& p, const QString& a) override {
        postcode = p;
        address = a;
        ++calls;
    }
};

// Each test creates only the databases it needs, so that a test can also leave one out. The base
// set-up runs first because home() is used right after it.
class PostalLookupTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        QDir().mkpath(home() + QStringLiteral("/data"));
    }
    void TearDown() override {
        // The tests that register hand over a pointer to a member of this fixture, which is
        // destroyed after TearDown, so the registration has to end here. Tests that never
        // registered pass through this call as well.
        postal::unregisterTarget(QStringLiteral("1"), &caller);
        programState().ch.clear();
        DataTest::TearDown();
    }

    // Creates the file, then runs the statements one by one in list order over a connection of its
    // own, so the create table has to come first. The connection is closed before the dialog opens
    // the same file.
    static void makeDatabase(const QString& path, const QStringList& statements) {
        db::Database::create(path, Tdbmdl_f::adminUser(), Tdbmdl_f::adminPassword());
        db::Database d;
        d.databaseName = path;
        d.userName = Tdbmdl_f::adminUser();
        d.password = Tdbmdl_f::adminPassword();
        d.connect();
        for (const QString& s : statements) d.executeImmediate(s);
        d.close();
    }
    void makeLotDatabase() {
        QStringList sql = {QStringLiteral(
            "create table post (zip_code integer, z_zipcode varchar(7), z_do varchar(20), "
            "z_si varchar(20), z_dong varchar(30), z_li varchar(30), z_bilding varchar(70), "
            "z_addr varchar(100))")};
        // Each string is a ready SQL value list with its own quotes. The rows are picked so that
        // searches separate them: "동" occurs in z_dong of rows 1 and 4 only, and "-0" in their
        // postcodes only.
        const QStringList rows = {
            "1, '135-080', '서울특별시', '강남구', '역삼동', '', '', '서울특별시 강남구 역삼동'",
            "2, '476-801', '경기도', '양평군', '양평읍', '도곡리', '', '경기도 양평군 양평읍 "
            "도곡리'",
            "3, '100-744', '서울특별시', '중구', '태평로1가', '', '서울시청', "
            "'서울특별시 중구 태평로1가 서울시청'",
            "4, '612-020', '부산광역시', '해운대구', '우동', '', '1~500', '부산광역시 해운대구 "
            "우동 1~500'",
        };
        for (const QString& r : rows) sql << QStringLiteral("insert into post values (%1)").arg(r);
        makeDatabase(postal::lotDatabasePath(), sql);
    }
    void makeRoadDatabase() {
        // zcode is char(7) but the codes have five digits, so the database pads '06236' with two
        // blanks. The tests compare with the bare five digits and so cover the trimming too.
        QStringList sql = {
            QStringLiteral("create table zipcode (zcode char(7), sido varchar(14), gu varchar(18), "
                           "doro varchar(22), dong varchar(12), li varchar(12))")};
        const QStringList rows = {
            "'06236', '서울특별시', '강남구', '테헤란로', '역삼동', ''",
            "'06621', '서울특별시', '서초구', '강남대로', '서초동', ''",
            "'12501', '경기도', '양평군', '양평로', '', '도곡리'",
            "'48094', '부산광역시', '해운대구', '해운대해변로', '우동', ''",
            "'63122', '제주특별자치도', '제주시', '중앙로', '이도일동', ''",
        };
        for (const QString& r : rows)
            sql << QStringLiteral("insert into zipcode values (%1)").arg(r);
        makeDatabase(postal::roadDatabasePath(), sql);
    }
    // A column of the rows the grid shows, as its model gives them.
    static QStringList column(ui::GridView* grid, int c) {
        // Reads through the model and not from the grid's own data, so it gives what a view would
        // display, in row order.
        QStringList out;
        const QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
        return out;
    }

    FakeCaller caller;
};

// One dialog serves all the searches, so each one also has to replace the rows left by the one
// before.
TEST_F(PostalLookupTest, SearchesEachFieldOfBothTabs) {
    makeLotDatabase();
    makeRoadDatabase();
    Tpost_f dialog;
    dialog.show();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet1);
    EXPECT_EQ(dialog.cmb_Nfind->currentText(), QStringLiteral("도로명"));
    // The lot tab starts on its third field, not its first. The delivery test relies on this when
    // it searches "역삼" without touching the box.
    EXPECT_EQ(dialog.cmb_find->currentText(), QStringLiteral("읍면동"));

    struct Case {
        bool road;
        int field;
        QString text;
        QStringList postcodes;
    };
    // The same word finds different rows by field: "강남" as a road name gives 강남대로 in 06621, as a
    // district 강남구 in 06236. The field numbers are positions in the combo box, so reordering its
    // items changes the meaning of this table.
    const Case cases[] = {
        {true, 0, "강남", {"06621"}},  // 도로명: 강남대로
        {true, 1, "강남", {"06236"}},  // 군구: any position
        {true, 1, "구", {"06236", "06621", "48094"}},
        {true, 2, "서울", {"06236", "06621"}},
        {true, 3, "우", {"48094"}},
        {true, 4, "도곡", {"12501"}},
        {true, 5, "06", {"06236", "06621"}},
        {true, 0, "", {"06236", "06621", "12501", "48094", "63122"}},  // empty finds all
        {true, 0, "없는길", {}},
        {true, 0, "it's", {}},  // an apostrophe is only text
        {false, 0, "서울", {"135-080", "100-744"}},
        {false, 1, "양평", {"476-801"}},
        {false, 2, "동", {"135-080", "612-020"}},
        {false, 3, "도곡", {"476-801"}},
        {false, 4, "시청", {"100-744"}},
        {false, 5, "-0", {"135-080", "612-020"}},
    };
    // The tab is never switched: click() also works on a button of the hidden page, so both halves
    // of the table run in the same loop.
    for (const Case& c : cases) {
        ui::GridView* grid = c.road ? dialog.NGrid : dialog.Grid;
        (c.road ? dialog.cmb_Nfind : dialog.cmb_find)->setCurrentIndex(c.field);
        (c.road ? dialog.edt_Nfind : dialog.edt_find)->setText(c.text);
        (c.road ? dialog.btn_Nfind : dialog.btn_find)->click();
        QStringList found = column(grid, 0);
        QStringList expected = c.postcodes;
        // Both lists are sorted because the order of the rows is not what this test fixes.
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.road << " " << c.field << " " << c.text.toStdString();
    }
    // Covers the whole loop: a search without a hit and one with an apostrophe are ordinary
    // results and raise no message.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(PostalLookupTest, AnyTypedTextIsAnsweredInKoreanOnEveryField) {
    makeLotDatabase();
    makeRoadDatabase();
    Tpost_f dialog;
    dialog.show();
    // A refused text leaves the rows of the search before it.
    dialog.cmb_Nfind->setCurrentIndex(1);
    dialog.edt_Nfind->setText(QStringLiteral("강남"));
    dialog.btn_Nfind->click();
    ASSERT_EQ(column(dialog.NGrid, 0), QStringList{QStringLiteral("06236")});
    // "강남" alone would find the same row again, so the unchanged grid does not prove a refusal.
    // The single message below does.
    dialog.edt_Nfind->setText(QStringLiteral("강남😀"));
    dialog.btn_Nfind->click();
    EXPECT_EQ(column(dialog.NGrid, 0), QStringList{QStringLiteral("06236")});
    ASSERT_EQ(recorder.messages.size(), 1);
    const QList<testsupport::TypedText> inputs = testsupport::awkwardSearchTexts();
    for (const bool road : {true, false}) {
        QComboBox* combo = road ? dialog.cmb_Nfind : dialog.cmb_find;
        for (int field = 0; field < combo->count(); ++field) {
            combo->setCurrentIndex(field);
            // An entry with an empty refused part has to run without a message and find nothing;
            // any other has to give one message naming that part. A text added to the list must
            // therefore match no row of either table in any field.
            for (const testsupport::TypedText& in : inputs) {
                SCOPED_TRACE(
                    QStringLiteral("%1 %2 %3").arg(road).arg(field).arg(in.text).toStdString());
                // Messages pile up in the recorder, so it is emptied for each text to make the
                // counts below belong to one click.
                recorder.messages.clear();
                (road ? dialog.edt_Nfind : dialog.edt_find)->setText(in.text);
                EXPECT_NO_THROW((road ? dialog.btn_Nfind : dialog.btn_find)->click());
                if (in.refused.isEmpty()) {
                    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
                    EXPECT_EQ((road ? dialog.NGrid : dialog.Grid)->data().recordCount(), 0);
                } else {
                    ASSERT_EQ(recorder.messages.size(), 1);
                    EXPECT_EQ(recorder.last(), lookup::unsearchableMessage(in.refused));
                }
            }
        }
    }
}

// Three dialogs in turn share one caller, so the call count runs on: 0 before a search, 1 after
// the first choice, 2 after the lot-number choice, and still 2 under a tag nobody registered.
TEST_F(PostalLookupTest, WritesTheChosenRowIntoTheCallerOfTheTag) {
    makeLotDatabase();
    makeRoadDatabase();
    postal::registerTarget(QStringLiteral("1"), &caller);
    programState().ch = QStringLiteral("1");
    {
        Tpost_f dialog;
        dialog.show();
        // Choosing before any search does nothing.
        dialog.btn_Nchoo->click();
        EXPECT_EQ(caller.calls, 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(recorder.messages.isEmpty());

        // The district search leaves a single row, 06236, and no row is picked by hand: the choose
        // button takes the current one.
        dialog.cmb_Nfind->setCurrentIndex(1);
        dialog.edt_Nfind->setText(QStringLiteral("강남"));
        dialog.btn_Nfind->click();
        dialog.btn_Nchoo->click();
        // The fixed-width postcode comes without its padding.
        EXPECT_EQ(caller.postcode, QStringLiteral("06236"));
        // The line is made of sido, gu and doro; the row's dong, 역삼동, is not in it.
        EXPECT_EQ(caller.address, QStringLiteral("서울특별시 강남구 테헤란로"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dbmdl_f->NPost_Database1->connected());  // closing disconnects both
        EXPECT_FALSE(dbmdl_f->Post_Database1->connected());
    }
    {
        Tpost_f dialog;
        dialog.show();
        dialog.PageControl1->setCurrentWidget(dialog.TabSheet2);
        dialog.edt_find->setText(QStringLiteral("역삼"));
        dialog.btn_find->click();
        dialog.btn_choo->click();
        EXPECT_EQ(caller.postcode, QStringLiteral("135-080"));
        EXPECT_EQ(caller.address, QStringLiteral("서울특별시 강남구 역삼동"));
        EXPECT_EQ(caller.calls, 2);
    }
    // Any other tag writes nothing, and the lookup still closes.
    programState().ch = QStringLiteral("9");
    // The earlier dialogs lived in inner blocks and are gone by now. The tag was changed before
    // this one is built.
    Tpost_f dialog;
    dialog.show();
    dialog.btn_Nfind->click();
    dialog.btn_Nchoo->click();
    EXPECT_EQ(caller.calls, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PostalLookupTest, OneMissingDatabaseLeavesTheOtherTabWorking) {
    makeRoadDatabase();  // no lot-number file
    Tpost_f dialog;
    dialog.show();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(),
              QStringLiteral("지번 우편번호 파일과 연결되지 않았습니다. 이 메세지는 지번 우편번호 "
                             "관련 부분만 유효합니다."));
    // The search text is empty, so all five road rows come back although the other database is
    // missing.
    dialog.btn_Nfind->click();
    EXPECT_EQ(dialog.NGrid->model()->rowCount(), 5);

    recorder.messages.clear();
    // Searching the tab without a database has to end in one error message, with an empty grid and
    // the dialog still open.
    dialog.btn_find->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().kind, ui::MessageKind::Error);
    EXPECT_EQ(dialog.Grid->model()->rowCount(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

// An empty search finds the whole address table; the grid holds it as column data behind its
// model, and a row picked far down, by the keyboard, is the one delivered.
TEST_F(PostalLookupTest, AnEmptySearchOfALargeTable) {
    // The database fills the table itself in one statement, far quicker than 60000 separate
    // inserts. With i = 7 the postcode is '00007' but the road is '테헤란로7', since only the postcode
    // is padded.
    makeDatabase(postal::roadDatabasePath(),
                 {QStringLiteral("create table zipcode (zcode char(7), sido varchar(14), "
                                 "gu varchar(18), doro varchar(22), dong varchar(12), "
                                 "li varchar(12))"),
                  QStringLiteral("execute block as declare i integer = 0; begin "
                                 "while (i < 60000) do begin "
                                 "insert into zipcode values (lpad(:i, 5, '0'), '서울특별시', "
                                 "'강남구', '테헤란로' || :i, '역삼동', ''); i = i + 1; end end")});
    postal::registerTarget(QStringLiteral("1"), &caller);
    programState().ch = QStringLiteral("1");
    Tpost_f dialog;
    dialog.show();
    dialog.btn_Nfind->click();
    ui::GridView* grid = dialog.NGrid;
    // ASSERT, because the row picked below exists only if all 60000 arrived. Counting from 0, the
    // last is 59999.
    ASSERT_EQ(grid->model()->rowCount(), 60000);
    EXPECT_EQ(grid->data().recordCount(), 60000);
    QTreeView* rows = grid->treeView();
    EXPECT_EQ(rows->currentIndex().row(), 0);
    rows->setCurrentIndex(grid->model()->index(59999, 0));
    // The key goes straight to the tree view and sendEvent returns only after it was handled, so
    // the result can be checked at once and the window need not be active.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(rows, &enter);
    EXPECT_EQ(caller.postcode, QStringLiteral("59999"));
    EXPECT_EQ(caller.address, QStringLiteral("서울특별시 강남구 테헤란로59999"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PostalLookupTest, TheSettingsEditorReceivesTheAddress) {
    makeLotDatabase();
    makeRoadDatabase();
    TSetting_f form;
    form.show();
    // Stands in for the user while the lookup is open: the hook gets the dialog, works it, and
    // returns the result the editor then sees.
    recorder.onModal = [](QDialog* d) {
        auto* lookup = qobject_cast<Tpost_f*>(d);
        EXPECT_NE(lookup, nullptr);
        // EXPECT does not stop the lambda, and ASSERT cannot be used where a value is returned, so
        // the null case leaves here by hand.
        if (!lookup) return int(QDialog::Rejected);
        lookup->show();
        lookup->cmb_Nfind->setCurrentIndex(5);
        lookup->edt_Nfind->setText(QStringLiteral("48094"));
        lookup->btn_Nfind->click();
        lookup->btn_Nchoo->click();
        return lookup->result();
    };
    form.findChild<QPushButton*>(QStringLiteral("btn_find"))->click();
    // The editor sets its own tag, "3", before opening the lookup; nothing in this test sets it.
    EXPECT_EQ(programState().ch, QStringLiteral("3"));
    EXPECT_EQ(form.edt_post->text(), QStringLiteral("48094"));
    EXPECT_EQ(form.edt_add1->text(), QStringLiteral("부산광역시 해운대구 해운대해변로"));
    EXPECT_EQ(form.focusWidget(), form.edt_add2);
}

}  // namespace
