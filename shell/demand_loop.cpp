// The run loop that draws on demand.
#include "demand_loop.h"

#include "entry_points.h"
#include "shell_state.h"
#include "window.h"

namespace {

// The message record, kept for the whole process.
MSG demandMessage{};

// Translates and dispatches a message retrieved; false for the quit message.
bool handle(std::int32_t retrieved, MSG* message) {
  if (retrieved == 0) return false;
  bound.TranslateMessage(message);
  bound.DispatchMessageA(message);
  return true;
}

}  // namespace

int runEngineOnDemand(WindowProcedure windowProcedure, std::string_view title, bool (*wantsFrames)()) {
  demandMessage = MSG{};
  shell.messageBuffer = &demandMessage;
  MSG* message = shell.messageBuffer;
  shell.continuousRedraw = (shell.engineFlags & 1) != 0;

  shell.windowHandle = createEngineWindow(windowProcedure, title, shell.engineFlags);
  const Handle renderingContext = createRenderingContext();
  bound.ShowWindow(shell.windowHandle, SW_SHOW);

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
