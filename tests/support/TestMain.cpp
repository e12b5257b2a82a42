#include <gtest/gtest.h>

#include <QApplication>

#include "common/program/AppSetup.h"
#include "support/HeldAttachment.h"
#include "common/program/MakerPages.h"
#include "platform/web/WebBrowser.h"

int main(int argc, char** argv) {
    // The test discovery of the build runs this without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    web::prepareProcess();
    QApplication app(argc, argv);
    appsetup::configure(app);
    if (const int held = testsupport::holdAttachmentIfAsked(); held >= 0) return held;
    // No test reaches a page outside this machine.
    makerpages::pointShownPagesAt(QUrl(QStringLiteral("about:blank")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
