// Qt's own dialogs speak Korean once the program has loaded Qt's Korean texts.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "platform/ui/FileDialogs.h"
#include "support/TestData.h"

namespace {

TEST(QtKorean, TheFilePrintAndPreviewDialogsAreTranslated) {
    struct Case {
        const char* context;
        const char* text;
    };
    const Case cases[] = {
        {"QFileDialog", "Save As"},
        {"QFileDialog", "Look in:"},
        {"QPrintPreviewDialog", "Print Preview"},
        {"QPrintDialog", "Print"},
        {"QPlatformTheme", "Cancel"},
    };
    // Taken before the install, so that the cleanup removes just the translators this test added.
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>();
    ASSERT_TRUE(ui::installQtKorean(qApp)) << "qtbase_ko.qm is missing: scripts/setup installs it";
    for (const Case& c : cases) {
        const QString t = QCoreApplication::translate(c.context, c.text);
        // translate returns the source text when no translator has an entry for it, so an
        // unchanged text means a missing translation.
        EXPECT_NE(t, QString::fromLatin1(c.text)) << c.context << ' ' << c.text;
        // One precomposed Hangul syllable is enough; a text merely different from the English
        // would not prove it Korean.
        EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](QChar ch) {
            return ch.unicode() >= 0xAC00 && ch.unicode() <= 0xD7A3;
        })) << t.toStdString();
    }
    // The other tests of the run see Qt's texts as they were.
    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        if (!before.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    // Proves that the cleanup worked. It also needs a run where no Korean translator was installed
    // earlier, since one found in before is kept.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
}

}  // namespace
