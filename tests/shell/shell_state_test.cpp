// The shell's start values: the four handle calls, the title placeholder, the
// empty lists and hook, and what the binding set left in place.
#include <cstring>

#include "shell_fixture.h"

namespace shell_test {
namespace {

// The shell's fixture, under this file's own suite name.
using ShellStateTest = ShellTest;

TEST_F(ShellStateTest, StartValuesReplaceAUsedShellAndKeepWhatTheBindingSet) {
  char* const textBlock = shell.windowTextBlock;
  shell.instanceHandle = 1;
  shell.windowHandle = 2;
  shell.deviceContext = 3;
  shell.engineFlags = 1;
  shell.titleBuffer.fill('x');
  shell.windowClassOverrides[1] = 3;
  shell.pixelFormatOverrides[4] = 24;
  shell.displayHook = presentFrame;

  initWindowShell();

  EXPECT_EQ(fake::journal(),
            (std::vector<std::string>{"LoadIconA(0, 32512)", "LoadCursorA(0, 32512)",
                                      "GetStockObject(4)", "LoadIconA(0, 32512)"}));
  EXPECT_EQ(shell.instanceHandle, 0);
  EXPECT_EQ(shell.windowHandle, -1);
  EXPECT_EQ(shell.deviceContext, 0);
  EXPECT_EQ(shell.engineFlags, 0);
  EXPECT_EQ(std::string(shell.titleBuffer.data(), shell.titleBuffer.size()),
            std::string("THE TITLE OF YOUR APPLICATION   \0", 33));
  for (const std::intptr_t value : shell.windowClassOverrides) EXPECT_EQ(value, -1);
  for (const std::intptr_t value : shell.pixelFormatOverrides) EXPECT_EQ(value, -1);
  EXPECT_EQ(shell.displayHook, HOOK_NONE);
  EXPECT_EQ(shell.windowStyle, 0x06CF0000u);
  EXPECT_EQ(shell.windowTextBlock, textBlock);
  ASSERT_NE(textBlock, nullptr);
}

}  // namespace
}  // namespace shell_test
