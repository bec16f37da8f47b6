// The viewer's window procedure on the fake platform: each message of its
// table, the key table, and everything else handed to DefWindowProcA.
#include "window_procedure.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "binding.h"
#include "entry_points.h"
#include "frame_renderer.h"
#include "render_state.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

// The window handle in decimal, as the expected journal lines spell it; the calls to WndProc take
// fake::WINDOW itself.
const std::string WINDOW = std::to_string(fake::WINDOW);

// The journal of one call of `routine`, taken on its own.
template <typename Routine>
std::vector<std::string> journalOf(Routine routine) {
  // Clearing before the call keeps earlier lines out of the recording. Clearing after it, once the
  // lines are copied, lets the test's own journal start empty.
  fake::clearJournal();
  routine();
  std::vector<std::string> lines = fake::journal();
  fake::clearJournal();
  return lines;
}

using WindowProcedureTest = ViewerTest;

// The expected lines are recorded from initRenderState itself rather than written out, so the test
// follows changes in the initialisation and checks only that each show message repeats it in full.
TEST_F(WindowProcedureTest, EveryShowRecordsTheWindowAndRunsTheInitialisation) {
  const std::vector<std::string> once = journalOf(initRenderState);
  // A value other than the fake's handle, so that the check below passes only if the message
  // stored the window.
  shell.windowHandle = -1;
  // Shown, then hidden and shown again: wParam is not looked at.
  EXPECT_EQ(WndProc(fake::WINDOW, WM_SHOWWINDOW, 1, 0), 0);
  EXPECT_EQ(shell.windowHandle, fake::WINDOW);
  EXPECT_EQ(WndProc(fake::WINDOW, WM_SHOWWINDOW, 0, 0), 0);
  EXPECT_EQ(WndProc(fake::WINDOW, WM_SHOWWINDOW, 1, 0), 0);
  // Three messages were sent, so the recording is expected three times over: the second and third
  // show skip nothing that the first one did.
  std::vector<std::string> expected = once;
  append(expected, once);
  append(expected, once);
  expectJournal(expected);
}

TEST_F(WindowProcedureTest, PaintDrawsAFrameWithoutPresentingIt) {
  // The frame is recorded first and the scene then put back to SceneState(3), so whatever the
  // recording draw changed in the scene cannot make the painted frame differ from it.
  const std::vector<std::string> frame = journalOf(drawFrame);
  scene = SceneState(3);
  EXPECT_EQ(WndProc(fake::WINDOW, WM_PAINT, 0, 0), 0);
  // The frame's calls are followed directly by EndPaint: a call that presents the frame in between
  // would be a line too many.
  std::vector<std::string> expected = {"BeginPaint(" + WINDOW + ", " + address(&paint) + ")"};
  append(expected, frame);
  expected.push_back("EndPaint(" + WINDOW + ", " + address(&paint) + ")");
  expectJournal(expected);
}

TEST_F(WindowProcedureTest, FailedBeginPaintIsReportedThenQuitsYetStillDrawsAndEndsThePaint) {
  const std::vector<std::string> frame = journalOf(drawFrame);
  scene = SceneState(3);
  // BeginPaint answers with a null device context, which is how it reports failure.
  fake::results().beginPaint = 0;
  EXPECT_EQ(WndProc(fake::WINDOW, WM_PAINT, 0, 0), 0);
  // The 16 is MB_ICONERROR, and the box belongs to the active window, not to the window being
  // painted. PostQuitMessage only queues WM_QUIT, so the procedure goes on and the drawing and
  // EndPaint still follow.
  std::vector<std::string> expected = {
      "BeginPaint(" + WINDOW + ", " + address(&paint) + ")",
      "GetActiveWindow()",
      std::string("MessageBoxA(")
          .append(std::to_string(fake::ACTIVE_WINDOW))
          .append(", \"BeginPaint() returned NULL.\\r\\nThis application will terminate.\", "
                  "\"Error\", 16)"),
      "PostQuitMessage(0)",
  };
  append(expected, frame);
  expected.push_back("EndPaint(" + WINDOW + ", " + address(&paint) + ")");
  expectJournal(expected);
}

TEST_F(WindowProcedureTest, SizeSetsTheViewportFromTheClientRectangle) {
  struct Case {
    const char* what;
    RECT client;
    LParam lParam;  // not used: the size comes from GetClientRect
    const char* viewport;
  };
  // The first case sets the two sources of a size against each other: lParam packs 640 by 480
  // (width in the low word), the client rectangle says 300 by 200, and the viewport must be 300 by
  // 200. A minimised window has an empty client area and still gets its glViewport call, with
  // zeros.
  const Case cases[] = {
      {"resized", {0, 0, 300, 200}, (480 << 16) | 640, "glViewport(0, 0, 300, 200)"},
      {"minimised", {0, 0, 0, 0}, 0, "glViewport(0, 0, 0, 0)"},
      {"restored", {0, 0, 484, 461}, 0, "glViewport(0, 0, 484, 461)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::results().clientRect = c.client;
    fake::clearJournal();
    EXPECT_EQ(WndProc(fake::WINDOW, WM_SIZE, 0, c.lParam), 0);
    expectJournal({"GetClientRect(" + WINDOW + ", " + address(&clientRect) + ")", c.viewport});
  }
}

// Each row gives the eye and the journal expected after all its presses. The arrows, Z and X move
// the eye and call nothing; W, S, A and D translate the matrix and leave the eye alone.
TEST_F(WindowProcedureTest, KeyTable) {
  struct Case {
    const char* what;
    WParam key;
    int presses;
    std::array<double, 3> eye;
    std::vector<std::string> journal;
  };
  // The translation moves the world, not the viewer, so opposite keys differ only in sign: W and S
  // along z, A and D along x, a tenth of a unit for each press.
  const std::string W = "glTranslatef(" + f(0) + ", " + f(0) + ", " + f(0.1) + ")";
  const std::string S = "glTranslatef(" + f(0) + ", " + f(0) + ", " + f(-0.1) + ")";
  const std::string A = "glTranslatef(" + f(0.1) + ", " + f(0) + ", " + f(0) + ")";
  const std::string D = "glTranslatef(" + f(-0.1) + ", " + f(0) + ", " + f(0) + ")";
  // One press moves the eye by 5 from its start at 256: left gives 251, three times Z gives 256 +
  // 15 = 271, and 60 times right gives 256 + 300 = 556, with no clamping.
  const Case cases[] = {
      {"left", VK_LEFT, 1, {251, 256, 256}, {}},
      {"right", VK_RIGHT, 1, {261, 256, 256}, {}},
      {"up", VK_UP, 1, {256, 261, 256}, {}},
      {"down", VK_DOWN, 1, {256, 251, 256}, {}},
      {"Z three times", 'Z', 3, {256, 256, 271}, {}},
      {"X", 'X', 1, {256, 256, 251}, {}},
      {"right, far beyond the sweep's limit", VK_RIGHT, 60, {556, 256, 256}, {}},
      {"W", 'W', 1, {256, 256, 256}, {W}},
      {"S twice", 'S', 2, {256, 256, 256}, {S, S}},
      {"A", 'A', 1, {256, 256, 256}, {A}},
      {"D", 'D', 1, {256, 256, 256}, {D}},
      {"C", 'C', 1, {256, 256, 256}, {}},
      {"M", 'M', 1, {256, 256, 256}, {}},
      {"F11 (0x7A, the code of a lower-case z)", 0x7A, 1, {256, 256, 256}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each row, or the presses of one row would add to the next one's eye.
    scene = SceneState(3);
    fake::clearJournal();
    for (int n = 0; n < c.presses; ++n) EXPECT_EQ(WndProc(fake::WINDOW, WM_KEYDOWN, c.key, 1), 0);
    EXPECT_EQ(scene.eye, c.eye);
    // Even the row that takes the eye past the sweep's limit leaves the direction alone: a key
    // press does not turn the sweep round.
    EXPECT_EQ(scene.sweepDirection, SweepDirection::POSITIVE);
    expectJournal(c.journal);
  }
}

TEST_F(WindowProcedureTest, EscPostsDestroyWithTheKeyMessagesOwnParameters) {
  const LParam lParam = 0x00010001;  // repeat count 1, scan code 1
  EXPECT_EQ(WndProc(fake::WINDOW, WM_KEYDOWN, VK_ESCAPE, lParam), 0);
  // Message 2 is WM_DESTROY, 27 is VK_ESCAPE and 65537 is 0x00010001, so wParam and lParam are
  // passed on as they came. The message is posted, not sent, so no PostQuitMessage appears within
  // this call.
  expectJournal({"PostMessageA(" + WINDOW + ", 2, 27, 65537)"});
  EXPECT_EQ(scene.eye, (std::array<double, 3>{256, 256, 256}));
}

TEST_F(WindowProcedureTest, CloseAndDestroyPostTheQuitMessageAndMouseMovesAreAnswered) {
  struct Case {
    std::uint32_t message;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {WM_CLOSE, {"PostQuitMessage(0)"}},
      {WM_DESTROY, {"PostQuitMessage(0)"}},
      {WM_MOUSEMOVE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fake::clearJournal();
    // The parameters are a mouse move's: a button flag and the point x 10, y 20. The same values
    // go with the other two messages, whose answers don't depend on them.
    EXPECT_EQ(WndProc(fake::WINDOW, c.message, 1, (20 << 16) | 10), 0);
    expectJournal(c.journal);
  }
}

// A DefWindowProcA whose result shows that it is handed back unchanged.
struct DefaultCall {
  Handle window;
  std::uint32_t message;
  WParam wParam;
  LParam lParam;
};
// Kept at namespace scope because the replacement is a plain function pointer, which cannot
// capture a test's local variables.
DefaultCall lastDefault{};
LResult HALDRUN_API answeringDefWindowProc(Handle window, std::uint32_t message, WParam wParam,
                                           LParam lParam) {
  lastDefault = DefaultCall{window, message, wParam, lParam};
  // The result differs for each message and is not 0, the answer of the handled messages: 0x0101
  // (257) gives 1257.
  return 1000 + static_cast<LResult>(message);
}

TEST_F(WindowProcedureTest, OtherMessagesGoToDefWindowProcA) {
  bound.DefWindowProcA = answeringDefWindowProc;
  // WM_CREATE, WM_KEYUP, WM_CHAR, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_SYSKEYDOWN, WM_USER
  const std::uint32_t messages[] = {0x0001, 0x0101, 0x0102, 0x0201, 0x0204, 0x0104, 0x0400};
  for (const std::uint32_t message : messages) {
    SCOPED_TRACE(message);
    // Emptied before each message, so that a call that never reaches the replacement cannot pass
    // on the values of the one before.
    lastDefault = DefaultCall{};
    // 7 and -9 differ in value and sign, so swapped parameters or a lost sign would show.
    EXPECT_EQ(WndProc(fake::WINDOW, message, 7, -9), 1000 + static_cast<LResult>(message));
    EXPECT_EQ(lastDefault.window, fake::WINDOW);
    EXPECT_EQ(lastDefault.message, message);
    EXPECT_EQ(lastDefault.wParam, 7u);
    EXPECT_EQ(lastDefault.lParam, -9);
  }
  EXPECT_EQ(scene.eye, (std::array<double, 3>{256, 256, 256}));
}

}  // namespace
