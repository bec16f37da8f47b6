// The drawers of the two looks, and the one this run uses.
#include "terrain_drawer.h"

#include "plain_grid.h"
#include "shaded_surface.h"

namespace {

// The plain grid needs nothing before its frames.
void nothingBeforeFrames() {}

}  // namespace

TerrainDrawer drawerFor(TerrainLook look) {
  switch (look) {
    case TerrainLook::SHADED: return {prepareShadedSurface, setUpShadedSurface, drawShadedSurface};
    case TerrainLook::PLAIN: break;
  }
  return {nothingBeforeFrames, nothingBeforeFrames, drawPlainGrid};
}

TerrainDrawer terrainDrawer = drawerFor(TerrainLook::PLAIN);
