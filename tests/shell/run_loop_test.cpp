// The run loop on the fake platform: every waiting message before the next
// frame, one frame after the quit message, the teardown order, and what
// decides whether frames are drawn.
#include <algorithm>

#include "run_loop.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The calls that show the loop's order; PeekMessageA and GetMessageA aside.
std::vector<std::string> loopTrace() {
  // The lines come back in journal order whatever the order of names here, so this list only
  // chooses which calls are compared. A call left out of it can change without failing the trace.
  return callsNamed({"CreateWindowExA", "DescribePixelFormat", "wglCreateContext",
                     "wglMakeCurrent", "ShowWindow", "windowProcedure", "PostQuitMessage",
                     "SwapBuffers", "ReleaseDC", "wglDeleteContext", "DestroyWindow"});
}

// The shell's fixture, under this file's own suite name.
using RunLoopTest = ShellTest;

TEST_F(RunLoopTest, HandlesEachBatchBeforeTheNextFrameAndDrawsOneFrameAfterTheQuit) {
  // Drawing takes both a start value of 1 here and a display hook; the two tests that follow each
  // take one of them away and expect no frames.
  shell.engineFlags = 1;
  shell.displayHook = presentFrame;
  for (const WParam key : {VK_LEFT, VK_UP, VK_RIGHT}) fake::postMessage(WM_KEYDOWN, key);
  fake::postMessage(WM_MOUSEMOVE, 0, 0, 2);
  fake::postMessage(WM_MOUSEMOVE, 0, 0, 2);
  // The last argument holds a message back until that many frames have been presented. So the keys
  // come before the first swap, the mouse moves after two swaps and the close after three, and the
  // fourth swap is the frame drawn after the quit.
  fake::postMessage(WM_CLOSE, 0, 0, 3);

  // Width and height other than 500 reach nothing.
  EXPECT_EQ(runEngine(quitOnClose, "Korvo Engine (Esc to quit)", 640, 480), 0);

  // The journal writes pointers as decimal numbers, so the expected lines have to be built at run
  // time from the block's address.
  const std::string block = address(shell.pixelFormatBlock);
  // 8192 is the window, 12288 its device context and 16384 the OpenGL context. WM_SIZE packs the
  // height above the width: 461 × 65536 + 484 = 30212580. In the teardown the context stops being
  // current before the device context is released and the context deleted, and DestroyWindow sends
  // WM_DESTROY (2), on which quitOnClose posts a second quit.
  EXPECT_EQ(loopTrace(), (std::vector<std::string>{
                             "CreateWindowExA(0, \"OpenGL\", \"Korvo Engine (Esc to quit)\", "
                             "0x06CF0000, 20, 20, 500, 500, 0, 0, 4096, 0)",
                             "windowProcedure(8192, 1, 0, 0)",
                             "windowProcedure(8192, 5, 0, 30212580)",  // 484 x 461
                             "DescribePixelFormat(12288, 1, 40, " + block + ")",
                             "wglCreateContext(12288)",
                             "wglMakeCurrent(12288, 16384)",
                             "ShowWindow(8192, 5)",
                             "windowProcedure(8192, 24, 1, 0)",
                             "windowProcedure(8192, 256, 37, 0)",
                             "windowProcedure(8192, 256, 38, 0)",
                             "windowProcedure(8192, 256, 39, 0)",
                             "SwapBuffers(12288)",
                             "SwapBuffers(12288)",
                             "windowProcedure(8192, 512, 0, 0)",
                             "windowProcedure(8192, 512, 0, 0)",
                             "SwapBuffers(12288)",
                             "windowProcedure(8192, 16, 0, 0)",
                             "PostQuitMessage(0)",
                             "SwapBuffers(12288)",  // the last frame, on the live window
                             "wglMakeCurrent(0, 0)",
                             "ReleaseDC(8192, 12288)",
                             "wglDeleteContext(16384)",
                             "DestroyWindow(8192)",
                             "windowProcedure(8192, 2, 0, 0)",
                             "PostQuitMessage(0)",
                         }));

  // Both ask for the window's messages through the one message record, and
  // nothing reads the second quit message.
  const std::string message = address(shell.messageBuffer);
  const std::vector<std::string> polls = callsNamed({"PeekMessageA", "GetMessageA"});
  // Fatal on purpose, because back() below is undefined on an empty vector.
  ASSERT_FALSE(polls.empty());
  // The closing 0 of PeekMessageA is PM_NOREMOVE: the peek leaves the message in the queue, and
  // GetMessageA then takes it out.
  for (const std::string& poll : polls) {
    EXPECT_TRUE(poll == "PeekMessageA(" + message + ", 8192, 0, 0, 0)" ||
                poll == "GetMessageA(" + message + ", 8192, 0, 0)")
        << poll;
  }
  EXPECT_EQ(polls.back(), "GetMessageA(" + message + ", 8192, 0, 0)");
  const std::vector<std::string>& journal = fake::journal();
  const auto destroy = std::find(journal.begin(), journal.end(), "DestroyWindow(8192)");
  // If the destroy line were missing, the range would be empty and this would pass; the trace
  // comparison above is what proves that the line is there.
  EXPECT_TRUE(std::none_of(destroy, journal.end(), [](const std::string& line) {
    return line.rfind("PeekMessageA(", 0) == 0 || line.rfind("GetMessageA(", 0) == 0;
  }));
}

TEST_F(RunLoopTest, WithoutADisplayHookNothingIsDrawn) {
  shell.engineFlags = 1;
  fake::postMessage(WM_KEYDOWN, VK_LEFT);
  // Posted without a frame count, since no frame is ever presented here and a message waiting for
  // one would never arrive.
  fake::postMessage(WM_CLOSE);

  EXPECT_EQ(runEngine(quitOnClose, "Korvo Engine (Esc to quit)", 500, 500), 0);

  EXPECT_EQ(fake::framesPresented(), 0u);
  EXPECT_EQ(callsNamed({"DestroyWindow"}), std::vector<std::string>{"DestroyWindow(8192)"});
}

// A window procedure is a plain function pointer and cannot capture, so each row hands its later
// flags over through this variable.
std::int32_t flagsOnShow = 0;

// Changes engineFlags once the loop has started: when the window is shown.
LResult HALDRUN_API changeFlagsOnShow(Handle window, std::uint32_t message, WParam wParam,
                                      LParam lParam) {
  if (message == WM_SHOWWINDOW) shell.engineFlags = flagsOnShow;
  return quitOnClose(window, message, wParam, lParam);
}

TEST_F(RunLoopTest, EngineFlagsChangedAfterTheStartLeaveTheRedrawAsItWas) {
  struct Case {
    std::int32_t startFlags;
    std::int32_t laterFlags;
    unsigned closeAfterFrames;
    unsigned frames;
  };
  // Closing after 3 frames gives 4 with the one after the quit, although the flags drop to 0
  // before the first. In the second row, a loop that read the flags again would draw that last
  // frame instead of none.
  const Case cases[] = {{1, 0, 3, 4}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startFlags);
    startShell();
    shell.engineFlags = c.startFlags;
    shell.displayHook = presentFrame;
    flagsOnShow = c.laterFlags;
    fake::postMessage(WM_KEYDOWN, VK_LEFT);
    fake::postMessage(WM_CLOSE, 0, 0, c.closeAfterFrames);

    EXPECT_EQ(runEngine(changeFlagsOnShow, "Korvo Engine (Esc to quit)", 500, 500), 0);

    // Proves that the change really took place; without it the frame count would say nothing.
    EXPECT_EQ(shell.engineFlags, c.laterFlags);
    EXPECT_EQ(fake::framesPresented(), c.frames);
  }
}

decltype(BoundEntryPoints::GetMessageA) realGetMessage = nullptr;

// GetMessageA as it reports an error: -1 for every key message it retrieves.
std::int32_t HALDRUN_API getMessageFailingOnKeys(MSG* message, Handle window,
                                                 std::uint32_t first, std::uint32_t last) {
  const std::int32_t result = realGetMessage(message, window, first, last);
  // The 0 that reports the quit message passes unchanged, so the loop can still end; the message
  // record is filled even when -1 is returned.
  return result != 0 && message->message == WM_KEYDOWN ? -1 : result;
}

TEST_F(RunLoopTest, GetMessageReturningMinusOneCountsAsAMessage) {
  // Saved before the entry point is replaced; in the other order the replacement would call itself
  // without end.
  realGetMessage = bound.GetMessageA;
  bound.GetMessageA = getMessageFailingOnKeys;
  shell.engineFlags = 1;
  shell.displayHook = presentFrame;
  fake::postMessage(WM_KEYDOWN, VK_LEFT);
  fake::postMessage(WM_KEYDOWN, VK_RIGHT, 0, 1);
  fake::postMessage(WM_CLOSE, 0, 0, 2);

  EXPECT_EQ(runEngine(quitOnClose, "Korvo Engine (Esc to quit)", 500, 500), 0);

  const std::string message = address(shell.messageBuffer);
  // One key waits for no frame, the next for one and the close for two, so each pair is followed
  // by a single swap. A loop that took -1 for an error would lose the first two pairs.
  EXPECT_EQ(callsNamed({"TranslateMessage", "DispatchMessageA", "SwapBuffers"}),
            (std::vector<std::string>{
                "TranslateMessage(" + message + ")", "DispatchMessageA(" + message + ")",
                "SwapBuffers(12288)",
                "TranslateMessage(" + message + ")", "DispatchMessageA(" + message + ")",
                "SwapBuffers(12288)",
                "TranslateMessage(" + message + ")", "DispatchMessageA(" + message + ")",
                "SwapBuffers(12288)"}));
  const std::vector<std::string> handled = callsNamed({"windowProcedure"});
  // Fatal, because the two lines below index into the list.
  ASSERT_EQ(handled.size(), 7u);  // create, size, show, the two keys, close, destroy
  EXPECT_EQ(handled[3], "windowProcedure(8192, 256, 37, 0)");
  EXPECT_EQ(handled[4], "windowProcedure(8192, 256, 39, 0)");
}

}  // namespace
}  // namespace shell_test
