// Build S's geometry: the grid decimated to about what a 500 x 500 window
// can show of it. A mesh point stands for the block of grid points around it
// and takes their mean height; the fine detail is left to the texture.
#pragma once

#include <cstdint>
#include <vector>

#include "stored_grid.h"

// The most cells across the mesh: the sample's own grid, which the window
// shows some 300 pixels across, so a cell stays about a pixel.
constexpr std::int64_t MESH_CELLS = 255;

struct SurfaceMesh {
  std::int64_t step = 1;  // grid points between neighbouring mesh points
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  std::vector<double> heights;  // mean heights, row after row
};

// Grid points between mesh points: 1 up to MESH_CELLS cells a side.
std::int64_t meshStep(const StoredGrid& grid);

// The grid column (or row) of mesh point `index` (from 0): every step-th,
// and the grid's last.
inline std::int64_t meshPosition(std::int64_t index, std::int64_t step, std::int64_t count) {
  const std::int64_t position = 1 + index * step;
  return position < count ? position : count;
}

// The block of the mesh point at grid point (column, row).
Block blockAround(const StoredGrid& grid, std::int64_t step, std::int64_t column, std::int64_t row);

// The mesh of a grid that draws anything; its heights the blocks' means of
// their finite heights (a block of none keeps its point's own height).
SurfaceMesh makeMesh(const StoredGrid& grid);
