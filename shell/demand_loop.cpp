// The run loop that draws on demand.
#include "demand_loop.h"

#include "entry_points.h"
#include "run_loop.h"
#include "shell_state.h"
#include "window.h"

namespace {

// Translates and dispatches a message retrieved; false for the quit message.
bool handle(std::int32_t retrieved, MSG* message) {
  if (retrieved == 0) return false;
  bound.TranslateMessage(message);
  bound.DispatchMessageA(message);
  return true;
}

}  // namespace

int runEngineOnDemand(WindowProcedure windowProcedure, std::string_view title, bool (*wantsFrames)()) {
  const Handle renderingContext = openEngineWindow(windowProcedure, title);
  MSG* message = shell.messageBuffer;

  bool running = true;
  while (running) {
    if (!wantsFrames()) {
      // Nothing moves: the next message, however long it takes.
      running = handle(bound.GetMessageA(message, shell.windowHandle, 0, 0), message);
      continue;
    }
    while (running && bound.PeekMessageA(message, shell.windowHandle, 0, 0, PM_NOREMOVE) != 0) {
      running = handle(bound.GetMessageA(message, shell.windowHandle, 0, 0), message);
    }
    if (running && shell.displayHook != HOOK_NONE) shell.displayHook();
  }

  tearDownWindow(renderingContext);
  return 0;
}
