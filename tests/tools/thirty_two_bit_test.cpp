// What 32-bit Windows draws and makes: convert's and check's note on a grid
// that a 32-bit build does not draw, and the 32-bit tool's refusal of a grid
// beyond its memory, before it reads or writes anything.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "terrain_heights.h"
#include "thirty_two_bit_limits.h"
#include "tool_fixture.h"
#include "wine_loader.h"

namespace {

using tool_test::ScratchFolder;

// Checks the 32-bit grid limits first through the functions that word the note and the refusal,
// then through a run of the 32-bit program under Wine. The tests take the limits from the shared
// constants and probe both sides of them. squared multiplies as std::size_t because a side of
// 46341 already gives 2147488281 heights, more than a 32-bit int holds.
std::size_t squared(int size) { return static_cast<std::size_t>(size) * static_cast<std::size_t>(size); }

TEST(ThirtyTwoBit, TheNoteComesOnlyAboveWhatThe32BitBuildsDraw) {
  const std::string note =
      "on 32-bit Windows the builds draw grids up to 15001 x 15001: this one needs the 64-bit programs";
  // The note goes by the number of heights, not by the side: a single height above the limit's
  // square already brings it.
  const std::pair<std::size_t, std::string> cases[] = {{squared(DEFAULT_GRID), ""},
                                                       {squared(LARGEST_DRAWN_ON_32_BIT), ""},
                                                       {squared(LARGEST_DRAWN_ON_32_BIT) + 1, note},
                                                       {squared(LARGEST_DRAWN_ON_32_BIT + GRID_MULTIPLE), note},
                                                       {squared(LARGEST_GRID), note}};
  for (const auto& [heights, said] : cases) EXPECT_EQ(thirtyTwoBitNote(heights), said) << heights;
}

TEST(ThirtyTwoBit, TheThirtyTwoBitToolRefusesAGridBeyondItsMemoryNamingTheSizeAndTheLimit) {
  // The second argument, 4 or 8, lets one test process check the answers for both the 32-bit and
  // the 64-bit tool.
  const int limit = LARGEST_MADE_ON_32_BIT;
  const int beyond = limit + GRID_MULTIPLE;
  EXPECT_EQ(sizeBeyondThisProcess(limit, 4), "");
  EXPECT_EQ(sizeBeyondThisProcess(beyond, 4),
            "a grid of " + std::to_string(beyond) + " x " + std::to_string(beyond) +
                " does not fit in this 32-bit haldrun-terrain's memory, which makes grids up to " +
                std::to_string(limit) + " x " + std::to_string(limit) +
                ": use the 64-bit haldrun-terrain.exe (in the win64 zip) or a smaller --size");
  EXPECT_EQ(sizeBeyondThisProcess(LARGEST_GRID, 8), "");
  EXPECT_EQ(largestGridMade(4), limit);
  EXPECT_EQ(largestGridMade(8), LARGEST_GRID);
}

// The 32-bit program itself: refused at once, and nothing written.
TEST(ThirtyTwoBit, TheThirtyTwoBitProgramRefusesBeforeItReadsOrWrites) {
  const char* exe = tool_test::windowsTool();
  // The loader chosen for the exe tells which program it is: any other than /usr/bin/wine skips
  // the test.
  if (exe == nullptr || test_support::wineLoaderFor(exe) != "/usr/bin/wine") {
    GTEST_SKIP() << "not the 32-bit haldrun-terrain.exe";
  }
  ScratchFolder folder;
  // A small, readable raster, so that the requested size is what the run has to refuse.
  tool_test::writeRaster(tool_test::rasterOf(16, 16, [](int r, int c) { return 1.0 * r + c; }), "GTiff",
                         folder / "ramp.tif");
  const int beyond = LARGEST_MADE_ON_32_BIT + GRID_MULTIPLE;
  const tool_test::ToolRun run =
      tool_test::runTool({"convert", "ramp.tif", "--size", std::to_string(beyond), "-o", "out.txt"}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: ramp.tif: " + sizeBeyondThisProcess(beyond, 4) + "\n");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"ramp.tif"}));
}

}  // namespace
