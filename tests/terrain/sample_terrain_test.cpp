// The sample terrain that scripts/run hands the viewer: written as a file
// (in text mode, so with the platform's line ends), it reads as a 256 × 256
// terrain that every build accepts, heights from 0 to 60 with at most two
// decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "sample_landscape.h"
#include "terrain_check.h"
#include "text_file.h"

namespace {

TEST(SampleTerrain, IsA256By256TerrainThatEveryBuildDraws) {
  const std::filesystem::path path = reader_test::uniqueTemporaryPath("haldrun-sample") += ".txt";
  std::FILE* out = std::fopen(path.string().c_str(), "w");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(sample_landscape::writeTerrain(out, 256));
  std::fclose(out);
  std::FILE* in = std::fopen(path.string().c_str(), "r");
  const ReadResult read = readValue(in);
  std::fclose(in);
  std::filesystem::remove(path);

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
