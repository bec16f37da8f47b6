// Build S's view of the terrain: the grid read as it is stored (row 1 north,
// column 1 west, one height per point, row after row: heightAt of the
// shaded look), and where a point of it is drawn: centred on the origin and
// scaled so that every size spans the same width as the sample terrain.
#pragma once

#include <algorithm>
#include <cstdint>

#include "terrain_file.h"

// The width the surface spans along its longer side, in drawn units: the
// sample's 256 points one unit apart.
constexpr double SURFACE_SPAN = 255;

struct StoredGrid {
  const double* heights = nullptr;
  std::int64_t columns = 0;
  std::int64_t rows = 0;
};

inline bool drawsAnything(const StoredGrid& grid) { return grid.columns > 1 && grid.rows > 1; }

// The height of grid point (column, row), both from 1, as build S reads it.
inline double storedHeight(const StoredGrid& grid, std::int64_t column, std::int64_t row) {
  return heightAt(grid.heights, TerrainLook::SHADED, grid.columns, grid.rows, column, row);
}

// A block of grid points, bounds included: what one mesh point or one texel
// stands for.
struct Block {
  std::int64_t firstColumn, lastColumn, firstRow, lastRow;
};

// Grid coordinates (possibly between points) to drawn units: the grid's
// middle at the origin, one factor for x, z and height alike, so that slopes
// look as they are stored.
struct SurfaceFrame {
  double scale = 1;
  double middleColumn = 0;
  double middleRow = 0;
};

inline SurfaceFrame frameOf(const StoredGrid& grid) {
  const std::int64_t longer = std::max(grid.columns, grid.rows);
  const double scale = longer > 1 ? SURFACE_SPAN / static_cast<double>(longer - 1) : 1;
  return {scale, static_cast<double>(grid.columns + 1) / 2, static_cast<double>(grid.rows + 1) / 2};
}
