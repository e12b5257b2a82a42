// The shared look on the real master windows: their command buttons carry theme icons and show
// their function keys in the tooltip, and Tab never stops on a read-only field, in browsing as
// in entering.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "common/data/SettingsRow.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/Customer.h"
#include "masterdata/Employee.h"
#include "masterdata/Product.h"
#include "masterdata/ProductGroup.h"
#include "platform/ui/WidgetsLook.h"
#include "support/TestData.h"

namespace {

class MasterLookTest : public testsupport::DataTest {};

bool readOnlyField(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return e->isReadOnly();
    return false;
}

// The widgets Tab stops at, in the window's focus chain.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->focusProxy() || !w->isVisibleTo(window) || !w->isEnabled()) continue;
        if (w->focusPolicy() & Qt::TabFocus) stops << w;
    }
    return stops;
}

QStringList readOnlyStops(QWidget* window, int* editable) {
    QStringList names;
    *editable = 0;
    for (QWidget* w : tabStops(window)) {
        if (readOnlyField(w))
            names << w->objectName();
        else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            ++*editable;
    }
    return names;
}

TEST_F(MasterLookTest, CommandButtonsShowIconsAndKeysAndTabPassesReadOnlyFields) {
    std::unique_ptr<QObject> look(ui::installLook(*qApp));
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        // Read-only fields Tab still stops at while entering: Enter on them opens a chooser.
        QStringList choosers;
    };
    const Case cases[] = {
        {"Tcustomer_f",
         [] { return std::make_unique<Tcustomer_f>(); },
         {QStringLiteral("edt_damdang"), QStringLiteral("edt_books")}},
        {"TProduct_f", [] { return std::make_unique<TProduct_f>(); }},
        {"TProductGroup_f", [] { return std::make_unique<TProductGroup_f>(); }},
        {"TAccountTitle_f", [] { return std::make_unique<TAccountTitle_f>(); }},
        {"TEmployee_f", [] { return std::make_unique<TEmployee_f>(); }},
    };
    const std::pair<const char*, const char*> keys[] = {
        {"ac_edt", "(F3)"}, {"ac_del", "(F4)"}, {"ac_sav", "(F5)"}, {"ac_new", "(F2)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.make();
        w->show();
        QApplication::processEvents();
        for (const auto& [name, key] : keys) {
            auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << name;
            const QString tip = ui::shortcutToolTip(b);
            EXPECT_TRUE(tip.endsWith(QString::fromLatin1(key))) << name << ' ' << tip.toStdString();
            EXPECT_TRUE(tip.startsWith(b->text().remove(QLatin1Char('&')).trimmed()))
                << tip.toStdString();
        }
        int editable = 0;
        EXPECT_EQ(readOnlyStops(w.get(), &editable), QStringList()) << "browsing";
        // Entering a new record makes its fields editable: they are back in the Tab chain.
        w->findChild<QPushButton*>(QStringLiteral("ac_new"))->click();
        QApplication::processEvents();
        EXPECT_EQ(readOnlyStops(w.get(), &editable), c.choosers) << "entering";
        EXPECT_GT(editable, 0) << "entering";
    }
}

}  // namespace
