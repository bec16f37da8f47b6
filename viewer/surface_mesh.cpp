// The decimated mesh of build S's surface.
#include "surface_mesh.h"

#include <cmath>
#include <cstddef>

#include "terrain_file.h"

std::int64_t meshStep(const StoredGrid& grid) {
  const std::int64_t cells = std::max(grid.columns, grid.rows) - 1;
  // Rounded up so that the mesh keeps to MESH_CELLS cells a side: 4096 points are 4095 cells, so
  // the step is 17 and the mesh 241 cells across; rounded down to 16 it would be 256.
  return cells > MESH_CELLS ? (cells + MESH_CELLS - 1) / MESH_CELLS : 1;
}

Block blockAround(const StoredGrid& grid, std::int64_t step, std::int64_t column, std::int64_t row) {
  // With an even step, neighbouring blocks share their border points: at step 4, columns 1 and 5
  // take 1 to 3 and 3 to 7. With an odd step, full steps apart, they only touch.
  const std::int64_t reach = step / 2;
  return {std::max<std::int64_t>(1, column - reach), std::min(grid.columns, column + reach),
          std::max<std::int64_t>(1, row - reach), std::min(grid.rows, row + reach)};
}

namespace {

double meanHeight(const StoredGrid& grid, const Block& block, double own) {
  double sum = 0;
  std::int64_t count = 0;
  for (std::int64_t row = block.firstRow; row <= block.lastRow; ++row) {
    for (std::int64_t column = block.firstColumn; column <= block.lastColumn; ++column) {
      const double height = heightAt(grid.heights, TerrainLook::SHADED, grid.columns, grid.rows, column, row);
      // A single NaN or infinity in the sum would spoil the whole block's mean.
      if (!std::isfinite(height)) continue;
      sum += height;
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<double>(count) : own;
}

}  // namespace

SurfaceMesh makeMesh(const StoredGrid& grid) {
  SurfaceMesh mesh;
  mesh.step = meshStep(grid);
  // Counts the last point even where the step does not land on it: 10 columns at step 3 give 1, 4,
  // 7, 10, and 11 columns give 1, 4, 7, 10, 11.
  mesh.columns = (grid.columns - 2) / mesh.step + 2;
  mesh.rows = (grid.rows - 2) / mesh.step + 2;
  mesh.heights.reserve(static_cast<std::size_t>(mesh.columns * mesh.rows));
  for (std::int64_t j = 0; j < mesh.rows; ++j) {
    const std::int64_t row = meshPosition(j, mesh.step, grid.rows);
    for (std::int64_t i = 0; i < mesh.columns; ++i) {
      const std::int64_t column = meshPosition(i, mesh.step, grid.columns);
      const Block block = blockAround(grid, mesh.step, column, row);
      mesh.heights.push_back(meanHeight(grid, block, heightAt(grid.heights, TerrainLook::SHADED, grid.columns, grid.rows, column, row)));
    }
  }
  return mesh;
}
