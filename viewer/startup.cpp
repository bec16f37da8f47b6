// The start-up sequence, in its fixed order: nothing of the viewer runs
// before every entry point is bound, and the terrain is read and checked
// before any window exists.
#include "startup.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "binding.h"
#include "explorer_startup.h"
#include "frame_renderer.h"
#include "process.h"
#include "run_loop.h"
#include "scene.h"
#include "services.h"
#include "shell_state.h"
#include "terrain_drawer.h"
#include "terrain_file.h"
#include "window_procedure.h"

namespace {

// Reads the one terrain record, or ends the program: a file that can't be
// opened, or a terrain too large for memory, gives the fatal report; a record
// the renderer can't draw safely gives a box.
void loadTerrain(const Build& build) {
  scene.terrainFile = std::fopen(TERRAIN_FILE_NAME, "rb");  // the reader applies text mode's rules
  ReadResult read = readValue(scene.terrainFile);
  const TerrainVerdict verdict = judgeTerrain(read, build);
  switch (verdict.status) {
    case TerrainStatus::NO_FILE: fatalError(NO_FILE_MESSAGE);
    case TerrainStatus::NO_MEMORY: fatalError(NO_MEMORY_MESSAGE);
    case TerrainStatus::REFUSED:
      showErrorBox(verdict.message.c_str());
      endProgram(1);
    case TerrainStatus::READ: break;
  }
  adoptTerrain(std::move(read.value), scene);
}

}  // namespace

void adoptTerrain(TextValue&& terrain, SceneState& into) {
  into.terrain = std::move(terrain);
  const TextValue& adopted = into.terrain;
  into.columnCount = static_cast<std::int64_t>(adopted.element(1).number());
  into.rowCount = static_cast<std::int64_t>(adopted.element(2).number());
  const ValueView heights = adopted.element(6);
  into.heights = heights.numbers();
  into.heightCount = heights.size();
}

void runHaldrun(const Build& build, const std::vector<std::wstring>& arguments) {
  scene = SceneState(build.gridStep);
  terrainDrawer = drawerFor(build.look);
  processSeam.maskFloatingPointExceptions();
  bindEntryPoints(prepareShellDuringBinding);
  initWindowShell();
  // Build S is a viewer to explore with, from here on its own.
  if (build.look == TerrainLook::SHADED) runExplorer(build, arguments);

  loadTerrain(build);
  terrainDrawer.adopt();

  shell.engineFlags = 1;
  shell.displayHook = display;
  runEngine(WndProc, WINDOW_TITLE, 500, 500);

  endProgram(0);
}
