#include <gtest/gtest.h>

#include <QApplication>

#include "common/program/AppSetup.h"
#include "support/HeldAttachment.h"

int main(int argc, char** argv) {
    // The test discovery of the build runs this without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    appsetup::configure(app);
    if (const int held = testsupport::holdAttachmentIfAsked(); held >= 0) return held;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
