// The programs' main() registers every window before the main window is made; the shell's test
// programs register the shell's windows the same way before their first test.

#include <gtest/gtest.h>

#include "shell/main/WindowList.h"

namespace {

class ShellWindows : public testing::Environment {
  public:
    void SetUp() override { shell::registerWindows(); }
};

const testing::Environment* const kShellWindows =
    testing::AddGlobalTestEnvironment(new ShellWindows);

}  // namespace
