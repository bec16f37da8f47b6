// The viewer's scene state: the terrain record read at start-up, the
// viewpoint and its sweep, and the scene constants. One record for the whole
// run; the frame renderer and the window procedure read and change it. The
// starting values live here, and only here; the grid step is the build's, so
// a scene is made for one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "terrain_file.h"

enum class SweepDirection : std::uint8_t { POSITIVE, NEGATIVE };

struct SceneState {
  explicit SceneState(int buildGridStep) : gridStep(buildGridStep) {}

  // "myterrain.txt", opened once at start-up and read once; never closed.
  std::FILE* terrainFile = nullptr;
  // The terrain record, kept whole for the run; the three elements in use.
  TextValue terrain;
  std::int64_t columnCount = 0;
  std::int64_t rowCount = 0;
  const double* heights = nullptr;  // element 6, checked to hold every height drawn
  std::size_t heightCount = 0;

  std::array<double, 3> eye{256, 256, 256};
  std::array<double, 3> lookAtPoint{0.0, 0.0, 0.0};
  SweepDirection sweepDirection = SweepDirection::POSITIVE;

  // Scene constants; gridStep is the build's.
  int gridStep;
  double sweepLimit = 512;
  double centreOffset = 128;
  double gridScale = 1;
  double heightScale = 1;
};
extern SceneState scene;
