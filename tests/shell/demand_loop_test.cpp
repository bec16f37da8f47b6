// The run loop that draws on demand, on the fake platform: frames while the
// viewer wants them, with every waiting message handled before each; a wait
// in GetMessageA for each message while it wants none; no frame after the
// quit message; the teardown as runEngine's.
#include "demand_loop.h"

#include "shell_fixture.h"

namespace shell_test {
namespace {

// Frames wanted for the first `framesWanted` calls of wantsFrames after
// each message handled (a change asks for frames), none after.
unsigned framesWanted = 0;
unsigned askedSinceMessage = 0;
bool wantsSomeFrames() { return askedSinceMessage++ < framesWanted; }
LResult HALDRUN_API countingProcedure(Handle window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_KEYDOWN) askedSinceMessage = 0;
  return quitOnClose(window, message, wParam, lParam);
}

using DemandLoopTest = ShellTest;

TEST_F(DemandLoopTest, FramesWhileWantedAndAWaitForEachMessageOtherwise) {
  shell.engineFlags = 1;
  shell.displayHook = presentFrame;
  framesWanted = 2;
  askedSinceMessage = 0;
  fake::postMessage(WM_KEYDOWN, VK_LEFT, 0, 2);  // seen after the two frames of the start
  fake::postMessage(WM_CLOSE, 0, 0, 4);          // after the two frames the key asks for

  EXPECT_EQ(runEngineOnDemand(countingProcedure, "Korvo Engine (Esc to quit)", wantsSomeFrames), 0);

  EXPECT_EQ(callsNamed({"ShowWindow", "PeekMessageA", "GetMessageA", "SwapBuffers", "PostQuitMessage",
                        "DestroyWindow"}),
            (std::vector<std::string>{
                "ShowWindow(8192, 5)",
                "PeekMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0, 0)",
                "SwapBuffers(12288)",
                "PeekMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0, 0)",
                "SwapBuffers(12288)",
                "GetMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0)",  // the key
                "PeekMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0, 0)",
                "SwapBuffers(12288)",
                "PeekMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0, 0)",
                "SwapBuffers(12288)",
                "GetMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0)",  // the close
                "PostQuitMessage(0)",
                "GetMessageA(" + address(shell.messageBuffer) + ", 8192, 0, 0)",  // the quit
                "DestroyWindow(8192)",
                "PostQuitMessage(0)",
            }));
}

// While frames are wanted, every waiting message is handled before the
// next frame, and the quit message ends the loop without one.
TEST_F(DemandLoopTest, TheQuitMessageEndsTheLoopWithoutAFrame) {
  shell.engineFlags = 1;
  shell.displayHook = presentFrame;
  framesWanted = 1000;
  askedSinceMessage = 0;
  fake::postMessage(WM_KEYDOWN, VK_UP, 0, 3);
  fake::postMessage(WM_CLOSE, 0, 0, 3);
  EXPECT_EQ(runEngineOnDemand(countingProcedure, "Korvo Engine (Esc to quit)", wantsSomeFrames), 0);
  EXPECT_EQ(fake::framesPresented(), 3u);
  EXPECT_EQ(callsNamed({"wglMakeCurrent", "ReleaseDC", "wglDeleteContext", "DestroyWindow"}),
            (std::vector<std::string>{"wglMakeCurrent(12288, 16384)", "wglMakeCurrent(0, 0)",
                                      "ReleaseDC(8192, 12288)", "wglDeleteContext(16384)",
                                      "DestroyWindow(8192)"}));
}

}  // namespace
}  // namespace shell_test
