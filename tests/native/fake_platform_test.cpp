// The fake platform that the shell and viewer tests run on: its window twin
// sends what Windows sends, its queue and frame limit, and its journal form.
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_points.h"
#include "process.h"

namespace {

// Keeps what the tests compare; the window handle is left out.
struct Received {
  std::uint32_t message;
  WParam wParam;
  LParam lParam;
};
// Global because the window procedure is a plain function with no place for a test's own data. It
// outlives each test, so registerRecordingClass has to empty it.
std::vector<Received> received;

// Answers 0 to everything; for WM_CREATE that is the answer that lets creation go on.
LResult HALDRUN_API recordingProcedure(Handle, std::uint32_t message, WParam wParam,
                                       LParam lParam) {
  received.push_back({message, wParam, lParam});
  return 0;
}

// Call after installAndBind, since it goes through the bound pointers. The expected result is read
// from a default Results, so it follows the fake if that value changes.
void registerRecordingClass() {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = recordingProcedure;
  ASSERT_EQ(bound.RegisterClassExA(&windowClass), fake::Results{}.registerClassEx);
  received.clear();
}

TEST(FakeWindow, SendsCreationShowAndDestroyMessagesSynchronously) {
  fake::installAndBind();
  registerRecordingClass();
  const Handle window =
      bound.CreateWindowExA(0, "OpenGL", "Korvo Engine (Esc to quit)", 0x06CF0000, 20, 20, 500, 500,
                            0, 0, fake::MODULE_INSTANCE, nullptr);
  EXPECT_EQ(window, fake::WINDOW);
  // The raw string needs the x delimiter because the window title ends in a bracket followed by a
  // quote, which would close a plain one. The style is journaled in hex, the other numbers in
  // decimal, and the null pointer as 0.
  EXPECT_EQ(
      fake::journalOf("CreateWindowExA"),
      std::vector<std::string>{
          R"x(CreateWindowExA(0, "OpenGL", "Korvo Engine (Esc to quit)", 0x06CF0000, 20, 20, 500, 500, 0, 0, 4096, 0))x"});
  bound.ShowWindow(window, SW_SHOW);
  bound.DestroyWindow(window);

  // WM_SIZE packs the height into the high word and the width into the low one: 461 * 65536 + 484
  // = 30212580. This is the client area of the 500 by 500 window, smaller by its frame and title
  // bar.
  const LParam clientSize = (461 << 16) | 484;
  // No message loop has run, so all four messages came from within the three calls.
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].message, WM_CREATE);
  EXPECT_EQ(received[1].message, WM_SIZE);
  EXPECT_EQ(received[1].lParam, clientSize);
  EXPECT_EQ(received[2].message, WM_SHOWWINDOW);
  EXPECT_EQ(received[2].wParam, 1u);
  EXPECT_EQ(received[3].message, WM_DESTROY);
  EXPECT_EQ(
      fake::journalOf("windowProcedure(8192, 5,"),
      std::vector<std::string>{"windowProcedure(8192, 5, 0, " + std::to_string(clientSize) + ")"});
}

TEST(FakeWindow, FailedCreationSendsNothing) {
  fake::installAndBind();
  registerRecordingClass();
  // Set after the class is registered, so that creation is the only step that fails.
  fake::results().createWindow = 0;
  EXPECT_EQ(bound.CreateWindowExA(0, "OpenGL", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(received.empty());
}

TEST(FakeQueue, PeekLeavesGetRemovesAndQuitEndsTheLoop) {
  fake::installAndBind();
  registerRecordingClass();
  fake::postMessage(WM_KEYDOWN, 0x5A);
  // The last argument holds the message back until one frame has been presented.
  fake::postMessage(WM_KEYDOWN, 0x58, 0, 1);  // after the next frame
  MSG message{};

  ASSERT_EQ(bound.PeekMessageA(&message, fake::WINDOW, 0, 0, PM_NOREMOVE), 1);
  EXPECT_EQ(message.hwnd, fake::WINDOW);
  // The second peek finds the message again, which proves that the first did not remove it.
  ASSERT_EQ(bound.PeekMessageA(&message, fake::WINDOW, 0, 0, PM_NOREMOVE), 1);
  EXPECT_EQ(bound.GetMessageA(&message, fake::WINDOW, 0, 0), 1);
  EXPECT_EQ(message.wParam, 0x5Au);
  bound.DispatchMessageA(&message);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].wParam, 0x5Au);

  EXPECT_EQ(bound.PeekMessageA(&message, fake::WINDOW, 0, 0, PM_NOREMOVE), 0);  // not yet visible
  // Presenting a frame is what moves the fake's time on and lets the held message appear.
  bound.SwapBuffers(fake::DEVICE_CONTEXT);
  EXPECT_EQ(fake::framesPresented(), 1u);
  EXPECT_EQ(bound.GetMessageA(&message, fake::WINDOW, 0, 0), 1);
  EXPECT_EQ(message.wParam, 0x58u);

  bound.PostQuitMessage(0);
  ASSERT_EQ(bound.PeekMessageA(&message, fake::WINDOW, 0, 0, PM_NOREMOVE),
            1);  // through the filter
  // GetMessageA returns 0 for WM_QUIT alone, which is how a message loop knows to end.
  EXPECT_EQ(bound.GetMessageA(&message, fake::WINDOW, 0, 0), 0);
  EXPECT_EQ(message.message, WM_QUIT);
}

TEST(FakeQueue, FrameLimitPostsTheQuitMessageOnce) {
  fake::installAndBind();
  fake::frameLimit() = 3;
  // Five frames against a limit of three: the fourth and fifth are past it and must not report it
  // again.
  for (int i = 0; i < 5; ++i) bound.SwapBuffers(fake::DEVICE_CONTEXT);
  EXPECT_EQ(fake::journalOf("frame limit reached").size(), 1u);
  MSG message{};
  EXPECT_EQ(bound.GetMessageA(&message, fake::WINDOW, 0, 0), 0);
}

TEST(FakeJournal, WritesStringsAndNumbersInItsOwnForm) {
  fake::installAndBind();
  // The owner is an argument, so GetActiveWindow runs first and its line comes before the box's.
  bound.MessageBoxA(bound.GetActiveWindow(), "BeginPaint() returned NULL.\r\nThis \"app\"", "Error",
                    16);
  bound.glTranslatef(0.1f, -0.0f, 1e20f);
  EXPECT_EQ(fake::journal(),
            (std::vector<std::string>{
                "GetActiveWindow()",
                R"(MessageBoxA(0, "BeginPaint() returned NULL.\r\nThis \"app\"", "Error", 16))",
                "glTranslatef(0.1, -0, 1e+20)"}));
  EXPECT_EQ(fake::number(0.1), "0.1");
  // The type decides the digits: a float prints as the shortest text that gives the same float.
  // Widened to double, the same value needs 17 digits.
  EXPECT_EQ(fake::number(0.1f), "0.1");
  EXPECT_EQ(fake::number(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(FakeSeam, DroppedNamesAndLibrariesAreNotFound) {
  // Without binding, since the names are asked for through the seam directly and a binding would
  // end at the first dropped one.
  fake::install();
  fake::dropName("glu32.dll", "gluSphere");
  fake::dropLibrary("winmm.dll");
  const Handle glu = processSeam.loadLibrary("glu32.dll");
  EXPECT_EQ(processSeam.findName(glu, "gluSphere"), nullptr);
  EXPECT_NE(processSeam.findName(glu, "gluDisk"), nullptr);
  EXPECT_EQ(processSeam.findName(glu, "glVertex3f"), nullptr);  // not glu32.dll's
  EXPECT_EQ(processSeam.loadLibrary("winmm.dll"), 0);
  EXPECT_EQ(processSeam.loadLibrary("d3d9.dll"), 0);
  // Each load gives a handle of its own, which the binding test relies on to tell its two
  // user32.dll loads apart.
  EXPECT_NE(processSeam.loadLibrary("user32.dll"), processSeam.loadLibrary("user32.dll"));
}

}  // namespace
