// Where the renderer finds the height of a grid point and where it draws
// the point: the lookup and placement that every build shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene.h"

// Where row r starts in the 0-based heights, so that height(c, r) is
// heights[rowStart(r) + c]: the row offset, (r - 1) x rowCount, or 1 for the
// first row, less one for counting from 0.
inline std::ptrdiff_t rowStart(std::int64_t row, std::int64_t rowCount) {
  const std::int64_t offset = row == 1 ? 1 : (row - 1) * rowCount;
  return static_cast<std::ptrdiff_t>(offset - 1);
}

// Grid column or row number to x or z.
inline double gridCoordinate(const SceneState& state, std::int64_t number) {
  return static_cast<double>(number) * state.gridScale - state.centreOffset;
}
