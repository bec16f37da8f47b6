// The run loop: creates and shows the window with its context current, then
// handles every waiting message of the window before each frame, never
// waiting for input, until the quit message; one last frame, then teardown.
#include "run_loop.h"

#include "entry_points.h"
#include "shell_state.h"
#include "window.h"

namespace {

// The message record, kept for the whole process.
MSG messageRecord{};

}  // namespace

Handle openEngineWindow(WindowProcedure windowProcedure, std::string_view title) {
  messageRecord = MSG{};
  shell.messageBuffer = &messageRecord;
  // Taken once: later changes of engineFlags leave the loop as it is.
  shell.continuousRedraw = (shell.engineFlags & 1) != 0;

  shell.windowHandle = createEngineWindow(windowProcedure, title, shell.engineFlags);
  const Handle renderingContext = createRenderingContext();
  bound.ShowWindow(shell.windowHandle, SW_SHOW);
  return renderingContext;
}

int runEngine(WindowProcedure windowProcedure, std::string_view title, double /*width*/,
              double /*height*/) {
  const Handle renderingContext = openEngineWindow(windowProcedure, title);
  MSG* message = shell.messageBuffer;

  bool running = true;
  while (running) {
    // GetMessageA only after PeekMessageA has seen a message, so it never blocks;
    // any result but 0 (the quit message), -1 included, is a message.
    while (bound.PeekMessageA(message, shell.windowHandle, 0, 0, PM_NOREMOVE) != 0) {
      if (bound.GetMessageA(message, shell.windowHandle, 0, 0) == 0) {
        running = false;
        break;
      }
      bound.TranslateMessage(message);
      bound.DispatchMessageA(message);
    }
    if (shell.continuousRedraw && shell.displayHook != HOOK_NONE) shell.displayHook();
  }

  tearDownWindow(renderingContext);
  return 0;
}
