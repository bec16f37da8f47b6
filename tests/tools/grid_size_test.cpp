// The grid sizes of a conversion: the nearest grid that every build draws
// whole, and the working grid it is made from. (The writer's own tests are
// the terrain library's.)
#include <gtest/gtest.h>

#include <utility>

#include "terrain_heights.h"
#include "working_grid.h"

namespace {

TEST(GridSize, IsTheNearestThatEveryBuildDrawsWhole) {
  const std::pair<long long, int> cases[] = {{16, 16},       {17, 16},       {23, 16},       {24, 31},
                                             {31, 31},       {200, 196},     {256, 256},     {4096, 4096},
                                             {5000, 4996},   {16366, 16366}, {16373, 16366}, {16374, 16381},
                                             {16381, 16381}, {16382, 16381}, {16385, 16381}, {20000, 16381}};
  for (const auto& [requested, size] : cases) EXPECT_EQ(nearestGridSize(requested), size) << requested;
}

// Four times the grid's cells a side up to 4096, never fewer than the grid's.
TEST(GridSize, TheWorkingGridIsAFewTimesTheGridsUpToALimitButNeverSmaller) {
  const std::pair<int, int> cases[] = {{16, 64},     {256, 1024},   {1024, 4096},  {1039, 4096},
                                       {4096, 4096}, {4111, 4111},  {8191, 8191},  {16381, 16381}};
  for (const auto& [size, cells] : cases) EXPECT_EQ(workingCellsFor(size), cells) << size;
}

}  // namespace
