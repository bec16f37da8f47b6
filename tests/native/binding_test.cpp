// The start-up binding on the fake platform: the order of loads and lookups,
// every failure report of the binding with its exit status, that no later
// step runs after the first failure, and the release of the libraries
// loaded up to it, in load order with user32.dll twice.
#include "binding.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "entry_points.h"
#include "fake_platform.h"
#include "library_journal.h"
#include "process.h"

namespace {

using native_test::concat;
using native_test::freesOf;
using native_test::LOAD_ORDER;
using native_test::Lines;
using native_test::loadsOf;
using native_test::PRESS_ENTER;

// Gives the two journal lines one message box leaves: the active window is asked for first, and
// its handle, 0 on the fake platform, becomes the box's owner. The text goes in unescaped, so it
// must match the journal character for character.
Lines box(const std::string& text, const std::string& title, int style) {
  return {"GetActiveWindow()",
          "MessageBoxA(0, \"" + text + "\", \"" + title + "\", " + std::to_string(style) + ")"};
}

TEST(Binding, LoadsAndLooksUpEveryNameInOrder) {
  fake::install();
  // A result of -1 means the binding came back without reaching ExitProcess; the failure tests get
  // the exit status here instead.
  ASSERT_EQ(fake::runToExit([] { bindEntryPoints(nullptr); }), -1);
  // The whole journal is compared, so a message box, a wait or a release during a good start would
  // fail here. Lookups are kept in a list of their own and do not show up in it.
  EXPECT_EQ(fake::journal(), loadsOf(8));
  // Must be an ASSERT: front(), back() and the indexing below are undefined on a list that is too
  // short.
  ASSERT_EQ(fake::lookups().size(), ENTRY_POINT_COUNT);
  EXPECT_EQ(fake::lookups().front(), R"(GetProcAddress("user32.dll", "MessageBoxA"))");
  // Index 2 is the first lookup after the message-box pair at 0 and 1, so this pins where the
  // second list of names begins.
  EXPECT_EQ(fake::lookups()[2], R"(GetProcAddress("user32.dll", "GetSystemMetrics"))");
  EXPECT_EQ(fake::lookups()[5], R"(GetProcAddress("winmm.dll", "timeGetTime"))");
  EXPECT_EQ(fake::lookups().back(), R"(GetProcAddress("glu32.dll", "gluTessVertex"))");
  EXPECT_NE(binding.parameterBlock, nullptr);
  EXPECT_EQ(binding.loadedCount, LOAD_ORDER.size());
  EXPECT_NE(binding.libraryHandle[0], binding.libraryHandle[1]);  // two separate loads
}

// The shell's values are set after the message-box pair and before the
// window-system libraries load.
TEST(Binding, RunsTheBetweenListsStepAfterTheMessageBoxPair) {
  fake::install();
  // Static because the lambda below captures nothing and can still reach it that way.
  static std::pair<std::size_t, std::size_t> seen;  // loads, lookups
  // Set again on each run: a static's initialiser runs only once, so a repeated run in the same
  // process would start from the old counts.
  seen = {0, 0};
  bindEntryPoints([] { seen = {fake::journal().size(), fake::lookups().size()}; });
  // One load and two lookups: user32.dll, then MessageBoxA and GetActiveWindow in it. The outer
  // parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(seen, (std::pair<std::size_t, std::size_t>{1, 2}));
}

// One way for the binding to fail: what is taken from the fake platform beforehand, and the exact
// error output and journal that must follow.
struct FailureRow {
  const char* what;
  std::vector<std::string> droppedLibraries;
  // Library first, then name, the order in which fake::dropName takes them.
  std::vector<std::pair<std::string, std::string>> droppedNames;
  std::string errorOutput;
  Lines expectedJournal;
};

// Only the wait that opens a failed end. The releases and the exit line are added by `ending`
// below, since the number of releases differs from row to row.
const Lines EXIT_1 = {"waitForEnter()"};

// The rows follow the binding order. loadsOf counts attempted loads, the failing one included,
// while `ending` counts the loads that succeeded: without gdi32.dll there are three attempts and
// two releases. When a name is missing instead, every attempted load succeeded and the two numbers
// are equal.
std::vector<FailureRow> failureRows() {
  const auto ending = [](std::size_t freed) {
    // ending(2) gives the wait, two FreeLibrary lines for user32.dll and the exit. With 0 the
    // middle part is empty and the exit follows the wait directly.
    return concat({EXIT_1, freesOf(freed), {"ExitProcess(1)"}});
  };
  // Until both MessageBoxA and GetActiveWindow are bound no box can be shown, so the first three
  // rows expect the report on the error output. In the later rows the box carries the report and
  // the error output holds only the prompt.
  return {
      {"MessageBoxA missing",
       {},
       {{"user32.dll", "MessageBoxA"}},
       "couldn't find MessageBoxA\n" + PRESS_ENTER,
       concat({loadsOf(1), ending(1)})},
      {"GetActiveWindow missing",
       {},
       {{"user32.dll", "GetActiveWindow"}},
       "couldn't find GetActiveWindow\n" + PRESS_ENTER,
       concat({loadsOf(1), ending(1)})},
      {"no user32.dll at all: nothing can be found in it",
       {"user32.dll"},
       {},
       "couldn't find MessageBoxA\n" + PRESS_ENTER,
       concat({loadsOf(1), ending(0)})},
      {"gdi32.dll missing",
       {"gdi32.dll"},
       {},
       PRESS_ENTER,
       concat({loadsOf(3), box("Couldn't find gdi32.dll", "FAILED!!!", 8256), ending(2)})},
      {"winmm.dll missing: only after user32.dll and gdi32.dll loaded",
       {"winmm.dll"},
       {},
       PRESS_ENTER,
       concat({loadsOf(4), box("Couldn't find winmm.dll", "FAILED!!!", 8256), ending(3)})},
      {"kernel32.dll missing",
       {"kernel32.dll"},
       {},
       PRESS_ENTER,
       concat({loadsOf(5), box("Couldn't find kernel32.dll", "FAILED!!!", 8256), ending(4)})},
      {"comdlg32.dll missing: tested last",
       {"comdlg32.dll"},
       {},
       PRESS_ENTER,
       concat({loadsOf(6), box("Couldn't find comdlg32.dll", "FAILED!!!", 8256), ending(5)})},
      {"first window-system name missing",
       {},
       {{"user32.dll", "GetSystemMetrics"}},
       PRESS_ENTER,
       concat({loadsOf(6), box("Couldn't find GetSystemMetrics", "FAILED!!!", 8256), ending(6)})},
      {"last window-system name missing",
       {},
       {{"comdlg32.dll", "GetOpenFileNameA"}},
       PRESS_ENTER,
       concat({loadsOf(6), box("Couldn't find GetOpenFileNameA", "FAILED!!!", 8256), ending(6)})},
      {"opengl32.dll missing",
       {"opengl32.dll"},
       {},
       PRESS_ENTER,
       concat(
           {loadsOf(7), box("Missing a required dll file: opengl32.dll", "Error", 16), ending(6)})},
      {"an OpenGL name missing",
       {},
       {{"opengl32.dll", "glVertex4sv"}},
       PRESS_ENTER,
       concat({loadsOf(7), box("Couldn't find glVertex4sv", "FAILED!!!", 8256), ending(7)})},
      {"the last WGL name missing",
       {},
       {{"opengl32.dll", "wglUseFontBitmapsA"}},
       PRESS_ENTER,
       concat({loadsOf(7), box("Couldn't find wglUseFontBitmapsA", "FAILED!!!", 8256), ending(7)})},
      {"glu32.dll missing",
       {"glu32.dll"},
       {},
       PRESS_ENTER,
       concat({loadsOf(8), box("Can't load glu32.dll.", "Error", 16), ending(7)})},
      {"glu32.dll without gluNurbsSurface, which is never called",
       {},
       {{"glu32.dll", "gluNurbsSurface"}},
       PRESS_ENTER,
       concat({loadsOf(8), box("Couldn't find gluNurbsSurface", "FAILED!!!", 8256), ending(8)})},
      {"several names missing: only the first in binding order",
       {},
       {{"glu32.dll", "gluLookAt"},
        {"opengl32.dll", "glVertex3f"},
        {"user32.dll", "SetWindowTextA"}},
       PRESS_ENTER,
       concat({loadsOf(6), box("Couldn't find SetWindowTextA", "FAILED!!!", 8256), ending(6)})},
      {"several libraries missing: only the first",
       {"glu32.dll", "winmm.dll", "opengl32.dll"},
       {},
       PRESS_ENTER,
       concat({loadsOf(4), box("Couldn't find winmm.dll", "FAILED!!!", 8256), ending(3)})},
  };
}

TEST(Binding, ReportsOnlyTheFirstFailureAndEndsWithStatus1) {
  for (const FailureRow& row : failureRows()) {
    SCOPED_TRACE(row.what);
    // Each row needs a fresh fake: MessageBoxA, dropped by the first row, is the first name looked
    // up and would otherwise stop every later row there.
    fake::install();
    for (const auto& library : row.droppedLibraries) fake::dropLibrary(library);
    // The order of the drops has no effect on the report: the row with several names drops
    // gluLookAt first and still expects SetWindowTextA, the earliest in binding order.
    for (const auto& [library, name] : row.droppedNames) fake::dropName(library, name);

    EXPECT_EQ(fake::runToExit([] { bindEntryPoints(nullptr); }), 1);
    EXPECT_EQ(fake::errorOutput(), row.errorOutput);
    // The whole journal: the loads up to the failing step, its report, the
    // wait, the release in load order and the exit; nothing of a later step.
    EXPECT_EQ(fake::journal(), row.expectedJournal);
  }
}

TEST(Binding, NoNameIsLookedUpAfterTheFirstMissingOne) {
  fake::install();
  fake::dropName("opengl32.dll", "glBegin");
  fake::runToExit([] { bindEntryPoints(nullptr); });
  // The failed lookup itself is recorded, so glBegin must be the last entry; one more lookup would
  // take its place.
  EXPECT_EQ(fake::lookups().back(), R"(GetProcAddress("opengl32.dll", "glBegin"))");
  EXPECT_EQ(binding.parameterBlock, nullptr);  // step 7 never came
  // Null only if the table of pointers was empty before this binding; a pointer left by an earlier
  // test in the same process would fail the check.
  EXPECT_EQ(bound.glEnd, nullptr);
}

// The record holds the start-up's eight loads: a ninth is not recorded (nor
// written past the record's end), and the release frees the eight.
TEST(Binding, ANinthLoadIsNotRecordedAndTheReleaseFreesTheEight) {
  fake::install();
  // Loads directly, without the binding, to fill all eight places of the record, user32.dll taking
  // two of them.
  for (const std::string& name : LOAD_ORDER) EXPECT_NE(loadLibrary(name.c_str()), 0);
  const auto handles = binding.libraryHandle;
  // The load itself still succeeds and gives a handle; a full record only keeps it from being
  // noted.
  EXPECT_NE(loadLibrary("opengl32.dll"), 0);
  ASSERT_EQ(binding.loadedCount, LOAD_ORDER.size());
  EXPECT_EQ(binding.libraryHandle, handles);
  // Drops the lines of the nine loads, so that the comparison below sees the release alone.
  fake::clearJournal();
  releaseLoadedLibraries();
  // An exact match: a ninth FreeLibrary line, a second one for opengl32.dll, would fail it.
  EXPECT_EQ(fake::journal(), freesOf(LOAD_ORDER.size()));
}

}  // namespace
