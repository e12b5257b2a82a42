// What a clerk types into the date boxes, key by key, then leaving the box, pressing Enter or
// Tab: the eight digits and the dashed form give the date; a date the box cannot read is said
// once, in Korean, and the box keeps its old date.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/ui/DateBox.h"
#include "platform/ui/DateEdit.h"
#include "support/FocusTakingBoxes.h"
#include "support/TestData.h"

namespace {

const QDate kOld(2024, 5, 2);

struct Typed {
    const char* keys;   // nullptr: the box emptied
    const char* shown;  // what the box shows after
    const char* said;   // "" nothing, else the start of what the user is told
};

// How the typing ends: the focus put elsewhere (a click), Enter, or Tab.
enum class Leave { Away, Enter, Tab };

const char* leaveName(Leave l) {
    return l == Leave::Away ? " + leaving" : l == Leave::Enter ? " + Enter" : " + Tab";
}

// One kind of box in a window with a field the focus leaves to.
struct Box {
    QWidget* widget;                 // what takes the keys
    std::function<QString()> shown;  // the text the box shows
    std::function<QString()> value;  // its date, "" for none
    std::function<void()> selectAll;
};

class DateTypingTest : public testsupport::HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
    }
    void place(QWidget* box) {
        layout->addWidget(box);
        other = new QLineEdit(window.get());
        layout->addWidget(other);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Types into the box as Tab gives it the focus, and leaves it by Enter, Tab or for the
    // other field.
    void type(const Box& b, const Typed& t, Leave leave) {
        other->setFocus();
        b.widget->setFocus(Qt::TabFocusReason);
        if (t.keys) {
            // A keyboard sends a character beyond the basic plane (an emoji) as one key.
            for (const uint c : QString::fromUtf8(t.keys).toUcs4()) {
                if (QChar::requiresSurrogates(c)) {
                    const QString whole =
                        QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, whole);
                    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, whole);
                    QApplication::sendEvent(b.widget, &press);
                    QApplication::sendEvent(b.widget, &release);
                } else {
                    QTest::keyClicks(b.widget, QString(QChar(char16_t(c))));
                }
            }
        } else {
            b.selectAll();
            QTest::keyClick(b.widget, Qt::Key_Backspace);
        }
        if (leave == Leave::Enter)
            QTest::keyClick(b.widget, Qt::Key_Return);
        else if (leave == Leave::Tab)
            // The key goes where a keyboard sends it: to the widget holding the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            other->setFocus();
        QApplication::processEvents();
    }
    void expectAfter(const Box& b, const Typed& t, Leave leave) {
        EXPECT_EQ(b.shown(), QString::fromUtf8(t.shown));
        EXPECT_EQ(b.value(), QString::fromUtf8(t.shown));
        const QString said = QString::fromUtf8(t.said);
        if (said.isEmpty()) {
            EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
            // Tab takes the date and goes on to the next field.
            if (leave == Leave::Tab) EXPECT_EQ(QApplication::focusWidget(), other);
        } else {
            ASSERT_EQ(recorder.messages.size(), 1) << recorder.last().toStdString();
            EXPECT_TRUE(recorder.last().startsWith(said)) << recorder.last().toStdString();
        }
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* other = nullptr;
};

// Both kinds of date box read the same texts alike.
const Typed kReadAlike[] = {
    {"20261101", "2026-11-01", ""},
    {"2026-11-01", "2026-11-01", ""},
    {"2026.11.01", "2026-11-01", ""},
    {"2026-02-30", "2024-05-02", "날짜가 올바르지 않습니다"},
    {"20261301", "2024-05-02", "날짜가 올바르지 않습니다"},
    // An emoji is no part of a date: after one, the date typed before it stands.
    {"2026-11-01😀", "2026-11-01", ""},
    {"😀", "2024-05-02", "날짜가 올바르지 않습니다"},
    {"12345678901234567890123456789012345678901", "2024-05-02", "날짜가 올바르지 않습니다"},
};

TEST_F(DateTypingTest, TheDateEditorTakesTheEightDigitsAndTheDashedForm) {
    auto* edit = new ui::DateEdit(window.get());
    place(edit);
    const Box b{edit, [edit] { return edit->findChild<QLineEdit*>()->text(); },
                [edit] { return edit->date().toString(QStringLiteral("yyyy-MM-dd")); },
                [edit] { edit->findChild<QLineEdit*>()->selectAll(); }};
    std::vector<Typed> cases(std::begin(kReadAlike), std::end(kReadAlike));
    // A box that always holds a date keeps it when emptied.
    cases.push_back({nullptr, "2024-05-02", "날짜를 입력하십시오."});
    for (const Typed& t : cases)
        for (Leave leave : {Leave::Away, Leave::Enter, Leave::Tab}) {
            SCOPED_TRACE(std::string(t.keys ? t.keys : "(emptied)") + leaveName(leave));
            edit->setDate(kOld);
            recorder.messages.clear();
            int changes = 0;
            const auto c =
                QObject::connect(edit, &QDateEdit::dateChanged, [&changes] { ++changes; });
            type(b, t, leave);
            QObject::disconnect(c);
            expectAfter(b, t, leave);
            EXPECT_EQ(changes > 0, QString::fromUtf8(t.shown) != u"2024-05-02");
        }

    // Typing over the year the box selects when it takes the focus, and a part selected.
    edit->setDate(kOld);
    other->setFocus();
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("2026"));
    other->setFocus();
    EXPECT_EQ(edit->date(), QDate(2026, 5, 2));
    edit->setFocus();
    edit->findChild<QLineEdit*>()->setSelection(8, 2);
    QTest::keyClicks(edit, QStringLiteral("15"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->date(), QDate(2026, 5, 15));
    // The arrows still step the part the cursor stands in.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->date(), QDate(2026, 5, 16));
}

TEST_F(DateTypingTest, BehindARefusalTheDateEditorShowsTheOldDateAndNoThirdOne) {
    auto* edit = new ui::DateEdit(window.get());
    place(edit);
    QLineEdit* line = edit->findChild<QLineEdit*>();
    const Box b{edit, [line] { return line->text(); },
                [edit] { return edit->date().toString(QStringLiteral("yyyy-MM-dd")); },
                [line] { line->selectAll(); }};
    // What a message box does to the box behind it while it is shown: it takes the focus and
    // the events run. The text the box shows then is recorded.
    struct Watching : testsupport::MessageRecorder {
        QStringList shown;
        QLineEdit* line = nullptr;
        QWidget* box = nullptr;
        ui::Answer message(ui::MessageKind k, const QString& t, const QString& d) override {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(box, &out);
            QApplication::processEvents();
            shown << line->text();
            return MessageRecorder::message(k, t, d);
        }
    } watching;
    watching.line = line;
    watching.box = edit;
    const ui::ScopedHandler scoped(&watching);
    for (const char* typed : {"2026-02-30", "20261301", "2026-04-31"})
        for (Leave leave : {Leave::Away, Leave::Enter, Leave::Tab}) {
            SCOPED_TRACE(std::string(typed) + leaveName(leave));
            edit->setDate(kOld);
            watching.shown.clear();
            type(b, {typed, "2024-05-02", "날짜가"}, leave);
            ASSERT_EQ(watching.shown.size(), 1);
            EXPECT_EQ(watching.shown[0], QStringLiteral("2024-05-02"));
            EXPECT_EQ(line->text(), QStringLiteral("2024-05-02"));
            EXPECT_EQ(edit->date(), kOld);
        }
}

TEST_F(DateTypingTest, TheOptionalDateBoxReadsTheSameAndMayBeEmptied) {
    auto* box = new ui::DateBox(window.get());
    place(box);
    const Box b{box->lineEdit(), [box] { return box->lineEdit()->text(); },
                [box] { return box->text(); }, [box] { box->lineEdit()->selectAll(); }};
    std::vector<Typed> cases(std::begin(kReadAlike), std::end(kReadAlike));
    cases.push_back({"2026", "2024-05-02", "날짜가 올바르지 않습니다"});
    // Empty is a value of its own here.
    cases.push_back({nullptr, "", ""});
    for (const Typed& t : cases)
        for (Leave leave : {Leave::Away, Leave::Enter, Leave::Tab}) {
            SCOPED_TRACE(std::string(t.keys ? t.keys : "(emptied)") + leaveName(leave));
            box->setDate(kOld);
            recorder.messages.clear();
            type(b, t, leave);
            expectAfter(b, t, leave);
        }
}

// A real message box takes the focus from the box it speaks of: a date refused is still said
// once, whichever way the typing ended, and the box shows its old date.
TEST_F(DateTypingTest, ARefusedDateIsSaidOnceThoughTheMessageTakesTheFocus) {
    auto* edit = new ui::DateEdit(window.get());
    auto* box = new ui::DateBox(window.get());
    layout->addWidget(edit);
    place(box);
    const Box boxes[] = {
        {edit, [edit] { return edit->findChild<QLineEdit*>()->text(); },
         [edit] { return edit->date().toString(QStringLiteral("yyyy-MM-dd")); },
         [edit] { edit->findChild<QLineEdit*>()->selectAll(); }},
        {box->lineEdit(), [box] { return box->lineEdit()->text(); }, [box] { return box->text(); },
         [box] { box->lineEdit()->selectAll(); }},
    };
    testsupport::FocusTakingRecorder real;
    const ui::ScopedHandler handler(&real);
    for (const Box& b : boxes)
        for (const char* keys : {"20260230", "2026-13-01"})
            for (Leave leave : {Leave::Away, Leave::Enter, Leave::Tab}) {
                SCOPED_TRACE(std::string(b.widget == edit ? "edit " : "box ") + keys +
                             leaveName(leave));
                edit->setDate(kOld);
                box->setDate(kOld);
                real.messages.clear();
                type(b, {keys, "2024-05-02", ""}, leave);
                ASSERT_EQ(real.messages.size(), 1);
                EXPECT_TRUE(real.last().startsWith(QStringLiteral("날짜가 올바르지 않습니다")));
                EXPECT_EQ(b.shown(), QStringLiteral("2024-05-02"));
                EXPECT_EQ(b.value(), QStringLiteral("2024-05-02"));
            }
}

}  // namespace
