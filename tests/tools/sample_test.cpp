// haldrun-terrain sample: the built-in landscape, as the sample landscape
// writes it, in a file that every build draws.
#include <gtest/gtest.h>

#include <cstdio>

#include "terrain_file.h"
#include "tool_fixture.h"

namespace {

using tool_test::ScratchFolder;

// Runs the tool's sample command in a fresh folder and checks its exit status, the files it leaves
// and their content. The expected text comes from writeTerrain, called directly with a size of
// 256.
TEST(Sample, WritesTheSampleLandscapeThatEveryBuildDraws) {
  ScratchFolder folder;
  const tool_test::ToolRun run = tool_test::runTool({"sample", "-o", "sample.txt"}, folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"sample.txt"}));

  // Made only after the check of the folder's names, which would otherwise find two files.
  std::FILE* expected = std::fopen((folder / "expected.txt").c_str(), "wb");
  ASSERT_TRUE(sample_landscape::writeTerrain(expected, 256));
  // Closed before the comparison, so that text still in stdio's buffer is in the file.
  std::fclose(expected);
  EXPECT_EQ(tool_test::textOf(folder / "sample.txt"), tool_test::textOf(folder / "expected.txt"));
  const tool_test::Terrain terrain = tool_test::readBack(folder / "sample.txt");
  EXPECT_EQ(terrain.columns, 256);
  EXPECT_EQ(terrain.rows, 256);
}

TEST(Sample, WritesMyterrainByDefault) {
  ScratchFolder folder;
  EXPECT_EQ(tool_test::runTool({"sample"}, folder.path()).status, 0);
  EXPECT_EQ(folder.names(), (std::set<std::string>{"myterrain.txt"}));
}

}  // namespace
