// What the shell's tests share: a bound fake platform with the shell at its
// start values, a window procedure that quits as the viewer's does, a display
// hook that presents one frame, and a view of the journal by call name.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "call_layer.h"
#include "entry_points.h"
#include "fake_platform.h"
#include "shell_state.h"

namespace shell_test {

constexpr bool WIDE = sizeof(void*) == 8;

// Posts the quit message on WM_CLOSE and WM_DESTROY, as the viewer's window
// procedure does, and nothing else.
inline LResult HALDRUN_API quitOnClose(Handle, std::uint32_t message, WParam, LParam) {
  if (message == WM_CLOSE || message == WM_DESTROY) bound.PostQuitMessage(0);
  return 0;
}

// A display hook that only presents the frame, so the fake counts it.
inline void presentFrame() { call::SwapBuffers(shell.deviceContext); }

// The journal lines of the calls named, in order.
inline std::vector<std::string> callsNamed(std::initializer_list<std::string_view> names) {
  std::vector<std::string> lines;
  for (const std::string& line : fake::journal()) {
    for (const std::string_view name : names) {
      if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
          line[name.size()] == '(') {
        lines.push_back(line);
        break;
      }
    }
  }
  return lines;
}

// A loop that stops drawing waits for frames that never come; after this many
// polls the quit message ends it, so a faulty loop fails its test instead of
// hanging it.
constexpr unsigned POLL_LIMIT = 10000;

inline decltype(BoundEntryPoints::PeekMessageA) fakePeekMessage = nullptr;
inline unsigned polls = 0;

inline std::int32_t HALDRUN_API peekWithPollLimit(MSG* message, Handle window,
                                                  std::uint32_t first, std::uint32_t last,
                                                  std::uint32_t remove) {
  if (++polls == POLL_LIMIT) fake::postMessage(WM_QUIT);
  return fakePeekMessage(message, window, first, last, remove);
}

// An address as the journal writes it.
inline std::string address(const void* pointer) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(pointer));
}

// The shell as start-up leaves it: bound, the binding's two values set, the
// start values taken; an empty journal. Table tests start each row so.
inline void startShell() {
  fake::installAndBind();
  fakePeekMessage = bound.PeekMessageA;
  bound.PeekMessageA = peekWithPollLimit;
  polls = 0;
  shell = ShellState{};
  prepareShellDuringBinding();
  initWindowShell();
  fake::clearJournal();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { startShell(); }
};

}  // namespace shell_test
