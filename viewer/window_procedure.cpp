// WndProc and its key table.
#include "window_procedure.h"

#include "binding.h"
#include "call_layer.h"
#include "entry_points.h"
#include "frame_renderer.h"
#include "render_state.h"
#include "scene.h"
#include "services.h"
#include "shell_state.h"

namespace {

// Letter keys: their virtual-key codes are their capitals.
constexpr WParam KEY_A = 0x41;
// WM_KEYDOWN carries key codes, not characters, so Shift and Caps Lock make no difference to
// these.
constexpr WParam KEY_D = 0x44;
constexpr WParam KEY_S = 0x53;
constexpr WParam KEY_W = 0x57;
constexpr WParam KEY_X = 0x58;
constexpr WParam KEY_Z = 0x5A;

constexpr double EYE_STEP = 5;
constexpr double TRANSLATE_STEP = 0.1;

constexpr const char* BEGIN_PAINT_FAILED =
    "BeginPaint() returned NULL.\r\nThis application will terminate.";

// Arrows and Z / X move the viewpoint without bounds; W, S, A, D translate
// the current (model-view) matrix; Esc posts WM_DESTROY with the key
// message's own parameters.
void handleKey(Handle window, WParam wParam, LParam lParam) {
  switch (wParam) {
    case VK_ESCAPE: call::PostMessageA(window, WM_DESTROY, wParam, lParam); break;
    // A held key repeats WM_KEYDOWN, and each repeat moves the eye another EYE_STEP.
    case VK_LEFT: scene.eye[0] -= EYE_STEP; break;
    case VK_RIGHT: scene.eye[0] += EYE_STEP; break;
    case VK_UP: scene.eye[1] += EYE_STEP; break;
    case VK_DOWN: scene.eye[1] -= EYE_STEP; break;
    case KEY_Z: scene.eye[2] += EYE_STEP; break;
    case KEY_X: scene.eye[2] -= EYE_STEP; break;
    // OpenGL multiplies the translation onto the current matrix, so presses add up there and not
    // in scene.eye, and they need the rendering context current.
    case KEY_W: call::glTranslatef({0.0, 0.0, TRANSLATE_STEP}); break;
    case KEY_S: call::glTranslatef({0.0, 0.0, -TRANSLATE_STEP}); break;
    case KEY_A: call::glTranslatef({TRANSLATE_STEP, 0.0, 0.0}); break;
    case KEY_D: call::glTranslatef({-TRANSLATE_STEP, 0.0, 0.0}); break;
    default: break;
  }
}

void resize(Handle window) {
  bound.GetClientRect(window, shell.clientRectBlock);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  call::glViewport(shell.clientRectBlock->right, shell.clientRectBlock->bottom);
}

}  // namespace

void paintWith(Handle window, void (*draw)()) {
  // BeginPaint also marks the window's invalid area as painted; without it Windows would keep
  // sending WM_PAINT.
  if (call::BeginPaint(window, shell.paintStructBlock) == 0) {
    showErrorBox(BEGIN_PAINT_FAILED);
    call::PostQuitMessage(0);
  }
  draw();
  call::EndPaint(window, shell.paintStructBlock);
}

LResult HALDRUN_API WndProc(Handle window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      // Stored before the set-up runs, so that the handle is already in shell when initRenderState
      // starts.
      shell.windowHandle = window;
      initRenderState();
      return 0;
    case WM_PAINT: paintWith(window, drawFrame); return 0;
    case WM_SIZE: resize(window); return 0;
    case WM_KEYDOWN: handleKey(window, wParam, lParam); return 0;
    // Handled here and not passed on, since DefWindowProcA would destroy the window on WM_CLOSE;
    // this way it still exists when the quit message is taken from the queue.
    case WM_CLOSE: call::PostQuitMessage(0); return 0;
    // Escape's posted WM_DESTROY also ends here, with the window not in fact destroyed.
    case WM_DESTROY: call::PostQuitMessage(0); return 0;
    case WM_MOUSEMOVE: return 0;
    default: return call::DefWindowProcA(window, message, wParam, lParam);
  }
}
