// The drawers of the two looks, and the one this run uses.
#include "terrain_drawer.h"

#include "explorer_surface.h"
#include "plain_grid.h"

namespace {

// The plain grid needs nothing before its frames, and its terrain is read once.
void nothingBeforeFrames() {}

}  // namespace

TerrainDrawer drawerFor(TerrainLook look) {
  switch (look) {
    case TerrainLook::SHADED:
      return {adoptExplorerSurface, prepareExplorerSurface, drawExplorerSurface, replaceExplorerSurface};
    case TerrainLook::PLAIN: break;
  }
  return {nothingBeforeFrames, nothingBeforeFrames, drawPlainGrid, nothingBeforeFrames};
}

TerrainDrawer terrainDrawer = drawerFor(TerrainLook::PLAIN);
