// The chunks a frame chooses: the level for a table of distances, window
// sizes, exaggerations and textures; nothing behind the eye; every chunk of
// level 0 in full detail.
#include "detail_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "detail_fixtures.h"
#include "surface_chunks.h"

namespace {

using namespace detail_test;

// A grid of 1025 x 1025 points whose heights rise as a parabola eastwards,
// a (c - 1)^2: every cell's chord strays by a s^2 / 4 at its middle, so a
// chunk of level n (s = 2^n) strays by a 4^(n - 1). With a = 1 / (scale x
// 250), at 500 pixels and a field of 90 degrees (250 pixels a unit at a
// distance of 1) level n strays by 4^(n - 1) / d pixels at distance d.
// The eye looks west at the east rim from d units beyond it, level with the
// rim's top, so that the chunks along the rim are all d away; or down onto
// the rim from d above its top, where an error shows most at a horizontal
// distance of d, as 4^(n - 1) / 2d pixels.
// The level of the one chunk over a grid of `cells` cells a side.
constexpr std::size_t topLevelOf(std::int64_t cells) {
  std::size_t level = 0;
  while ((CHUNK_CELLS << level) < cells) ++level;
  return level;
}
constexpr std::size_t TOP = topLevelOf(1024);

TEST(DetailSelectionTest, TheCoarsestLevelWithinAPixel) {
  constexpr std::int64_t SIZE = 1025;
  const double scale = SURFACE_SPAN / (SIZE - 1);
  const double a = 1 / (scale * 250);
  const Grid grid = gridOf(SIZE, SIZE, [a](std::int64_t c, std::int64_t) {
    return a * static_cast<double>((c - 1) * (c - 1));
  });
  const SurfaceChunks chunks = makeSurfaceChunks(grid.stored(), heightRange(grid.stored()));
  ASSERT_EQ(chunks.levels.size(), TOP + 1);  // chunks of CHUNK_CELLS cells to one of 1024
  struct Case {
    double distance;
    std::int32_t pixels;
    double exaggeration;
    bool textured;  // every grid point a texel at level 0
    std::size_t level;
    bool fromAbove = false;
  };
  const Case cases[] = {
      {0.9, 500, 1, false, 0},   {1.1, 500, 1, false, 1},  {3.5, 500, 1, false, 1}, {4.4, 500, 1, false, 2},
      {17, 500, 1, false, 3},    {70, 500, 1, false, 4},   {1e4, 500, 1, false, TOP}, {4.4, 1000, 1, false, 1},
      {9, 1000, 1, false, 2},    {2.2, 250, 1, false, 2},  {4.4, 500, 2, false, 1}, {9, 500, 0.5, false, 3},
      // Texels of 2^n x 0.249 units: 62.3 x 2^n / d pixels.
      {70, 500, 1, true, 0},     {300, 500, 1, true, 2},   {1e4, 500, 1, true, TOP},
      {1.5, 500, 1, false, 1, true}, {3, 500, 1, false, 2, true}, {40, 500, 1, false, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance) + ", " + std::to_string(c.pixels) + " pixels, x" +
                 std::to_string(c.exaggeration) + (c.textured ? ", textured" : "") +
                 (c.fromAbove ? ", from above" : ""));
    const double top = a * 1024 * 1024 * scale * c.exaggeration;
    const double rim = SURFACE_SPAN / 2;
    DetailView view = c.fromAbove
                          ? viewFrom({rim - 5, top + c.distance, 0}, {rim - 5, 0, 0}, {0, 0, -1}, 1, c.pixels, c.pixels)
                          : viewFrom({rim + c.distance, top, 0}, {0, top, 0}, {0, 1, 0}, 1, c.pixels, c.pixels);
    view.exaggeration = c.exaggeration;
    DetailRules rules{frameOf(grid.stored()), c.textured, 0};
    std::vector<ChunkPart> chosen;
    chooseDetail(chunks, rules, view, chosen);
    int found = 0;
    for (const ChunkPart& part : chosen) {
      const Block block = partBlock(chunks, part);
      if (block.lastColumn != SIZE || block.firstRow > 513 || block.lastRow < 513) continue;
      EXPECT_EQ(part.place.level, c.level);
      ++found;
    }
    EXPECT_GE(found, 1) << "a chunk at the rim's middle";
  }
}

// Grids of 1025 x 1025 points, flat but for bumps of height b, 2 / 250
// units, seen face on from d units beyond the east rim (250 pixels a unit
// at a distance of 1): b shows as 2 / d pixels, b / 2 as 1 / d. A block of
// level 2 spans 16 cells (4 units): of the two chunks by the eye (north and
// south of row 513), only the block on the rim by the eye's row is near.
// - At every point 2 columns and 2 rows past a multiple of 4 (from 1): the
//   bumps are vertices of level 1, whose sides stray by b / 2 between them,
//   and of level 1 refined, which has every grid point but on its blocks'
//   sides (none of which has a bump); level 2 misses them, b, but its
//   centred surface has them as middle points and strays by b / 2;
//   coarser levels miss them either way.
// - At every point 2 rows past a multiple of 4 and 4, 8 or 12 columns past a
//   multiple of 16: the middle points of the west and east sides of level
//   2's cells within its blocks. Level 2 misses them, b, and so does its
//   centred surface; refined, its sides within blocks have them, and it
//   strays by b / 2 beside them. Level 3 misses them however drawn.
TEST(DetailSelectionTest, CentredOrRefinedWhereTheirPointsBringTheErrorWithinAPixel) {
  constexpr std::int64_t SIZE = 1025;
  const double scale = SURFACE_SPAN / (SIZE - 1);
  const double bump = 2 / (250 * scale);
  const auto middles = [bump](std::int64_t c, std::int64_t r) {
    return (c - 1) % 4 == 2 && (r - 1) % 4 == 2 ? bump : 0.0;
  };
  const auto sideMiddles = [bump](std::int64_t c, std::int64_t r) {
    return (c - 1) % 4 == 0 && (c - 1) % 16 != 0 && (r - 1) % 4 == 2 ? bump : 0.0;
  };
  enum Near { PLAIN, CENTRED, REFINED };  // how the block by the eye is drawn
  struct Case {
    const char* bumps;
    Grid grid;
    std::vector<std::tuple<double, std::size_t, Near>> views;  // distance, level
  };
  static_assert(ERROR_BLOCKS == 4 && ERROR_BLOCK_CELLS == 4, "blocks of 16 cells at level 2");
  constexpr BlockMask NORTH_EAST_BLOCK = 1U << 3, SOUTH_EAST_BLOCK = 1U << 15;
  const Case cases[] = {
      {"at middle points", gridOf(SIZE, SIZE, middles),
       {{0.9, 1, REFINED}, {1.1, 2, CENTRED}, {1.9, 2, CENTRED}, {2.1, TOP, PLAIN}}},
      {"at the middle points of sides", gridOf(SIZE, SIZE, sideMiddles),
       {{1.1, 2, REFINED}, {1.9, 2, REFINED}, {2.1, TOP, PLAIN}}},
  };
  for (const Case& c : cases) {
    const SurfaceChunks chunks = makeSurfaceChunks(c.grid.stored(), heightRange(c.grid.stored()));
    for (const auto& [distance, level, near] : c.views) {
      SCOPED_TRACE(std::string("bumps ") + c.bumps + ", distance " + std::to_string(distance));
      const double top = bump * scale;
      const DetailView view = viewFrom({SURFACE_SPAN / 2 + distance, top, 0}, {0, top, 0}, {0, 1, 0}, 1, 500, 500);
      std::vector<ChunkPart> chosen;
      chooseDetail(chunks, {frameOf(c.grid.stored()), false, 0}, view, chosen);
      int found = 0;
      for (const ChunkPart& part : chosen) {
        const Block block = partBlock(chunks, part);
        if (block.lastColumn != SIZE || block.firstRow > 513 || block.lastRow < 513) continue;
        EXPECT_EQ(part.place.level, level);
        const BlockMask byTheEye = block.firstRow == 513 ? NORTH_EAST_BLOCK : SOUTH_EAST_BLOCK;
        EXPECT_EQ(part.centred, near == CENTRED ? byTheEye : 0);
        EXPECT_EQ(part.refined, near == REFINED ? byTheEye : 0);
        ++found;
      }
      EXPECT_GE(found, 1) << "a chunk at the rim's middle";
    }
  }
}

// A flat grid of 1025 x 1025 points with one spike of 20 / 250 units at
// column 906, row 516, a vertex of no plain level; the eye on the ground d
// units east of the east rim, looking west (250 pixels a unit at a distance
// of 1): the spike shows as 20 / D pixels at a distance of D. A chunk is
// judged by each block of its cells where that block lies. The spike's block
// is 96 cells (23.9 units) in from the rim at level 3 and 64 (15.9) at level
// 4; at levels 5 and 6 it reaches the rim. Judged as a whole, the chunks of
// levels 3 to 6 would be seen at the rim, d away, and a finer level chosen
// in every case.
TEST(DetailSelectionTest, EachBlockOfAChunkJudgedWhereItLies) {
  constexpr std::int64_t SIZE = 1025;
  const double scale = SURFACE_SPAN / (SIZE - 1);
  const Grid grid = gridOf(SIZE, SIZE, [scale](std::int64_t c, std::int64_t r) {
    return c == 906 && r == 516 ? 20 / (250 * scale) : 0.0;
  });
  const SurfaceChunks chunks = makeSurfaceChunks(grid.stored(), heightRange(grid.stored()));
  struct Case {
    double distance;
    std::size_t level;
  };
  static_assert(CHUNK_CELLS == 16 && ERROR_BLOCKS == 4, "blocks of 4 cells: of 32 at level 3");
  const Case cases[] = {{0.5, 3}, {1, 3}, {5, 4}, {19, 4}, {21, TOP}};
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    const DetailView view = viewFrom({SURFACE_SPAN / 2 + c.distance, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1, 500, 500);
    std::vector<ChunkPart> chosen;
    chooseDetail(chunks, {frameOf(grid.stored()), false, 0}, view, chosen);
    int found = 0;
    for (const ChunkPart& part : chosen) {
      const Block block = partBlock(chunks, part);
      if (block.firstColumn > 906 || block.lastColumn < 906 || block.firstRow > 516 || block.lastRow < 516) continue;
      EXPECT_EQ(part.place.level, c.level);
      EXPECT_EQ(part.centred, 0);
      ++found;
    }
    EXPECT_GE(found, 1) << "the spike's chunk";
  }
}

// Looking east from the middle of a grid, nothing wholly west of the eye is
// chosen, neither a chunk nor a quarter of one drawn whole; from beyond the
// east rim looking away, nothing at all. In full detail, every chunk of
// level 0, seen or not.
TEST(DetailSelectionTest, NothingBehindTheEye) {
  const Grid grid = gridOf(513, 513, waves);
  const SurfaceChunks chunks = makeSurfaceChunks(grid.stored(), heightRange(grid.stored()));
  const DetailRules rules{frameOf(grid.stored()), true, 3};
  struct Case {
    const char* name;
    Vector eye, target;
    bool fullDetail;
    std::size_t least, most;  // chunks chosen
  };
  constexpr std::size_t FINEST = (512 / CHUNK_CELLS) * (512 / CHUNK_CELLS);  // chunks of level 0
  const Case cases[] = {{"from the middle, eastwards", {0, 20, 0}, {100, 20, 0}, false, 2, 400},
                        {"from beyond the east rim, away", {140, 20, 0}, {240, 20, 0}, false, 0, 0},
                        {"in full detail", {140, 20, 0}, {240, 20, 0}, true, FINEST, FINEST}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailView view = viewFrom(c.eye, c.target, {0, 1, 0}, 1, 500, 500);
    view.fullDetail = c.fullDetail;
    std::vector<ChunkPart> chosen;
    chooseDetail(chunks, rules, view, chosen);
    EXPECT_GE(chosen.size(), c.least);
    EXPECT_LE(chosen.size(), c.most);
    for (const ChunkPart& part : chosen) {
      if (c.fullDetail) {
        EXPECT_EQ(part.place.level, 0u);
        EXPECT_EQ(part.quarter, WHOLE_CHUNK);
        continue;
      }
      const auto east = [&](int quarter) {
        return (static_cast<double>(partBlock(chunks, {part.place, quarter}).lastColumn) - 257) * 255.0 / 512;
      };
      EXPECT_GE(east(part.quarter), c.eye[0]) << "level " << part.place.level << " chunk " << part.place.across
                                              << ", " << part.place.down << " quarter " << part.quarter;
      if (part.quarter == WHOLE_CHUNK && part.place.level > 0) {
        // Drawn whole, every quarter shows: none is wholly behind.
        EXPECT_GE(std::min(east(0), east(2)), c.eye[0]) << "a chunk drawn whole with a quarter behind the eye";
      }
    }
  }
}

}  // namespace
