// The face behind which the terrain is drawn: the plain grid of builds A, B
// and C or build S's surfaces (explorer_surface.h), chosen once at start-up from the
// build's look. The start-up, the render state and the frame call through
// it and never ask which drawer they have.
#pragma once

#include "terrain_file.h"

struct TerrainDrawer {
  void (*adopt)();    // the terrain is in the scene; no window yet
  void (*prepare)();  // at render-state set-up, with the rendering context current
  void (*draw)();     // the terrain of one frame, after the view is set
  void (*replace)();  // another terrain is in the scene, with the rendering context current
};

// The drawer of a look.
TerrainDrawer drawerFor(TerrainLook look);

// The drawer of this run: the plain grid until the start-up chooses.
extern TerrainDrawer terrainDrawer;
