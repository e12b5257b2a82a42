// The shared look: theme icons on the common buttons, the shortcut in a button's tooltip, and
// read-only fields that look read-only and stay out of the Tab chain.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/Widgets.h"
#include "platform/ui/WidgetsLook.h"

namespace {

bool drawn(const QIcon& icon) {
    return !icon.isNull() && !icon.pixmap(16, 16).isNull();
}

TEST(Look, EveryCommonCaptionFindsAThemeIcon) {
    ASSERT_TRUE(ui::loadIconTheme()) << "breeze-icons.rcc is missing: scripts/setup installs it";
    // Captions as the windows write them: with mnemonics, shortcut hints and stray spaces.
    const char* withIcon[] = {"등록",   "수정",     "삭제",     "저장",     "닫기",  "조회",
                              "출력",   "엑셀",     "찾기",     "취소닫기", "&저장", "저장 (F5)",
                              " 닫기 ", "삭제(&D)", "완료닫기", "도움말"};
    for (const char* c : withIcon) EXPECT_TRUE(drawn(ui::commonIcon(QString::fromUtf8(c)))) << c;
    for (const char* c : {"병합", "", "저장하지 않음", "..."})
        EXPECT_TRUE(ui::commonIcon(QString::fromUtf8(c)).isNull()) << c;

    // The shared helpers give their buttons and menu entries the icon themselves.
    QWidget w;
    EXPECT_TRUE(drawn(ui::button(&w, "ac_sav", QStringLiteral("저장"))->icon()));
    EXPECT_TRUE(ui::button(&w, "ac_mrg", QStringLiteral("병합"))->icon().isNull());
    QMenu* menu = ui::dropDownArrow(&w, "arrow")->menu();
    EXPECT_TRUE(drawn(ui::menuAction(menu, "ac_xls", QStringLiteral("엑셀"))->icon()));

    // A button made without the helper gets its icon once the look is installed; a tool button
    // showing an action gets it through its action, beside its caption.
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    QPushButton plain(QStringLiteral("삭제"));
    plain.ensurePolished();
    EXPECT_TRUE(drawn(plain.icon()));
    QAction close(QStringLiteral("닫기"));
    close.setShortcut(QKeySequence(Qt::Key_Escape));
    QToolButton strip;
    strip.setDefaultAction(&close);
    strip.setToolButtonStyle(Qt::ToolButtonTextOnly);
    strip.ensurePolished();
    EXPECT_TRUE(drawn(close.icon()));
    EXPECT_TRUE(drawn(strip.icon()));
    EXPECT_EQ(strip.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(ui::shortcutToolTip(&strip), QStringLiteral("닫기 (Esc)"));
    QToolButton arrow;
    arrow.setArrowType(Qt::DownArrow);
    arrow.setText(QStringLiteral("엑셀"));
    arrow.ensurePolished();
    EXPECT_TRUE(arrow.icon().isNull());
}

TEST(Look, ATooltipShowsTheButtonsShortcut) {
    struct Case {
        const char* caption;
        const char* ownTip;
        QKeySequence keys;
        const char* tip;
    };
    const Case cases[] = {
        {"저장", "", QKeySequence(Qt::Key_F5), "저장 (F5)"},
        {"&삭제", "", QKeySequence(Qt::Key_F4), "삭제 (F4)"},
        {"단가등록", "", QKeySequence(Qt::CTRL | Qt::Key_F2), "단가등록 (Ctrl+F2)"},
        {"매출", "새 매출 거래", QKeySequence(Qt::Key_F2), "새 매출 거래 (F2)"},
        {"조회", "", QKeySequence(), "조회"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QPushButton b(QString::fromUtf8(c.caption));
        b.setToolTip(QString::fromUtf8(c.ownTip));
        b.setShortcut(c.keys);
        EXPECT_EQ(ui::shortcutToolTip(&b), QString::fromUtf8(c.tip));
    }

    // The tooltip shown over a real button, whose shortcut was set after it was made.
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    QWidget w;
    auto* b = ui::button(&w, "ac_sav", QStringLiteral("저장"));
    w.show();
    b->setShortcut(QKeySequence(Qt::Key_F5));
    QHelpEvent ask(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(b, &ask);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("저장 (F5)"));
    QToolTip::hideText();
}

// A menu entry that runs what a button of its window runs shows the button's icon and keys, as
// the toolbar and the tooltips do; the keys act only while the menu is open, so F2 on the
// window still reaches the button alone.
TEST(Look, AMenuEntryShowsTheIconAndKeysOfItsWindowsButton) {
    ASSERT_TRUE(ui::loadIconTheme());
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* add = new QPushButton(QStringLiteral("등록"), &w);
    add->setShortcut(QKeySequence(Qt::Key_F2));
    auto* copy = new QPushButton(QStringLiteral("복사등록"), &w);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    copy->setIcon(ui::themeIcon("edit-copy"));
    layout->addWidget(add);
    layout->addWidget(copy);
    auto* menu = new QMenu(add);
    QAction* a1 = menu->addAction(QStringLiteral("등록(&N)"));
    QAction* a2 = menu->addAction(QStringLiteral("복사등록"));
    QAction* a3 = menu->addAction(QStringLiteral("엑셀"));      // no button: its caption's icon
    QAction* a4 = menu->addAction(QStringLiteral("가져오기"));  // neither
    int clicks = 0;
    QObject::connect(add, &QPushButton::clicked, [&] { ++clicks; });
    w.show();
    menu->popup(w.mapToGlobal(QPoint(0, 0)));
    menu->hide();
    EXPECT_EQ(a1->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(a2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    EXPECT_TRUE(a3->shortcut().isEmpty());
    EXPECT_TRUE(drawn(a1->icon()));
    EXPECT_EQ(a2->icon().cacheKey(), copy->icon().cacheKey());
    EXPECT_TRUE(drawn(a3->icon()));
    EXPECT_TRUE(a4->icon().isNull());
    // The button keeps its key: no second owner makes it ambiguous.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F2);
    // A shortcut presses the button visibly: its click comes a moment later, however late a
    // busy machine runs the timer.
    QTest::qWaitFor([&] { return clicks > 0; }, 60000);
    EXPECT_EQ(clicks, 1);
}

// A drop-down menu opened at the screen's edge stays on the screen, though the look gives its
// entries their keys and icons as it opens and so makes it wider and taller than it was placed.
TEST(Look, AMenuThatGrowsAsItOpensStaysOnTheScreen) {
    ASSERT_TRUE(ui::loadIconTheme());
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* pay = new QPushButton(QStringLiteral("수금"), &w);
    pay->setShortcut(QKeySequence(Qt::Key_F6));
    layout->addWidget(pay);
    w.show();
    const QRect screen = w.screen()->availableGeometry();
    const QPoint corners[] = {QPoint(screen.right() - 10, screen.top() + 100),
                              QPoint(screen.right() - 10, screen.bottom() - 10),
                              QPoint(screen.left() + 100, screen.bottom() - 5)};
    for (const QPoint at : corners) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        // A menu of its own each time: the look grows a menu only the first time it opens.
        QToolButton* arrow = ui::dropDownArrow(&w, "ac_sugum_menu");
        arrow->menu()->addAction(QStringLiteral("수금"));
        ui::menuAction(arrow->menu(), "ac_sugumbloc", QStringLiteral("일괄 수금할인"));
        arrow->menu()->popup(at);
        const QRect placed = arrow->menu()->geometry();
        arrow->menu()->hide();
        EXPECT_EQ(arrow->menu()->actions().front()->shortcut(), QKeySequence(Qt::Key_F6));
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << ", " << placed.y() << " " << placed.width() << " x " << placed.height()
            << " on " << screen.width() << " x " << screen.height();
    }
}

TEST(Look, ReadOnlyFieldsLookApartAndTabPassesThem) {
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* first = new QLineEdit(&w);
    auto* code = new QLineEdit(&w);  // read-only before it is shown, as forms make their codes
    code->setReadOnly(true);
    auto* amount = new QSpinBox(&w);
    auto* memo = new QTextEdit(&w);
    auto* last = new QLineEdit(&w);
    for (QWidget* f :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(code), static_cast<QWidget*>(amount),
          static_cast<QWidget*>(memo), static_cast<QWidget*>(last)})
        layout->addWidget(f);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Turned read-only after showing, as a form leaving its edit mode does.
    amount->setReadOnly(true);
    memo->setReadOnly(true);

    auto tabFrom = [&](QWidget* from) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tabFrom(first), last);
    const QColor editBase = first->palette().color(QPalette::Base);
    for (QWidget* f : {static_cast<QWidget*>(code), static_cast<QWidget*>(amount),
                       static_cast<QWidget*>(memo)}) {
        EXPECT_NE(f->palette().color(QPalette::Base), editBase) << f->metaObject()->className();
        EXPECT_EQ(f->focusPolicy(), Qt::ClickFocus) << f->metaObject()->className();
    }

    // Editable again: back in the chain with its own policy and the edit background.
    code->setReadOnly(false);
    amount->setReadOnly(false);
    EXPECT_EQ(tabFrom(first), code);
    EXPECT_EQ(tabFrom(code), amount);
    EXPECT_EQ(code->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(code->palette().color(QPalette::Base), editBase);
    EXPECT_EQ(amount->palette().color(QPalette::Base), editBase);
}

}  // namespace
