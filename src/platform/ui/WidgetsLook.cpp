#include "platform/ui/WidgetsLook.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

namespace ui {

namespace {

const char* const kResourceFile = "/usr/share/icons/breeze/breeze-icons.rcc";
const char* const kFocusProperty = "_look_focusPolicy";
const char* const kKeepTabStop = "_look_keepTabStop";

// "저장(&S)", "&저장", "저장 (F5)", " 저장 " all name the same command.
QString bareCaption(QString caption) {
    caption.remove(QLatin1Char('&'));
    static const QRegularExpression hint(QStringLiteral("\\s*[(\\[][^)\\]]*[)\\]]\\s*$"));
    caption.remove(hint);
    caption.remove(QRegularExpression(QStringLiteral("\\s+")));
    return caption;
}

const QHash<QString, const char*>& captionIcons() {
    static const QHash<QString, const char*> table = {
        {QStringLiteral("등록"), "document-new"},
        {QStringLiteral("신규"), "document-new"},
        {QStringLiteral("추가"), "list-add"},
        {QStringLiteral("수정"), "document-edit"},
        {QStringLiteral("삭제"), "edit-delete"},
        {QStringLiteral("저장"), "document-save"},
        {QStringLiteral("완료닫기"), "document-save"},
        {QStringLiteral("닫기"), "window-close"},
        {QStringLiteral("취소닫기"), "window-close"},
        {QStringLiteral("취소"), "dialog-cancel"},
        {QStringLiteral("확인"), "dialog-ok-apply"},
        {QStringLiteral("조회"), "view-refresh"},
        {QStringLiteral("출력"), "document-print"},
        {QStringLiteral("인쇄"), "document-print"},
        {QStringLiteral("미리보기"), "document-preview"},
        {QStringLiteral("엑셀"), "x-office-spreadsheet"},
        {QStringLiteral("찾기"), "edit-find"},
        {QStringLiteral("검색"), "edit-find"},
        {QStringLiteral("도움말"), "help-contents"},
        {QStringLiteral("종료"), "application-exit"},
    };
    return table;
}

bool isTextField(const QWidget* w) {
    // The edit inside a spin box or combo box follows its owner, which is the field.
    const QWidget* owner = w->parentWidget();
    if (owner && (qobject_cast<const QAbstractSpinBox*>(owner) || owner->inherits("QComboBox")))
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

bool isReadOnly(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return e->isReadOnly();
    return false;
}

// The keys of a button: its own shortcut, or that of the action a tool button shows.
QKeySequence keysOf(const QAbstractButton* b) {
    if (!b->shortcut().isEmpty()) return b->shortcut();
    if (auto* t = qobject_cast<const QToolButton*>(b); t && t->defaultAction())
        return t->defaultAction()->shortcut();
    return QKeySequence();
}

void giveButtonItsIcon(QAbstractButton* b) {
    if (!b->icon().isNull() || b->text().isEmpty()) return;
    auto* t = qobject_cast<QToolButton*>(b);
    if (t && t->arrowType() != Qt::NoArrow) return;
    const QIcon icon = commonIcon(b->text());
    if (icon.isNull()) return;
    // A tool button made from an action shows the action's icon: the action takes it, so its
    // menu entries show it too, and a caption-only button shows it beside the caption.
    if (t && t->defaultAction()) {
        t->defaultAction()->setIcon(icon);
        if (t->toolButtonStyle() == Qt::ToolButtonTextOnly)
            t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return;
    }
    b->setIcon(icon);
}

// A menu entry that runs what a button of its window runs (the same caption) shows that button's
// icon and keys, and any other entry the icon of its caption: the menus show what the toolbar
// and the function keys show. The keys act only while the menu is open, where the button's own
// stay in charge otherwise.
void giveMenuItsLook(QMenu* menu) {
    QHash<QString, QAbstractButton*> buttons;
    if (QWidget* owner = menu->parentWidget() ? menu->parentWidget()->window() : nullptr)
        for (QAbstractButton* b : owner->findChildren<QAbstractButton*>()) {
            const QString key = bareCaption(b->text());
            if (!key.isEmpty() && !buttons.contains(key)) buttons.insert(key, b);
        }
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu() || a->text().isEmpty()) continue;
        QAbstractButton* b = buttons.value(bareCaption(a->text()));
        if (a->icon().isNull()) {
            const QIcon icon = b && !b->icon().isNull() ? b->icon() : commonIcon(a->text());
            if (!icon.isNull()) a->setIcon(icon);
        }
        if (a->shortcut().isEmpty() && b) {
            const QKeySequence keys = keysOf(b);
            if (keys.isEmpty()) continue;
            a->setShortcutContext(Qt::WidgetShortcut);
            a->setShortcut(keys);
            a->setShortcutVisibleInContextMenu(true);
        }
    }
}

// A menu grows as it opens when the look gives its entries their keys and icons, after it was
// placed at its size before: it is moved back inside its screen, as it would have been placed at
// its full size. Every menu opens through here, whatever popped it up.
void keepMenuOnScreen(QMenu* menu) {
    if (!menu->isWindow()) return;
    const QScreen* screen = menu->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QRect g = menu->geometry();
    g.setSize(g.size().expandedTo(menu->sizeHint()));
    if (g.right() > room.right()) g.moveRight(room.right());
    if (g.left() < room.left()) g.moveLeft(room.left());
    if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
    if (g.top() < room.top()) g.moveTop(room.top());
    if (g != menu->geometry()) menu->setGeometry(g);
}

// Watches the application's widgets: the look is given when a widget is first polished, the
// read-only look again whenever a field changes its read-only state, and a button's tooltip
// with its shortcut at the moment it is asked for (the shortcut may be set after the button).
class LookFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Polish:
                if (auto* b = qobject_cast<QAbstractButton*>(w)) giveButtonItsIcon(b);
                if (isTextField(w)) applyReadOnlyLook(w);
                break;
            case QEvent::ReadOnlyChange:
                if (isTextField(w)) applyReadOnlyLook(w);
                break;
            case QEvent::Show:
                if (auto* m = qobject_cast<QMenu*>(w)) {
                    giveMenuItsLook(m);
                    keepMenuOnScreen(m);
                }
                break;
            case QEvent::ToolTip:
                if (auto* b = qobject_cast<QAbstractButton*>(w); b && !keysOf(b).isEmpty()) {
                    const QString tip = shortcutToolTip(b);
                    if (tip.isEmpty()) break;
                    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, b);
                    return true;
                }
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

bool loadIconTheme() {
    static const bool loaded = [] {
        const QString file = QString::fromLatin1(kResourceFile);
        if (!QFile::exists(file) ||
            !QResource::registerResource(file, QStringLiteral("/icons/breeze")))
            return false;
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
        QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    return loaded;
}

QIcon themeIcon(const char* name) {
    if (!loadIconTheme()) return QIcon();
    const QString n = QString::fromLatin1(name);
    return QIcon::hasThemeIcon(n) ? QIcon::fromTheme(n) : QIcon();
}

QIcon commonIcon(const QString& caption) {
    const char* name = captionIcons().value(bareCaption(caption), nullptr);
    return name ? themeIcon(name) : QIcon();
}

QString shortcutToolTip(const QAbstractButton* button) {
    QString tip = button->toolTip();
    if (tip.isEmpty()) tip = bareCaption(button->text());
    const QString keys = keysOf(button).toString(QKeySequence::NativeText);
    if (keys.isEmpty() || tip.contains(keys)) return tip;
    return tip.isEmpty() ? keys : tip + QStringLiteral(" (") + keys + QLatin1Char(')');
}

void applyReadOnlyLook(QWidget* field) {
    const bool readOnly = isReadOnly(field);
    const QVariant kept = field->property(kFocusProperty);
    if (readOnly == kept.isValid()) return;
    if (readOnly) {
        field->setProperty(kFocusProperty, int(field->focusPolicy()));
        QPalette p = field->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        field->setPalette(p);
        // Still reachable by a click, to select and copy its text; Tab passes it by.
        if (field->focusPolicy() != Qt::NoFocus && !field->property(kKeepTabStop).toBool())
            field->setFocusPolicy(Qt::ClickFocus);
    } else {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, QApplication::palette(field).color(QPalette::Base));
        field->setPalette(p);
        field->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
        field->setProperty(kFocusProperty, QVariant());
    }
}

void keepTabStop(QWidget* field) {
    field->setProperty(kKeepTabStop, true);
    const QVariant kept = field->property(kFocusProperty);
    if (kept.isValid()) field->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
}

QObject* installLook(QApplication& app) {
    loadIconTheme();
    static QPointer<LookFilter> filter;
    if (filter) return filter;
    filter = new LookFilter(&app);
    app.installEventFilter(filter);
    return filter;
}

}  // namespace ui
