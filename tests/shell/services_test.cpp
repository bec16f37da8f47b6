// The window services: the window text through its 256-byte block.
#include "services.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The shell's fixture, under this file's own suite name.
using ServicesTest = ShellTest;

TEST_F(ServicesTest, WindowTextFillsTheBlockAndIsCutAt255Bytes) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  const Case cases[] = {{11, 11}, {255, 255}, {256, 255}, {300, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    startShell();
    shell.windowHandle = fake::WINDOW;
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);

    setWindowText(text);

    const std::string kept = text.substr(0, c.kept);
    EXPECT_EQ(std::string_view(shell.windowTextBlock, c.kept + 1),
              std::string_view(kept.c_str(), c.kept + 1));
    EXPECT_EQ(fake::journal(),
              std::vector<std::string>{"SetWindowTextA(8192, \"" + kept + "\")"});
  }
}

}  // namespace
}  // namespace shell_test
