// Build S's chunks: the levels of grids of any size and shape, and each
// chunk's error and height range against a brute force over its triangles.
#include "surface_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "detail_fixtures.h"

namespace {

using namespace detail_test;

// Levels of a grid: how many, and the chunks of the finest.
TEST(SurfaceChunksTest, LevelsOfAnySizeAndShape) {
  struct Case {
    std::int64_t columns, rows;
    std::size_t levels;
    std::int64_t across, down;  // at level 0
  };
  static_assert(CHUNK_CELLS == 16, "the table counts chunks of 16 cells");
  const Case cases[] = {{2, 2, 1, 1, 1},            {17, 17, 1, 1, 1},          {18, 18, 2, 2, 2},
                        {256, 256, 5, 16, 16},      {301, 201, 6, 19, 13},      {201, 301, 6, 13, 19},
                        {4096, 4096, 9, 256, 256}, {8193, 8193, 10, 512, 512}, {8193, 2, 10, 512, 1},
                        {1, 9, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const std::vector<ChunkLevel> levels = chunkLevels(c.columns, c.rows);
    ASSERT_EQ(levels.size(), c.levels);
    if (levels.empty()) continue;
    EXPECT_EQ(levels[0].across, c.across);
    EXPECT_EQ(levels[0].down, c.down);
    EXPECT_EQ(levels.back().across * levels.back().down, 1) << "one chunk over the whole grid";
    std::size_t first = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
      const ChunkLevel& level = levels[n];
      EXPECT_EQ(level.step, std::int64_t{1} << n);
      EXPECT_EQ(level.first, first);
      first += static_cast<std::size_t>(level.across * level.down);
      // The last chunk of a row holds at least one cell and ends at the grid's last column.
      const std::int64_t cells = CHUNK_CELLS * level.step;
      EXPECT_LT(1 + (level.across - 1) * cells, c.columns);
      EXPECT_GE(1 + level.across * cells, c.columns);
      EXPECT_LT(1 + (level.down - 1) * cells, c.rows);
      EXPECT_GE(1 + level.down * cells, c.rows);
    }
  }
}

// What a chunk's brute force finds: the largest difference between the
// heights and the triangles of the chunk (or a block of it) of one surface,
// each triangle tried at every grid point by its barycentric coordinates,
// and the heights' range.
struct Brute {
  double error, lowest, highest;
};

Brute bruteForce(const Grid& grid, double floor, const Block& block, std::int64_t step, Surface surface) {
  const auto height = [&](std::int64_t c, std::int64_t r) {
    const double h = grid.heights[static_cast<std::size_t>((r - 1) * grid.columns + c - 1)];
    return std::isfinite(h) ? h : floor;
  };
  std::vector<std::int64_t> xs, zs;
  for (std::int64_t c = block.firstColumn; c < block.lastColumn; c += step) xs.push_back(c);
  xs.push_back(block.lastColumn);
  for (std::int64_t r = block.firstRow; r < block.lastRow; r += step) zs.push_back(r);
  zs.push_back(block.lastRow);
  // The cell around a point, found by search; its triangles (cellTriangles)
  // on the sides of the block searched.
  const auto cellOf = [](const std::vector<std::int64_t>& lines, std::int64_t at) {
    const auto above = std::upper_bound(lines.begin(), lines.end(), at);
    return std::min<std::size_t>(static_cast<std::size_t>(above - lines.begin()) - 1, lines.size() - 2);
  };
  Brute brute{0, height(block.firstColumn, block.firstRow), height(block.firstColumn, block.firstRow)};
  for (std::int64_t r = block.firstRow; r <= block.lastRow; ++r) {
    for (std::int64_t c = block.firstColumn; c <= block.lastColumn; ++c) {
      brute.lowest = std::min(brute.lowest, height(c, r));
      brute.highest = std::max(brute.highest, height(c, r));
      const std::size_t i = cellOf(xs, c), j = cellOf(zs, r);
      bool inside = false;
      const std::array<bool, 4> wholeSides{i == 0, j + 2 == zs.size() || zs[j + 2] - zs[j + 1] < 2,
                                           i + 2 == xs.size() || xs[i + 2] - xs[i + 1] < 2, j == 0};
      for (const GridTriangle& t : cellTriangles({xs[i], zs[j]}, {xs[i + 1], zs[j + 1]}, surface, wholeSides)) {
        const FlatTriangle flat = flatTriangle(t, height);
        const std::optional<double> drawn = heightOn(flat, static_cast<double>(c), static_cast<double>(r), 1e-12);
        if (!drawn) continue;
        inside = true;
        brute.error = std::max(brute.error, std::fabs(height(c, r) - *drawn));
      }
      EXPECT_TRUE(inside) << c << ", " << r;
    }
  }
  return brute;
}

// Every chunk of every level of grids of a peak, a cliff, a plane and
// noise (with a point of no number, drawn at the lowest height), not square,
// their last chunks cut short, and spikes on the grid's rims: the error and
// the range the brute force finds.
TEST(SurfaceChunksTest, ErrorsAndRangesAreTheBruteForcesOverTheTriangles) {
  struct Case {
    const char* name;
    Grid grid;
    bool flat;  // a plane: every level exact
  };
  const auto peak = [](std::int64_t c, std::int64_t r) {
    const double dx = static_cast<double>(c) - 70.3, dz = static_cast<double>(r) - 40.6;
    return 50 * std::exp(-(dx * dx + dz * dz) / 300);
  };
  const auto cliff = [](std::int64_t c, std::int64_t r) { return (c > 77 ? 30.0 : 2.0) + 0.01 * static_cast<double>(r); };
  const auto plane = [](std::int64_t c, std::int64_t r) { return 3 + 0.25 * static_cast<double>(c) - 0.5 * static_cast<double>(r); };
  // Spikes between the vertices of the south and the east rims, the worst of their chunks.
  const auto rimSpikes = [](std::int64_t c, std::int64_t r) { return (c == 76 && r == 97) || (c == 150 && r == 50) ? 40.0 : 0.0; };
  Grid holed = gridOf(150, 97, noise);
  holed.heights[5 * 150 + 9] = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{"peak", gridOf(150, 97, peak), false},
                        {"cliff", gridOf(150, 97, cliff), false},
                        {"plane", gridOf(150, 97, plane), true},
                        {"noise", gridOf(97, 150, noise), false},
                        {"spikes on the rims", gridOf(150, 97, rimSpikes), false},
                        {"noise with a hole", holed, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SurfaceChunks chunks = makeSurfaceChunks(c.grid.stored(), heightRange(c.grid.stored()));
    ASSERT_GE(chunks.levels.size(), 4u);
    double floor = std::numeric_limits<double>::infinity();
    for (double h : c.grid.heights) {
      if (std::isfinite(h)) floor = std::min(floor, h);
    }
    EXPECT_EQ(chunks.floor, floor);
    double coarsest = 0;
    for (std::size_t level = 0; level < chunks.levels.size(); ++level) {
      for (std::int64_t down = 0; down < chunks.levels[level].down; ++down) {
        for (std::int64_t across = 0; across < chunks.levels[level].across; ++across) {
          SCOPED_TRACE("level " + std::to_string(level) + " chunk " + std::to_string(across) + ", " +
                       std::to_string(down));
          const ChunkPlace place{level, across, down};
          const Chunk& chunk = chunks.chunks[chunkIndex(chunks, place)];
          const Brute brute =
              bruteForce(c.grid, floor, chunkBlock(chunks, place), chunks.levels[level].step, Surface::PLAIN);
          EXPECT_NEAR(chunk.error, brute.error, 1e-9);
          EXPECT_NEAR(
              chunk.centredError,
              bruteForce(c.grid, floor, chunkBlock(chunks, place), chunks.levels[level].step, Surface::CENTRED).error,
              1e-9);
          // Each block's errors: the brute force's over its cells, bounds included, as floats no smaller.
          const Block whole = chunkBlock(chunks, place);
          const std::int64_t step = chunks.levels[level].step;
          for (std::int64_t n = 0; n < ERROR_BLOCKS * ERROR_BLOCKS; ++n) {
            const std::size_t at = static_cast<std::size_t>(n);
            Block block{whole.firstColumn + n % ERROR_BLOCKS * ERROR_BLOCK_CELLS * step, 0,
                        whole.firstRow + n / ERROR_BLOCKS * ERROR_BLOCK_CELLS * step, 0};
            const std::array<std::pair<Surface, const BlockErrors*>, 3> surfaces{
                {{Surface::PLAIN, &chunk.blockErrors},
                 {Surface::CENTRED, &chunk.centredBlockErrors},
                 {Surface::REFINED, &chunk.refinedBlockErrors}}};
            if (block.firstColumn >= whole.lastColumn || block.firstRow >= whole.lastRow) {
              for (const auto& [surface, errors] : surfaces) {
                EXPECT_EQ((*errors)[at], 0) << "block " << n << " past the chunk's end";
              }
              continue;
            }
            block.lastColumn = std::min(block.firstColumn + ERROR_BLOCK_CELLS * step, whole.lastColumn);
            block.lastRow = std::min(block.firstRow + ERROR_BLOCK_CELLS * step, whole.lastRow);
            for (const auto& [surface, errors] : surfaces) {
              SCOPED_TRACE("block " + std::to_string(n) + ", surface " + std::to_string(static_cast<int>(surface)));
              const double found = bruteForce(c.grid, floor, block, step, surface).error;
              const float kept = (*errors)[at];
              EXPECT_GE(static_cast<double>(kept), found - 1e-9);
              EXPECT_NEAR(static_cast<double>(kept), found, 1e-5 * (1 + found));
            }
          }
          EXPECT_EQ(chunk.lowest, brute.lowest);
          EXPECT_EQ(chunk.highest, brute.highest);
          if (c.flat) {
            EXPECT_LT(chunk.error, 1e-9);
            EXPECT_LT(chunk.centredError, 1e-9);
          }
          if (level == 0) {
            EXPECT_EQ(chunk.error, 0);
            EXPECT_EQ(chunk.centredError, 0);
          }
          coarsest = std::max(coarsest, chunk.error);
        }
      }
    }
    if (!c.flat) {
      EXPECT_GT(coarsest, 1) << "a surface that strays";
    }
  }
}

// The blocks of a level's chunks: CHUNK_CELLS cells of its step, neighbours
// sharing their side, the last ones cut at the grid's rim.
TEST(SurfaceChunksTest, ChunksShareTheirSidesAndEndAtTheRim) {
  const Grid grid = gridOf(301, 201, [](std::int64_t, std::int64_t) { return 0.0; });
  const SurfaceChunks chunks = makeSurfaceChunks(grid.stored(), heightRange(grid.stored()));
  // Level 2: chunks of 4 x CHUNK_CELLS cells.
  constexpr std::int64_t CELLS = 4 * CHUNK_CELLS;
  const Block first = chunkBlock(chunks, {2, 0, 0});
  EXPECT_EQ(first.firstColumn, 1);
  EXPECT_EQ(first.lastColumn, 1 + CELLS);
  EXPECT_EQ(first.lastRow, 1 + CELLS);
  const Block next = chunkBlock(chunks, {2, 1, 1});
  EXPECT_EQ(next.firstColumn, 1 + CELLS);
  EXPECT_EQ(next.firstRow, 1 + CELLS);
  EXPECT_EQ(next.lastColumn, 1 + 2 * CELLS);
  EXPECT_EQ(next.lastRow, std::min<std::int64_t>(1 + 2 * CELLS, 201));
  const Block last = chunkBlock(chunks, {2, chunks.levels[2].across - 1, chunks.levels[2].down - 1});
  EXPECT_EQ(last.lastColumn, 301);
  EXPECT_EQ(last.lastRow, 201);
  EXPECT_LT(last.firstColumn, 301);
  EXPECT_LT(last.firstRow, 201);
  const Block whole = chunkBlock(chunks, {chunks.levels.size() - 1, 0, 0});
  EXPECT_EQ(whole.lastColumn, 301);
  EXPECT_EQ(whole.lastRow, 201);
  EXPECT_EQ(vertexCount(whole.firstColumn, whole.lastColumn, 8), 39) << "1 to 297 by 8, then 301";
  EXPECT_EQ(vertexAt(37, whole.firstColumn, whole.lastColumn, 8), 297);
  EXPECT_EQ(vertexAt(38, whole.firstColumn, whole.lastColumn, 8), 301);
  EXPECT_EQ(vertexAt(39, whole.firstColumn, whole.lastColumn, 8), 301);
}

}  // namespace
