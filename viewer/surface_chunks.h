// Build S's surface cut into chunks at levels of detail. Level 0 cuts the
// grid into chunks of CHUNK_CELLS cells a side (the last of a row or a column
// smaller where the grid is no multiple of it) through every grid point;
// level n takes every 2^n-th point and the grid's last, and cuts that into
// chunks of CHUNK_CELLS of its cells, each the 2 x 2 chunks of level n - 1
// under it; the last level is one chunk over the whole grid. A chunk's
// surface is the triangles of its points that the drawer sends, each cell
// split from its south-west to its north-east corner; its centred surface
// (above level 0) adds each cell's middle grid point, the apex of the
// cell's four triangles, half the triangles of the four chunks under it
// with the same vertices along the sides; its refined surface splits each
// of those four in two at the middle of the cell's side, the vertices of
// the four chunks under it, but not on the sides of a block of cells (see
// ERROR_BLOCKS) or beside a cell with no middle point, so that each block
// meets its neighbours of any of the three surfaces with no crack. Worked
// out once when a terrain is adopted, each chunk knows how far its surface
// strays from the grid's heights under it, the range of its heights, and
// how deep its skirts must hang so that no crack opens against a neighbour
// of another level.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stored_grid.h"
#include "surface_colours.h"

// Smaller chunks fit the view's narrowing more closely, at a call and a
// skirt more each. Measured under Wine with Mesa's llvmpipe at 4096 x 4096,
// in the 32-bit program at a grazing view: chunks of 32 cells gave 1.1
// times the frame rate of chunks of 64; chunks of 16 gave 1.2 times that of
// chunks of 32 on a rough terrain and 1.05 times on a smooth one.
constexpr std::int64_t CHUNK_CELLS = 16;

// The sides of a chunk, in the order its skirts are kept.
enum ChunkSide : std::size_t { WEST_SIDE, EAST_SIDE, NORTH_SIDE, SOUTH_SIDE };

struct ChunkLevel {
  std::int64_t step = 1;    // grid points between neighbouring vertices: 2^level
  std::int64_t across = 0;  // chunks along a row of chunks
  std::int64_t down = 0;    // rows of chunks
  std::size_t first = 0;    // where its chunks start in SurfaceChunks::chunks, row after row
};

// A chunk's errors are also kept for each of ERROR_BLOCKS x ERROR_BLOCKS
// blocks of its cells (4 x 4 of 16), so that the choice sees each where it
// lies: the far part of a near chunk strays less on the screen than the
// whole chunk's error seen at its nearest point.
constexpr std::int64_t ERROR_BLOCKS = 4;
constexpr std::int64_t ERROR_BLOCK_CELLS = CHUNK_CELLS / ERROR_BLOCKS;
static_assert(ERROR_BLOCK_CELLS * ERROR_BLOCKS == CHUNK_CELLS, "blocks of whole cells");
// Row after row of blocks, each rounded up to a float; 0 for a block past
// the end of a chunk cut short.
using BlockErrors = std::array<float, ERROR_BLOCKS * ERROR_BLOCKS>;

// Heights in the grid's own units (before framing and exaggeration).
struct Chunk {
  double error = 0;    // the largest |surface - grid height| over the grid points it covers
  double centredError = 0;  // the same of its centred surface
  BlockErrors blockErrors{};  // the largest of each block's cells
  BlockErrors centredBlockErrors{};
  BlockErrors refinedBlockErrors{};  // the centred surface's triangles split, but on the blocks' sides
  double lowest = 0;   // of its grid points' heights as drawn
  double highest = 0;
  std::array<double, 4> skirts{};  // how far below each side its skirt hangs; 0 on the grid's rim
};

struct SurfaceChunks {
  StoredGrid grid;
  double floor = 0;  // what a point whose height is no finite number is drawn at: the lowest finite
  std::vector<ChunkLevel> levels;  // finest first; none for a grid that draws nothing
  std::vector<Chunk> chunks;
};

// A chunk by its level and place among the level's chunks (from 0).
struct ChunkPlace {
  std::size_t level = 0;
  std::int64_t across = 0;
  std::int64_t down = 0;
};

// The levels of a grid of that many points, without their chunks' figures.
std::vector<ChunkLevel> chunkLevels(std::int64_t columns, std::int64_t rows);

// Everything about the chunks of a grid of heights in that range, its
// heights read through storedHeight; the grid's heights must stay where they
// are while it is used.
SurfaceChunks makeSurfaceChunks(const StoredGrid& grid, HeightRange range);

inline std::size_t chunkIndex(const SurfaceChunks& chunks, const ChunkPlace& place) {
  const ChunkLevel& level = chunks.levels[place.level];
  return level.first + static_cast<std::size_t>(place.down * level.across + place.across);
}

// The grid points a chunk covers, bounds included.
Block chunkBlock(const SurfaceChunks& chunks, const ChunkPlace& place);

// Vertices along a side from grid point `first` to `last`: every step-th,
// and the last.
inline std::int64_t vertexCount(std::int64_t first, std::int64_t last, std::int64_t step) {
  return (last - first + step - 1) / step + 1;
}
inline std::int64_t vertexAt(std::int64_t index, std::int64_t first, std::int64_t last, std::int64_t step) {
  const std::int64_t position = first + index * step;
  return position < last ? position : last;
}

// A cell's middle grid point, where its centred surface has one: in a cell
// at least 2 cells wide and high. A narrower cell (the last of a row or a
// column) keeps its two triangles.
inline bool hasMiddle(std::int64_t west, std::int64_t east, std::int64_t north, std::int64_t south) {
  return east - west >= 2 && south - north >= 2;
}
inline std::int64_t middleOf(std::int64_t first, std::int64_t last) { return first + (last - first) / 2; }

// The sides (by ChunkSide) that a refined cell keeps whole, its corners
// west to east and north to south in a chunk of the grid points `chunk` at
// `step`: those on its block's sides, and those beside the chunk's last
// cell where that has no middle point, and so no vertex on the side.
inline std::array<bool, 4> wholeSidesOfRefined(const Block& chunk, std::int64_t step, std::int64_t west,
                                               std::int64_t east, std::int64_t north, std::int64_t south) {
  const std::int64_t i = (west - chunk.firstColumn) / step, j = (north - chunk.firstRow) / step;
  return {i % ERROR_BLOCK_CELLS == 0, (i + 1) % ERROR_BLOCK_CELLS == 0 || chunk.lastColumn - east < 2,
          j % ERROR_BLOCK_CELLS == 0, (j + 1) % ERROR_BLOCK_CELLS == 0 || chunk.lastRow - south < 2};
}

// The height a grid point is drawn at, as stored: its own, or the floor.
inline double surfaceHeight(const SurfaceChunks& chunks, std::int64_t column, std::int64_t row) {
  const double height = storedHeight(chunks.grid, column, row);
  return std::isfinite(height) ? height : chunks.floor;
}
