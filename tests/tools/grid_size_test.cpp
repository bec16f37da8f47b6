// The grid sizes of a conversion: the nearest grid that every build draws
// whole. (The writer's own tests are the terrain library's.)
#include <gtest/gtest.h>

#include <utility>

#include "terrain_heights.h"

namespace {

TEST(GridSize, IsTheNearestThatEveryBuildDrawsWhole) {
  const std::pair<long long, int> cases[] = {{16, 16},   {17, 16},   {23, 16},     {24, 31},   {31, 31},
                                             {200, 196}, {256, 256}, {4096, 4096}, {5000, 4096}};
  for (const auto& [requested, size] : cases) EXPECT_EQ(nearestGridSize(requested), size) << requested;
}

}  // namespace
