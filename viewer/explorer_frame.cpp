// Build S's frame and display hook.
#include "explorer_frame.h"

#include <algorithm>

#include "binding.h"
#include "call_layer.h"
#include "entry_points.h"
#include "explorer_shot.h"
#include "explorer_state.h"
#include "overlay.h"
#include "platform_types.h"
#include "shell_state.h"
#include "terrain_drawer.h"

namespace {

// One turn of the turntable in a minute.
constexpr double TURNTABLE_DEGREES_A_SECOND = 6;
// The longest step of the turntable between two frames: a frame that comes
// late (after a wait, or a slow frame) turns it no farther.
constexpr double LONGEST_TURN_STEP = 0.1;  // seconds

void advanceTurntable() {
  ExplorerState& state = explorer;
  if (!state.turntable) {
    state.ticking = false;
    return;
  }
  const std::uint32_t now = bound.timeGetTime();
  if (state.ticking) {
    const double seconds = std::min(static_cast<double>(now - state.lastTick) / 1000, LONGEST_TURN_STEP);
    orbitBy(state.camera, state.landscape, TURNTABLE_DEGREES_A_SECOND * seconds, 0);
  }
  state.lastTick = now;
  state.ticking = true;
}

}  // namespace

void drawExplorerFrame() {
  ExplorerState& state = explorer;
  state.view = orbitView(state.camera, state.landscape);
  const OrbitView& view = state.view;
  call::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  call::glMatrixMode(GL_PROJECTION);
  call::glLoadIdentity();
  bound.gluPerspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
  call::glMatrixMode(GL_MODELVIEW);
  call::glLoadIdentity();
  call::gluLookAt(view.eye, view.target, view.up);
  // Heights stretched about the base: y becomes e·y + base·(1 − e). The
  // lift is set here; the scale e by the drawer, whose surface may hold it.
  call::glTranslatef({0, view.base * (1 - view.exaggeration), 0});
  terrainDrawer.draw();
  drawOverlay();
}

void displayExplorer() {
  ExplorerState& state = explorer;
  if (state.minimised) return;
  advanceTurntable();
  if (state.shotPending) {
    takeShot();
    return;
  }
  drawExplorerFrame();
  call::SwapBuffers(shell.deviceContext);
  state.frameWanted = false;
}

bool explorerWantsFrames() {
  const ExplorerState& state = explorer;
  if (state.shotPending) return true;
  return !state.minimised && (state.turntable || state.frameWanted);
}

const OrbitView& explorerView() { return explorer.view; }
