// ExplorerProc and the actions of its rows.
#include "explorer_input.h"

#include <algorithm>
#include <cmath>

#include "binding.h"
#include "call_layer.h"
#include "entry_points.h"
#include "explorer_frame.h"
#include "explorer_menu.h"
#include "explorer_shot.h"
#include "explorer_state.h"
#include "overlay.h"
#include "shell_state.h"
#include "shown_file.h"
#include "window_procedure.h"

namespace {

constexpr double DRAG_DEGREES_A_PIXEL = 0.4;
constexpr double KEY_DEGREES = 5;
constexpr double ZOOM_STEP = 1.2;  // a wheel notch, a key press
constexpr double EXAGGERATION_STEP = 1.25;
constexpr int MOST_EXAGGERATION_STEPS = 10;  // 1.25^10 is past 8, which bounds it
// The outer size that the shell creates the window with.
constexpr std::int32_t SHELL_WINDOW_SIZE = 500;
// Ctrl + O as WM_CHAR brings it: the letter's control code.
constexpr WParam CONTROL_O = 0x0F;

// The signed 16-bit halves of a message parameter.
std::int32_t lowHalf(std::uintptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
std::int32_t highHalf(std::uintptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

// The middle of the pixel that a mouse message names.
Pixel pixelOf(LParam lParam) {
  const auto value = static_cast<std::uintptr_t>(lParam);
  return {lowHalf(value) + 0.5, highHalf(value) + 0.5};
}

Pixel middleOfWindow() {
  return {explorer.camera.viewportWidth / 2.0, explorer.camera.viewportHeight / 2.0};
}

void wantFrame() { explorer.frameWanted = true; }

void setTurntable(bool on) {
  explorer.turntable = on;
  explorer.ticking = false;
  showTurntableCheck();
  wantFrame();
}

// The hint goes at the first input; true for that first one.
bool firstInput() {
  ExplorerState& state = explorer;
  if (state.inputSeen) return false;
  state.inputSeen = true;
  state.hintShown = false;
  wantFrame();
  return true;
}

// The first input of any kind ends the opening's turntable and its hint.
void noteInput() {
  if (firstInput()) setTurntable(false);
}

// The user moved the camera: the framing is left and the turntable stops.
void moved() {
  explorer.framed = false;
  if (explorer.turntable) setTurntable(false);
  wantFrame();
}

void frameAgain() {
  frameLandscape(explorer.camera, explorer.landscape);
  explorer.framed = true;
  wantFrame();
}

void turn(double azimuth, double elevation) {
  orbitBy(explorer.camera, explorer.landscape, azimuth, elevation);
  moved();
}

void zoomAt(Pixel pixel, double factor) {
  zoomToward(explorer.camera, explorer.landscape, pixel, factor);
  moved();
}

// One step more (+1) or less (-1) of the exaggeration; a framed view is
// framed again around the taller or flatter landscape.
void exaggerate(int steps) {
  ExplorerState& state = explorer;
  state.exaggerationStep = std::clamp(state.exaggerationStep + steps, -MOST_EXAGGERATION_STEPS,
                                      MOST_EXAGGERATION_STEPS);
  setExaggeration(state.camera, state.landscape, std::pow(EXAGGERATION_STEP, state.exaggerationStep));
  if (state.framed) frameLandscape(state.camera, state.landscape);
  wantFrame();
}

void toggleHelp() {
  explorer.helpShown = !explorer.helpShown;
  wantFrame();
}

void beginDrag(Handle window, Drag kind, WParam button, Pixel pixel) {
  ExplorerState& state = explorer;
  if (state.drag != Drag::NONE) return;
  state.drag = kind;
  state.dragButton = button;
  state.dragFrom = pixel;
  if (kind == Drag::PAN) state.grab = grabAt(state.camera, state.landscape, pixel);
  bound.SetCapture(window);
}

// The drag's end, however it comes: a pan leaves the target on the ground
// it looks at.
void finishDrag() {
  ExplorerState& state = explorer;
  if (state.drag == Drag::PAN) settleTarget(state.camera, state.landscape);
  state.drag = Drag::NONE;
}

void endDrag(WParam button) {
  if (explorer.drag == Drag::NONE || explorer.dragButton != button) return;
  finishDrag();
  bound.ReleaseCapture();  // its WM_CAPTURECHANGED finds no drag left
}

void mouseMoved(Pixel pixel) {
  ExplorerState& state = explorer;
  state.cursor = pixel;
  state.cursorSeen = true;
  switch (state.drag) {
    case Drag::ORBIT:
      turn((pixel.x - state.dragFrom.x) * DRAG_DEGREES_A_PIXEL,
           (pixel.y - state.dragFrom.y) * DRAG_DEGREES_A_PIXEL);
      state.dragFrom = pixel;
      break;
    case Drag::PAN:
      dragTo(state.camera, state.landscape, state.grab, pixel);
      moved();
      break;
    case Drag::NONE: break;
  }
}

void wheel(WParam wParam) {
  noteInput();
  const double notches = static_cast<double>(highHalf(wParam)) / WHEEL_DELTA;
  zoomAt(explorer.cursorSeen ? explorer.cursor : middleOfWindow(), std::pow(ZOOM_STEP, notches));
}

void toggleTurntable() {
  firstInput();
  setTurntable(!explorer.turntable);
}

void command(WParam wParam) {
  switch (static_cast<MenuCommand>(wParam & 0xFFFF)) {
    case MenuCommand::OPEN: noteInput(); openFromDialog(); break;
    case MenuCommand::RELOAD: noteInput(); reloadShownFile(); break;
    case MenuCommand::EXIT: call::PostQuitMessage(0); break;
    case MenuCommand::FRAME: noteInput(); frameAgain(); break;
    case MenuCommand::TURNTABLE: toggleTurntable(); break;
    case MenuCommand::EXAGGERATE_MORE: noteInput(); exaggerate(1); break;
    case MenuCommand::EXAGGERATE_LESS: noteInput(); exaggerate(-1); break;
    case MenuCommand::KEYS: noteInput(); toggleHelp(); break;
  }
}

// Keys by their virtual-key codes; false for the keys that WndProc handles.
bool keyDown(WParam key) {
  switch (key) {
    case VK_LEFT: noteInput(); turn(-KEY_DEGREES, 0); return true;
    case VK_RIGHT: noteInput(); turn(KEY_DEGREES, 0); return true;
    case VK_UP: noteInput(); turn(0, KEY_DEGREES); return true;
    case VK_DOWN: noteInput(); turn(0, -KEY_DEGREES); return true;
    case VK_PRIOR: noteInput(); zoomAt(middleOfWindow(), ZOOM_STEP); return true;
    case VK_NEXT: noteInput(); zoomAt(middleOfWindow(), 1 / ZOOM_STEP); return true;
    case VK_HOME: noteInput(); frameAgain(); return true;
    case VK_SPACE: toggleTurntable(); return true;
    case VK_F1: noteInput(); toggleHelp(); return true;
    case VK_F5: noteInput(); reloadShownFile(); return true;
    case VK_ESCAPE: return false;
    default: noteInput(); return true;  // the keys of builds A, B and C do nothing here
  }
}

// Keys by the characters they type: the case tells E from Shift + E.
void character(WParam code) {
  switch (code) {
    case 'e': noteInput(); exaggerate(1); break;
    case 'E': noteInput(); exaggerate(-1); break;
    case '+':
    case '=': noteInput(); zoomAt(middleOfWindow(), ZOOM_STEP); break;
    case '-':
    case '_': noteInput(); zoomAt(middleOfWindow(), 1 / ZOOM_STEP); break;
    case CONTROL_O: noteInput(); openFromDialog(); break;
    default: break;
  }
}

// The client area made --size's, through the outer size: its frame and
// menu bar are whatever the system draws around it (a narrow window's menu
// bar may take two lines), so the size is set, measured and set again.
void applySize(Handle window) {
  const ExplorerOptions& options = explorer.options;
  if (!options.sizeGiven) return;
  std::int32_t outerWidth = SHELL_WINDOW_SIZE;
  std::int32_t outerHeight = SHELL_WINDOW_SIZE;
  for (int attempt = 0; attempt < 3; ++attempt) {
    bound.GetClientRect(window, shell.clientRectBlock);
    const RECT& client = *shell.clientRectBlock;
    if (client.right == options.width && client.bottom == options.height) return;
    outerWidth += options.width - client.right;
    outerHeight += options.height - client.bottom;
    bound.SetWindowPos(window, 0, 0, 0, outerWidth, outerHeight,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The first show: the menu bar, the overlay's font, the size asked for,
// and the camera at the view asked for (or framed), in the window's shape.
void prepareWindow(Handle window) {
  ExplorerState& state = explorer;
  state.windowPrepared = true;
  setExplorerMenu(window);
  prepareOverlayFont();
  applySize(window);
  placeCameraAsAsked();
}

// The camera's viewport follows the client area (a picture keeps its own
// size); a framed view is framed again for the new shape.
void sized() {
  ExplorerState& state = explorer;
  const RECT& client = *shell.clientRectBlock;
  state.minimised = client.right <= 0 || client.bottom <= 0;
  if (state.minimised) return;
  if (!state.options.shot.empty()) {
    state.camera.viewportWidth = shotWidth();
    state.camera.viewportHeight = shotHeight();
  } else {
    state.camera.viewportWidth = client.right;
    state.camera.viewportHeight = client.bottom;
  }
  if (state.framed && state.windowPrepared) frameLandscape(state.camera, state.landscape);
  wantFrame();
}

void paintExplorer() {
  if (explorer.minimised) return;
  drawExplorerFrame();
  call::SwapBuffers(shell.deviceContext);
}

}  // namespace

void placeCameraAsAsked() {
  ExplorerState& state = explorer;
  const ExplorerOptions& options = state.options;
  if (options.viewGiven) {
    placeCamera(state.camera, state.landscape, options.azimuth, options.elevation, options.distance);
    state.framed = false;
  } else {
    frameLandscape(state.camera, state.landscape);
    state.framed = true;
  }
  if (options.atGiven && drawsAnything(state.landscape.grid)) {
    aimAtGridPoint(state.camera, state.landscape, options.atColumn, options.atRow);
    state.framed = false;
  }
}

LResult HALDRUN_API ExplorerProc(Handle window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      WndProc(window, message, wParam, lParam);
      if (!explorer.windowPrepared) prepareWindow(window);
      showWindowTitle();
      wantFrame();
      return 0;
    case WM_SIZE:
      WndProc(window, message, wParam, lParam);
      sized();
      return 0;
    case WM_PAINT: paintWith(window, paintExplorer); return 0;
    case WM_KEYDOWN:
      if (keyDown(wParam)) return 0;
      break;
    case WM_CHAR: character(wParam); return 0;
    case WM_LBUTTONDOWN:
      noteInput();
      beginDrag(window, (wParam & MK_SHIFT) != 0 ? Drag::PAN : Drag::ORBIT, MK_LBUTTON, pixelOf(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      noteInput();
      beginDrag(window, Drag::PAN, MK_RBUTTON, pixelOf(lParam));
      return 0;
    case WM_LBUTTONUP: endDrag(MK_LBUTTON); return 0;
    case WM_RBUTTONUP: endDrag(MK_RBUTTON); return 0;
    case WM_CAPTURECHANGED: finishDrag(); return 0;
    case WM_MOUSEMOVE: mouseMoved(pixelOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: noteInput(); frameAgain(); return 0;
    case WM_MOUSEWHEEL: wheel(wParam); return 0;
    case WM_COMMAND: command(wParam); return 0;
    default: break;
  }
  return WndProc(window, message, wParam, lParam);
}
