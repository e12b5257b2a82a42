/*
 * Checks the settings editor in two layers: the mapping between columns of myinfo and control
 * values, without a window, and then the window itself on a data file. In the mapping a stored
 * text is loaded into a control value, and that value is turned into a bound parameter of the
 * update. The window tests change controls, trigger save, close or stamp actions, and read the
 * table with SQL of their own, so the editor is not checked by its own reading alone. Stamps take
 * another path: they are committed as soon as they are chosen or cleared, apart from the save
 * action. The program state picks the first tab, and a recorder answers the questions and dialogs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/CloseGuard.h"
#include "shell/settings/Setting.h"
#include "shell/settings/SettingsMapping.h"
#include "support/TestData.h"

namespace {

using testsupport::DataTest;

// ---- the mapping apart from the window ----

TEST(SettingsMapping, EveryAssignmentOnceWithItsOwnParameter) {
    // The three sets show that nothing is listed twice: two entries sharing a parameter would
    // leave 72 names and one column would receive the other's value. A new entry changes all four
    // numbers.
    const QList<settingsmap::Entry>& all = settingsmap::entries();
    EXPECT_EQ(all.size(), 73);
    QSet<QString> columns, params, controls;
    for (const settingsmap::Entry& e : all) {
        columns.insert(e.column);
        params.insert(e.param);
        controls.insert(e.control);
    }
    EXPECT_EQ(columns.size(), 73);
    EXPECT_EQ(params.size(), 73);
    EXPECT_EQ(controls.size(), 73);
    // Columns other forms write are not part of the editor's update.
    for (const char* other : {"ki_connected", "ki_view_ip", "ki_discount", "se_calc", "se_memo_prn",
                              "dm_my", "smile_id", "hiworks_no", "do_myung_stamp"})
        EXPECT_FALSE(columns.contains(QLatin1String(other))) << other;
    // Without a where clause the update writes every row, which fits a table that holds a single
    // settings row. The word boundaries are needed because ki_cu_where and ki_pr_where contain the
    // word; an underscore counts as a word character, so these two do not match.
    EXPECT_FALSE(settingsmap::updateSql().contains(QRegularExpression(
        QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption)));
}

// What a stored value loads as, and what that control value saves back.
TEST(SettingsMapping, LoadAndSaveOfEachKindOfControl) {
    // The type of the shown value follows the control: text for a line edit, a position for a
    // combo box or a group of radio buttons, true or false for a check box.
    struct Case {
        const char* column;
        QString stored;
        QVariant shown;  // the control value after loading
        QVariant saved;  // the bound value after saving that control value; null is NULL
    };
    const QVariant null;
    // The backup folder shows as a folder of this machine, also where the row still holds the
    // Windows-era default.
    const QString backup = userini::home() + QStringLiteral("/backup");
    // Values outside a code set follow one of two rules. Some columns load as -1 and save NULL,
    // such as ki_sosu_su with "4"; others take a default item and save its word, such as
    // ki_maechul_dan. The default is not always the first item: a blank se_bring loads as 1 and
    // saves "LIST". Positions and codes can differ too, as ga_myunggubun "2" is position 1. For
    // ki_backup the old prefix is matched in any letter case and the rest of the path is kept, so
    // its \월말 becomes /월말.
    const Case cases[] = {
        {"my_name", "큰나무상사", "큰나무상사", "큰나무상사"},
        {"my_saup", "123-45-67890", "123-45-67890", "123-45-67890"},
        {"my_saup", "1234567890", "1234567890", "1234567890"},
        {"ki_backup", "", backup, backup},
        {"ki_backup", "C:\\Quorvan\\backup", backup, backup},
        {"ki_backup", "c:\\quorvan\\backup\\월말", backup + QStringLiteral("/월말"),
         backup + QStringLiteral("/월말")},
        {"ki_backup", "/srv/backup", "/srv/backup", "/srv/backup"},
        {"ki_sosu_su", "2", 2, "2"},
        {"ki_sosu_su", "4", -1, null},  // outside the code set: no choice, NULL
        {"ki_sosu_dan", "0", 0, "0"},
        {"ki_maechul_dan", "이전단가", 1, "이전단가"},
        {"ki_maechul_dan", "아무거나", 0, "등록단가"},  // falls back to the first item
        {"ki_maeip_dan", "", 0, "등록단가"},
        {"ki_cu_language", "영어", 1, "영어"},
        {"ki_pr_language", "일본어", -1, null},
        {"ki_cu_where", "거래처", 1, "거래처"},
        {"ki_pr_where", "제품", 1, "제품"},
        {"ki_orderby", "제품순", 1, "제품순"},
        {"ki_customer_alarm", "적정잔액 초과시", 1, "적정잔액 초과시"},
        {"ki_customer_alarm", "", 0, "알리지 않음"},
        {"ki_product_alarm", "적정재고 초과시", 1, "적정재고 초과시"},
        {"ki_vat_order", "거래처", 1, "거래처"},
        {"ki_vat_order", "기타", 0, "제품"},
        {"ki_viewdate", "이번분기", 3, "이번분기"},
        {"ga_paper", "가용지", 2, "가용지"},  // the button captioned "다"
        {"ga_paper", "나용지", 0, "나용지"},
        {"ga_paper", "", -1, null},
        {"ga_pr_code", "인쇄함", true, "인쇄함"},
        {"ga_pr_dan", "인쇄안함", false, "인쇄안함"},
        {"ga_misu", "", false, "인쇄안함"},
        {"ga_sum", "합계액", true, "합계액"},
        {"ga_sum", "공급가액", false, "공급가액"},
        {"ga_myunggubun", "2", 1, "2"},
        {"ga_preview", "바로인쇄", 1, "바로인쇄"},
        {"ga_preview", "", 0, "미리보기"},
        {"se_taxpreview", "엉뚱", 0, "미리보기"},
        {"se_bring", "..외", 0, "..외"},
        {"se_bring", "LIST", 1, "LIST"},
        {"se_bring", "", 1, "LIST"},
        {"se_youngsu", "영수", 0, "영수"},
        {"se_youngsu", "청구", 1, "청구"},
        {"se_texpaper", "다용지", 1, "다용지"},
        {"do_est_yes_no", "사용함", 0, "사용함"},
        {"do_tax_yes_no", "", -1, null},
        {"do_myung_width", "30", "30", "30"},
    };
    for (const Case& c : cases) {
        const QString column = QLatin1String(c.column);
        const settingsmap::Entry* e = nullptr;
        for (const settingsmap::Entry& x : settingsmap::entries())
            if (x.column == column) e = &x;
        // Stops at a column name that is not in the mapping, before the pointer is used.
        ASSERT_NE(e, nullptr) << c.column;
        // Only the column under test is given to load, so the result cannot lean on the rest of a
        // row.
        const settingsmap::Values loaded = settingsmap::load({{column, c.stored}});
        EXPECT_EQ(loaded.value(e->control), c.shown) << c.column << " " << c.stored.toStdString();
        const QVariant bound = settingsmap::parameters(loaded).value(e->param);
        // NULL is compared on its own because a null QVariant turns into an empty text, and the
        // text comparison alone would take it for ''.
        EXPECT_EQ(bound.isNull(), c.saved.isNull()) << c.column << " " << c.stored.toStdString();
        if (!c.saved.isNull()) {
            EXPECT_EQ(bound.toString(), c.saved.toString()) << c.column;
        }
    }
}

// The limits count bytes of the Korean code page, where a syllable takes two and an ASCII
// character one. 25 syllables are 50 bytes and are cut to 20, which is 40 bytes. "가a나" is 2 + 1 +
// 2 = 5 bytes against a limit of 4, so the whole last syllable goes and 3 bytes remain. The backup
// folder is the exception: it passes uncut at 400 bytes, since a shortened path would name another
// folder.
TEST(SettingsMapping, TextsAreCutInCodePageBytesAtCharacterBoundaries) {
    struct Case {
        const char* control;
        const char* param;
        QString typed;
        QString stored;
    };
    const QString syllables25 = QString(25, QChar(0xAC00));  // 가 x 25 = 50 bytes
    const Case cases[] = {
        {"edt_name", "name", syllables25, QString(20, QChar(0xAC00))},
        {"edt_saup", "saup", "1234567890123456789", "123456789012345"},
        {"edt_subcode", "subcode", "00012", "0001"},
        {"edt_subcode", "subcode", "가a나", "가a"},  // 나 would straddle byte 4
        {"edt_daepyo", "daepyo", QString(16, QChar(0xB098)), QString(15, QChar(0xB098))},
        {"edt_post", "post", "123-4567", "123-456"},
        {"edt_a", "price_a", "특별할인가격등급명칭입니다", "특별할인가격등급명칭"},
        {"spedt_top3", "top", "123456789012345678901", "12345678901234567890"},
        {"spedt_left3", "left", "12345678901", "1234567890"},
        {"edt_gerae_message", "gerae_message", QString(40, QChar(0xB611)),  // 똠: extension
         QString(35, QChar(0xB611))},
        {"edt_msg4", "msg4", QString(130, u'x'), QString(120, u'x')},
        {"edt_backup", "backup", QString(200, QChar(0xAC00)), QString(200, QChar(0xAC00))},
    };
    for (const Case& c : cases) {
        // Loading an empty row still gives a set of control values to start from; the one under
        // test is then replaced.
        settingsmap::Values v = settingsmap::load({});
        v.insert(QLatin1String(c.control), c.typed);
        EXPECT_EQ(settingsmap::parameters(v).value(QLatin1String(c.param)).toString(), c.stored)
            << c.control;
    }
}

// ---- the window on a real data file ----

class SettingsEditorTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The editor reads this tag to choose its first tab, and "ki" opens 종합1. Tests that need
        // another tab set it again before they build the form.
        programState().op_frm3 = QStringLiteral("ki");
    }
    void TearDown() override {
        // Both values belong to the whole program and would otherwise carry over into the next
        // test.
        programState().op_frm3.clear();
        programState().ch.clear();
        DataTest::TearDown();
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        // Finds a control by class and object name together, so a control that changed its class
        // is reported as missing. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // NULL comes back as the text <null>, which lets a test tell it from an empty string. The
    // column name is put into the statement itself because SQL cannot bind a name as a parameter.
    QString column(const char* col) {
        return scalar(
            QStringLiteral("select coalesce(%1, '<null>') from myinfo").arg(QLatin1String(col)));
    }
    QString writeImage(const QString& name, const QImage& image, const char* format) {
        const QString path = home() + u'/' + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
};

// An empty tag and an unknown one both land on 종합1, the same tab as "ki".
TEST_F(SettingsEditorTest, OpensOnTheTabTheCallerAsksFor) {
    const std::pair<const char*, const char*> cases[] = {{"my", "사업장"},
                                                         {"edi", "전자세금계산서"},
                                                         {"myungsetting", "거래명세서"},
                                                         {"taxsetting", "세금계산서"},
                                                         {"ki", "종합1"},
                                                         {"", "종합1"},
                                                         {"other", "종합1"}};
    for (const auto& [tag, title] : cases) {
        // The tag has to be in place before the form exists, so every case builds a form of its
        // own.
        programState().op_frm3 = QLatin1String(tag);
        TSetting_f form;
        form.show();
        EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->currentIndex()),
                  QString::fromUtf8(title))
            << tag;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("환경설정"));
    }
}

// Changes controls on several tabs, saves once, compares the stored columns, and then opens a
// second window to see the same controls again.
TEST_F(SettingsEditorTest, SavesEveryTabAndLoadsItBack) {
    TSetting_f form;
    form.show();
    // The delivered row loads with every box filled.
    EXPECT_EQ(child<QComboBox>(&form, "cmb_cu_where")->currentIndex(), 1);
    EXPECT_TRUE(child<QRadioButton>(&form, "rdo_paper_ga")->isChecked());
    EXPECT_EQ(child<QComboBox>(&form, "cmb_etc")->currentIndex(), 1);

    // 50 bytes typed into a name limited to 40, so the stored name below has 20 syllables.
    child<QLineEdit>(&form, "edt_name")->setText(QString(25, QChar(0xD55C)));  // 한 x 25
    child<QLineEdit>(&form, "edt_saup")->setText(QStringLiteral("123-45-67890"));
    child<QLineEdit>(&form, "edt_email")->setText(QStringLiteral("a@b.kr"));
    child<QComboBox>(&form, "cmb_sosu_su")->setCurrentIndex(2);
    child<QComboBox>(&form, "cmb_maeipdan")->setCurrentIndex(2);
    child<QComboBox>(&form, "cmb_product_alarm")->setCurrentIndex(1);
    child<QLineEdit>(&form, "edt_backup")->setText(QStringLiteral("/srv/백업"));
    child<QLineEdit>(&form, "edt_c")->setText(QStringLiteral("도매가"));
    child<QComboBox>(&form, "cmb_viewdate")->setCurrentIndex(4);
    // The box is a line edit, so a negative number is saved as the text it is.
    child<QLineEdit>(&form, "spedt_top3")->setText(QStringLiteral("-5"));
    // Checking this button is enough: the row loaded with rdo_paper_ga checked, and the stored
    // word has to become 나용지.
    child<QRadioButton>(&form, "rdo_paper_na")->setChecked(true);
    child<QCheckBox>(&form, "cb_misu")->setChecked(false);
    child<QCheckBox>(&form, "cbx_sum")->setChecked(true);
    child<QComboBox>(&form, "cmb_preview")->setCurrentIndex(1);
    child<QRadioButton>(&form, "rdo_youngsu")->setChecked(true);
    child<QComboBox>(&form, "cmb_etc")->setCurrentIndex(0);
    child<QCheckBox>(&form, "cb_bun")->setChecked(false);
    child<QLineEdit>(&form, "edt_msg2")->setText(QStringLiteral("납기 협의"));
    child<QComboBox>(&form, "tax_yes_no")->setCurrentIndex(0);
    child<QLineEdit>(&form, "tax_width")->setText(QStringLiteral("30"));
    child<QLineEdit>(&form, "tax_height")->setText(QStringLiteral("25"));
    // One trigger stores all the tabs, including those that were never brought to the front.
    form.ac_sav->trigger();
    EXPECT_EQ(recorder.last(), QStringLiteral("저장 완료 하였습니다."));

    const std::pair<const char*, QString> stored[] = {
        {"my_name", QString(20, QChar(0xD55C))},
        {"my_saup", "123-45-67890"},
        {"my_email", "a@b.kr"},
        {"ki_sosu_su", "2"},
        {"ki_maeip_dan", "검색단가"},
        {"ki_product_alarm", "적정재고 초과시"},
        {"ki_backup", "/srv/백업"},
        {"ki_price_c", "도매가"},
        {"ki_viewdate", "이번달"},
        {"ki_top", "-5"},
        {"ga_paper", "나용지"},
        {"ga_misu", "인쇄안함"},
        {"ga_sum", "합계액"},
        {"ga_preview", "바로인쇄"},
        {"se_youngsu", "영수"},
        {"se_bring", "..외"},
        {"se_bun", "인쇄안함"},
        {"ku_msg2", "납기 협의"},
        {"do_tax_yes_no", "사용함"},
        {"do_tax_width", "30"},
        {"do_tax_height", "25"},
        // untouched preferences keep their words; columns of other forms are not touched
        {"ki_cu_language", "한국어"},
        {"se_calc", "세액포함"},
        {"ki_view_ip", "현재"},
    };
    // Read back with SQL, past the form and its mapping, so an error made the same way in loading
    // and saving still shows.
    for (const auto& [col, value] : stored) EXPECT_EQ(column(col), value) << col;
    // The settings row was re-read: other windows see the new decimals at once.
    EXPECT_EQ(settingsrow::text(dm, QStringLiteral("ki_sosu_su")), QStringLiteral("2"));

    // Loading what was saved gives the same controls back (the name as it was cut).
    settingsmap::Values expected = form.values();
    // The expected values are taken from the first window, where the long name was typed; the
    // second window can only load the cut one.
    expected.insert(QStringLiteral("edt_name"), QString(20, QChar(0xD55C)));
    TSetting_f again;
    again.show();
    EXPECT_EQ(again.values(), expected);
}

// Runs every way of closing against an edit on each of two tabs, three windows per round: one
// untouched, one changed, and one changed and saved.
TEST_F(SettingsEditorTest, TypedSettingsAreClosedAwayOnlyWhenTheUserSaysSo) {
    // How the window is asked to close, on the profile tab (as at the first sign-in and from
    // 사업장 관리) and on the preferences.
    const struct {
        const char* way;
        std::function<void(TSetting_f&)> close;
    } ways[] = {
        {"Esc", [](TSetting_f& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"X", [](TSetting_f& f) { f.close(); }},
        {"닫기", [](TSetting_f& f) { f.ac_ext->trigger(); }},
    };
    const struct {
        const char* tab;
        std::function<void(TSetting_f&)> type;
    } edits[] = {
        {"my",
         [](TSetting_f& f) {
             QLineEdit* e = child<QLineEdit>(&f, "edt_name");
             // Adds to the name instead of setting a fixed one. Every round ends with a save, so a
             // fixed name would equal the stored one from the second round on and count as no
             // change.
             e->setText(e->text() + QStringLiteral("상회"));
         }},
        {"ki",
         [](TSetting_f& f) {
             QComboBox* c = child<QComboBox>(&f, "cmb_sosu_su");
             // Steps to the next item and wraps at the end, so the choice differs from the stored
             // one in each round. From no choice, -1, it goes to item 0.
             c->setCurrentIndex((c->currentIndex() + 1) % c->count());
         }},
    };
    const QString question = ui::unsavedCloseQuestion();
    for (const auto& edit : edits) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(edit.tab) + " " + way.way);
            programState().op_frm3 = QLatin1String(edit.tab);
            // Taken afresh in every round, because the save at the end of the round before has
            // changed the table.
            const QString name = column("my_name"), decimals = column("ki_sosu_su");

            // Nothing typed: closed at once.
            TSetting_f form;
            form.show();
            // Emptied after the window opened, so the check below speaks of the closing alone.
            recorder.messages.clear();
            way.close(form);
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(form.isVisible());

            // Typed: asked; No keeps the window and the value, Yes closes and stores nothing.
            TSetting_f typed;
            typed.show();
            edit.type(typed);
            const settingsmap::Values shown = typed.values();
            // The answer has to be laid ready before the close, since the question is answered
            // while the close is still running.
            recorder.answers = {ui::Answer::No};
            way.close(typed);
            EXPECT_EQ(recorder.last(), question);
            EXPECT_TRUE(typed.isVisible());
            EXPECT_EQ(typed.values(), shown);
            recorder.answers = {ui::Answer::Yes};
            // The same window is asked to close again, this time with Yes. The columns read
            // afterwards must still hold the values from the start of the round.
            way.close(typed);
            EXPECT_FALSE(typed.isVisible());
            EXPECT_EQ(column("my_name"), name);
            EXPECT_EQ(column("ki_sosu_su"), decimals);

            // Saved: closed at once.
            TSetting_f saved;
            saved.show();
            edit.type(saved);
            // The save makes the present values the stored ones, so closing no longer has anything
            // to ask about.
            saved.ac_sav->trigger();
            EXPECT_EQ(recorder.last(), QStringLiteral("저장 완료 하였습니다."));
            recorder.messages.clear();
            way.close(saved);
            EXPECT_TRUE(recorder.messages.isEmpty());
            EXPECT_FALSE(saved.isVisible());
        }
    }
}

TEST_F(SettingsEditorTest, ValuesOutsideTheCodeSetsLoadAsTheirRuleSays) {
    // Written by SQL, since the editor's own controls cannot produce such values.
    exec(
        {QStringLiteral("update myinfo set ki_sosu_su = '4', ki_maechul_dan = '옛날단가', "
                        "ga_paper = NULL, ga_preview = '?'")});
    TSetting_f form;
    form.show();
    EXPECT_EQ(child<QComboBox>(&form, "cmb_sosu_su")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(&form, "cmb_maechuldan")->currentText(), QStringLiteral("등록단가"));
    // Nothing was edited, yet the save changes the row: '4' becomes NULL, and '옛날단가' and '?'
    // become the default words their boxes fell back to.
    form.ac_sav->trigger();
    EXPECT_EQ(column("ki_sosu_su"), QStringLiteral("<null>"));
    EXPECT_EQ(column("ki_maechul_dan"), QStringLiteral("등록단가"));
    EXPECT_EQ(column("ga_paper"), QStringLiteral("<null>"));
    EXPECT_EQ(column("ga_preview"), QStringLiteral("미리보기"));
}

// Every case also changes the company name, which is valid by itself. It must stay empty in the
// table, which shows that a refusal holds back the whole save and not only the refused column.
TEST_F(SettingsEditorTest, RefusedSavesWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(TSetting_f&)> enter;
        // Left empty where the wording is not fixed by this test; then it is enough that there is
        // one message and that it does not report success.
        QString message;
    };
    const Case cases[] = {
        {"stamp used without a height",
         [](TSetting_f& f) {
             // Item 0 turns the stamp on. With a width but no height the size is incomplete, and
             // the save is refused.
             f.findChild<QComboBox*>(QStringLiteral("est_yes_no"))->setCurrentIndex(0);
             f.findChild<QLineEdit*>(QStringLiteral("est_width"))->setText(QStringLiteral("30"));
             f.findChild<QLineEdit*>(QStringLiteral("est_height"))->clear();
         },
         QStringLiteral("견적서에 도장을 사용하시려면 도장 파일과 크기를 지정하셔야합니다.")},
        {"text the code page cannot hold",
         [](TSetting_f& f) {
             f.findChild<QLineEdit*>(QStringLiteral("edt_msg1"))
                 ->setText(QStringLiteral("좋아요 😀"));
         },
         QString()},
        {"a backup folder longer than the column",
         [](TSetting_f& f) { f.edt_backup->setText(QString(300, u'd')); },
         QStringLiteral("예기치 않은 오류!!\r변경 내용을 저장하지 못했습니다.\r입력하신 정보를 "
                        "다시 한번 확인 후  저장하십시오.")},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that the entries of one refusal do not reach the next.
        TSetting_f form;
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("edt_name"))->setText(QStringLiteral("바뀐상호"));
        c.enter(form);
        recorder.messages.clear();
        form.ac_sav->trigger();
        ASSERT_EQ(recorder.messages.size(), 1) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(recorder.last(), c.message) << c.what;
        }
        EXPECT_NE(recorder.last(), QStringLiteral("저장 완료 하였습니다.")) << c.what;
        EXPECT_EQ(column("my_name"), QString()) << c.what;
        // The case name is more than a label here: its first word selects this extra check, that
        // the editor brings the stamp tab forward. Keep the word when renaming the case.
        if (QByteArray(c.what).startsWith("stamp")) {
            EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet_stamp);
        }
    }
}

TEST_F(SettingsEditorTest, StampsAreStoredAndClearedAtOnce) {
    QImage bitmap(40, 30, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const QString bmp = writeImage(QStringLiteral("stamp.bmp"), bitmap, "BMP");
    const QString jpg = writeImage(QStringLiteral("stamp.jpg"), bitmap, "JPEG");
    // Named like a picture but filled with plain text, so the name alone must not be enough to
    // have it stored.
    const QString notPicture = home() + QStringLiteral("/stamp.gif");
    writeFile(QStringLiteral("stamp.gif"), "this is not a picture");
    const QString huge =
        writeImage(QStringLiteral("huge.png"), QImage(4100, 2, QImage::Format_RGB32), "PNG");

    TSetting_f form;
    form.show();
    // The picture dialog gives the file; the store commits on its own.
    recorder.onModal = [&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        EXPECT_NE(fd, nullptr);
        EXPECT_EQ(fd->objectName(), QStringLiteral("myung_OpenPictureDialog"));
        fd->selectFile(bmp);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs and takes over the selected file.
        static_cast<QDialog*>(fd)->accept();  // as the dialog's own open button does
        return int(QDialog::Accepted);
    };
    child<QPushButton>(&form, "btn_myung_find")->click();
    // No transaction is left open, so the stamp is committed already, without the save action.
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
    const QByteArray storedBmp = settingsrow::picture(dm, QStringLiteral("do_myung_stamp"));
    // The file chosen was a BMP, so the store has converted it. FF D8 are the first two bytes of a
    // JPEG, and the size of 40 by 30 has to survive the conversion.
    ASSERT_TRUE(storedBmp.startsWith("\xFF\xD8"));  // a JPEG image
    EXPECT_EQ(QImage::fromData(storedBmp, "JPEG").size(), QSize(40, 30));
    EXPECT_EQ(child<QComboBox>(&form, "myung_yes_no")->currentText(), QStringLiteral("사용함"));
    EXPECT_EQ(form.stampPicture(QStringLiteral("myung")), storedBmp);

    // A JPEG is kept as it is.
    form.storeStampFile(QStringLiteral("est"), jpg);
    // Compared byte for byte with the file, which would not hold if the JPEG had been decoded and
    // compressed again.
    EXPECT_EQ(settingsrow::picture(dm, QStringLiteral("do_est_stamp")), readFile("stamp.jpg"));

    // Refused files leave the stamp as it was.
    for (const QString& bad : {notPicture, huge, home() + QStringLiteral("/missing.jpg")}) {
        // For each bad file there is one message, and both the table and the window keep the
        // earlier stamp.
        recorder.messages.clear();
        form.storeStampFile(QStringLiteral("myung"), bad);
        EXPECT_EQ(recorder.messages.size(), 1) << bad.toStdString();
        EXPECT_EQ(settingsrow::picture(dm, QStringLiteral("do_myung_stamp")), storedBmp);
        EXPECT_EQ(form.stampPicture(QStringLiteral("myung")), storedBmp);
    }

    child<QPushButton>(&form, "btn_est_clear")->click();
    EXPECT_FALSE(dm->Work_Transaction1->inTransaction());
    // Clearing has to store NULL, not an empty picture, and it also switches the use of that stamp
    // off below.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from myinfo where do_est_stamp is null")),
              QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(&form, "est_yes_no")->currentText(), QStringLiteral("사용안함"));
    EXPECT_TRUE(form.stampPicture(QStringLiteral("est")).isEmpty());

    // Closing without saving keeps the stamps: they were committed when chosen.
    form.reject();
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from myinfo where do_myung_stamp is not null")),
        QStringLiteral("1"));
    // A second window shows what a later opening finds: one stamp kept, the other still cleared.
    TSetting_f again;
    again.show();
    EXPECT_EQ(again.stampPicture(QStringLiteral("myung")), storedBmp);
    EXPECT_TRUE(again.stampPicture(QStringLiteral("est")).isEmpty());
}

// A save that went through is reported as saved even when the settings row cannot be read again
// after it; the failed re-read is told as what it is.
TEST_F(SettingsEditorTest, SavesWhoseRereadFailsSayWhatWasSaved) {
    QImage bitmap(40, 30, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    const QString jpg = writeImage(QStringLiteral("stamp.jpg"), bitmap, "JPEG");
    TSetting_f form;
    form.show();
    // Makes every later re-read of the settings row fail, while the writes go through other
    // queries and still succeed. This comes after show(), because the window needs the working
    // query to load.
    dm->Info_Query1->setSql(QStringLiteral("select * from no_such_table"));
    struct Case {
        const char* what;
        std::function<void()> act;
        QString told;
        // Each query has to count exactly one row, which proves that the write itself went
        // through.
        const char* stored;
    };
    // The order matters: the first case stores the est stamp that the second one clears. Run the
    // other way round, the clear would find nothing to remove and its check would hold anyway.
    const Case cases[] = {
        {"stamp", [&] { form.storeStampFile(QStringLiteral("est"), jpg); },
         QStringLiteral("도장은 저장되었으나"),
         "select count(*) from myinfo where do_est_stamp is not null"},
        {"clear", [&] { child<QPushButton>(&form, "btn_est_clear")->click(); },
         QStringLiteral("도장은 지워졌으나"),
         "select count(*) from myinfo where do_est_stamp is null"},
        {"save",
         [&] {
             child<QLineEdit>(&form, "edt_email")->setText(QStringLiteral("a@b.kr"));
             form.ac_sav->trigger();
         },
         QStringLiteral("설정은 저장되었으나"),
         "select count(*) from myinfo where my_email = 'a@b.kr'"},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        c.act();
        ASSERT_EQ(recorder.messages.size(), 1) << c.what;
        EXPECT_TRUE(recorder.last().startsWith(c.told)) << recorder.last().toStdString();
        // The message tells the user what was saved, and the database's own error stays in the
        // details. Letter case is ignored because the database may report the table name in
        // capitals.
        EXPECT_FALSE(recorder.last().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive))
            << c.what;
        EXPECT_TRUE(recorder.messages.last().details.contains(QStringLiteral("NO_SUCH_TABLE"),
                                                              Qt::CaseInsensitive))
            << c.what;
        EXPECT_EQ(scalar(QString::fromLatin1(c.stored)), QStringLiteral("1")) << c.what;
        EXPECT_FALSE(dm->Work_Transaction1->inTransaction()) << c.what;
    }
}

TEST_F(SettingsEditorTest, AnUnreadableStoredStampIsReportedAndLeftEmpty) {
    // Written straight to the table, because storing through the editor refuses a file that is no
    // picture. The bytes begin like a GIF but no image follows.
    dm->write([&] {
        dm->Edt_Query1->setSql(QStringLiteral("update myinfo set do_tax_stamp = :p"));
        dm->Edt_Query1->bind(QStringLiteral("p"), QByteArray("GIF89a broken"));
        dm->Edt_Query1->execSql();
    });
    // The editor loads from the settings row already read, so the row has to be read again for the
    // window to meet the broken stamp.
    settingsrow::reopen(dm);
    TSetting_f form;
    form.show();
    EXPECT_EQ(recorder.last(),
              QStringLiteral("세금계산서 도장 불러오기 오류입니다. 도장파일을 새로 지정하십시오."));
    EXPECT_TRUE(form.stampPicture(QStringLiteral("tax")).isEmpty());
}

// The values carry their own SQL quotes, so NULL can stand beside an empty string in the same
// statement. Both have to read as no provider chosen.
TEST_F(SettingsEditorTest, ProviderLabelsFollowTheChosenService) {
    const std::pair<const char*, QString> cases[] = {
        {"'Hiworks'", "Hiworks를 이용하여 전자세금계산서가 발행되도록 설정되어 있습니다."},
        {"'SmileEDI'", "SmileEDI를 이용하여 전자세금계산서가 발행되도록 설정되어 있습니다."},
        {"''", "현재 전자세금계산서 연계 사업자가 선택되어 있지 않습니다."},
        {"NULL", "현재 전자세금계산서 연계 사업자가 선택되어 있지 않습니다."},
    };
    for (const auto& [value, text] : cases) {
        exec({QStringLiteral("update myinfo set ki_connected = %1").arg(QLatin1String(value))});
        // Without this re-read the window would show the provider of the case before.
        settingsrow::reopen(dm);
        TSetting_f form;
        form.show();
        EXPECT_EQ(form.lab_edi1->text(), text) << value;
    }
}

TEST_F(SettingsEditorTest, EnterMovesOnAndOpensTheLookupFromThePostcode) {
    // Opens the tab that holds the name and postcode fields, so that they are visible and can take
    // the focus.
    programState().op_frm3 = QStringLiteral("my");
    TSetting_f form;
    form.show();
    auto* name = child<QLineEdit>(&form, "edt_name");
    name->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    // focusWidget() gives the focus inside this window even when the window itself is not the
    // active one.
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(&form, "edt_saup"));

    int lookups = 0;
    recorder.onModal = [&](QDialog* d) {
        // Adds 1 only when the dialog is the postcode lookup, so another dialog opening would not
        // be counted.
        lookups += qobject_cast<Tpost_f*>(d) != nullptr;
        return int(QDialog::Rejected);
    };
    // Set to another tag on purpose: finding "3" afterwards proves that the editor wrote its own
    // tag before it opened the lookup.
    programState().ch = QStringLiteral("1");
    QApplication::sendEvent(form.edt_post, &enter);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(programState().ch, QStringLiteral("3"));
    EXPECT_EQ(form.edt_post->text(), QString());  // closed without a choice: nothing written
}

TEST_F(SettingsEditorTest, HelpAndServiceButtonsOfEachTab) {
    QList<QUrl> opened;
    const os::UrlOpener previous =
        os::setUrlOpener([&](const QUrl& u) { return opened.append(u), true; });
    TSetting_f form;
    form.show();
    // The tabs "종합2" and "전자세금계산서" have no help page.
    const bool hasHelp[] = {true, true, false, true, false, true, true, true};
    // The flags follow the order of the tabs, so adding or moving a tab means changing both the
    // flags and the 8 here.
    for (int i = 0; i < 8; ++i) {
        opened.clear();
        form.PageControl1->setCurrentIndex(i);
        form.ac_help->trigger();
        EXPECT_EQ(opened.size(), hasHelp[i] ? 1 : 0) << i;
    }
    // The service settings windows are not there yet: the user is told so, nothing breaks.
    recorder.messages.clear();
    child<QPushButton>(&form, "btn_smileedi_setting")->click();
    EXPECT_EQ(recorder.last(),
              QStringLiteral("[[SmileEDI] 사용 설정] 창은 아직 사용할 수 없습니다."));
    // The loop left the last tab in front, so finding the edi tab here is the work of the button.
    child<QPushButton>(&form, "btn_edi")->click();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet_edi);
    os::setUrlOpener(previous);
}

}  // namespace
