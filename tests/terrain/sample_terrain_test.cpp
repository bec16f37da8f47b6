// The sample terrain that scripts/run hands the viewer: written as a file
// (in text mode, so with the platform's line ends), it reads as a 256 × 256
// terrain that every build accepts, heights from 0 to 60 with at most two
// decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "open_list.h"
#include "terrain_file.h"
#include "scratch_folder.h"

namespace {

TEST(SampleTerrain, IsA256By256TerrainThatEveryBuildDraws) {
  const test_support::ScratchFolder folder("haldrun-sample");
  const std::string path = (folder / "myterrain.txt").string();
  std::FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(sample_landscape::writeTerrain(out, 256));
  std::fclose(out);
  std::FILE* in = std::fopen(path.c_str(), "r");
  listStorage = StorageMeter{};
  const ReadResult read = readValue(in);
  std::fclose(in);
  // The heights move once, past the small lists' doubling, to what the rest
  // of the file holds and a sixteenth more: never doubled at their size.
  EXPECT_LE(listStorage.peak, 8 * (4096 + 65536 + 65536 / 16) + 1024);

  ASSERT_EQ(read.status, READ_OK);
  EXPECT_EQ(read.lookAhead, '\n');
  for (int step : {1, 3, 5}) EXPECT_EQ(checkTerrain(read, step), "") << "grid step " << step;
  EXPECT_EQ(read.value.element(1).number(), 256);
  EXPECT_EQ(read.value.element(2).number(), 256);
  const ValueView heights = read.value.element(6);
  ASSERT_EQ(heights.size(), 65536u);
  double lowest = 60;
  double highest = 0;
  for (std::size_t k = 0; k < heights.size(); ++k) {
    const double h = heights.numbers()[k];
    lowest = std::fmin(lowest, h);
    highest = std::fmax(highest, h);
    ASSERT_NEAR(h * 100, std::round(h * 100), 1e-6) << "height " << k + 1 << " has more than two decimals";
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(lowest, 5);  // valleys down to the ground
  EXPECT_LE(highest, 60);
  EXPECT_GE(highest, 45);  // and hills worth the name
}

}  // namespace
