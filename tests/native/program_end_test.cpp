// The program's ends on the fake platform: the wait after a failure, the
// release of the libraries in load order (user32.dll twice), the exit, and
// an end reached a second time, which releases nothing again.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "library_journal.h"
#include "process.h"

namespace {

using native_test::concat;
using native_test::freesOf;
using native_test::Lines;
using native_test::PRESS_ENTER;

TEST(ProgramEnd, NormalEndReleasesInLoadOrderWithoutTheWait) {
  fake::installAndBind();
  EXPECT_EQ(fake::runToExit([] { endProgram(0); }), 0);
  EXPECT_EQ(fake::journal(), concat({freesOf(8), {"ExitProcess(0)"}}));
  EXPECT_EQ(fake::errorOutput(), "");
}

TEST(ProgramEnd, FailureEndWaitsForEnterBeforeTheRelease) {
  fake::installAndBind();
  EXPECT_EQ(fake::runToExit([] { endProgram(1); }), 1);
  EXPECT_EQ(fake::journal(), concat({{"waitForEnter()"}, freesOf(8), {"ExitProcess(1)"}}));
  EXPECT_EQ(fake::errorOutput(), PRESS_ENTER);
}

TEST(ProgramEnd, ASecondEndReleasesNothingTwice) {
  fake::installAndBind();
  EXPECT_EQ(fake::runToExit([] { endProgram(0); }), 0);
  fake::clearJournal();
  EXPECT_EQ(fake::runToExit([] { endProgram(1); }), 1);
  EXPECT_EQ(fake::journal(), (Lines{"waitForEnter()", "ExitProcess(1)"}));
}

}  // namespace
