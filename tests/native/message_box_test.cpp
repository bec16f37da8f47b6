// The message boxes on the fake platform: owned by the active window, the
// box's result handed back, and the "Error" box of the failures that end
// the program.
#include "message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace {

TEST(MessageBox, IsOwnedByTheActiveWindowAndHandsItsResultBack) {
  fake::installAndBind();
  fake::results().messageBoxResult = 7;
  EXPECT_EQ(showMessageBox("Couldn't find glBegin", "FAILED!!!", 8256), 7);
  const std::vector<std::string> expected = {
      "GetActiveWindow()", "MessageBoxA(0, \"Couldn't find glBegin\", \"FAILED!!!\", 8256)"};
  EXPECT_EQ(fake::journal(), expected);
}

TEST(MessageBox, TheErrorBoxIsTitledErrorWithTheErrorIcon) {
  fake::installAndBind();
  showErrorBox("CreateWindow() failed.");
  const std::vector<std::string> expected = {
      "GetActiveWindow()", "MessageBoxA(0, \"CreateWindow() failed.\", \"Error\", 16)"};
  EXPECT_EQ(fake::journal(), expected);
}

}  // namespace
