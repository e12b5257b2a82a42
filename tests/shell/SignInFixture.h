#pragma once
// The ground of the sign-in's tests: a fresh data file, the settings file a first start writes,
// no end of the program asked for, no queued answer, and the program's state put back after.

#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "support/TestData.h"

namespace testsupport {

class SignInDataTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
        programend::reset();
        // No prompt after sign-in unless a test asks for it.
        recorder.answers.clear();
        savedState_ = programState();
    }
    void TearDown() override {
        programState() = savedState_;
        programend::reset();
        DataTest::TearDown();
    }

    TProgramState savedState_;
};

}  // namespace testsupport
