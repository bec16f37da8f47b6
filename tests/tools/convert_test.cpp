// haldrun-terrain convert on small rasters made with GDAL: known heights at
// known grid points in every format, the orientation, no-data filled, true
// scale from the cell size, heights below sea level; every file read back by
// the viewer's reader and accepted by every build.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using tool_test::Raster;
using tool_test::rasterOf;
using tool_test::readBack;
using tool_test::runTool;
using tool_test::runWork;
using tool_test::ScratchFolder;
using tool_test::Terrain;

constexpr double RELIEF = 64;
// The viewer reads every height back within a millionth of the relief.
constexpr double WITHIN = RELIEF * 1e-6;

// A ramp that rises to the east and falls to the south.
double ramp(double row, double column) { return 3 * column - 2 * row + 2500; }

// Converts `input` in `folder` with `options`; the terrain written, read back.
Terrain convert(const ScratchFolder& folder, const std::string& input, std::vector<std::string> options) {
  std::vector<std::string> arguments{"convert", input, "-o", "out.txt", "--quiet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const tool_test::ToolRun run = runWork(arguments, folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return readBack(folder / "out.txt");
}

struct Format {
  const char* driver;
  const char* file;
  int side;  // of the raster; the terrain is 31 x 31
  GDALDataType type;
  // How near the ramp at a cell's centre its height is: the viewer's
  // reading where the raster is the grid; GDAL's average of partly covered
  // pixels where it has more points, read first at a working resolution of
  // four times the grid's (124 cells a side for 1201).
  double within;
};

class RampInEveryFormat : public ::testing::TestWithParam<Format> {};

TEST_P(RampInEveryFormat, HasTheRampsHeightsAtTheGridPoints) {
  const Format format = GetParam();
  ScratchFolder folder;
  Raster raster = rasterOf(format.side, format.side, [](int r, int c) { return ramp(r, c); });
  raster.type = format.type;
  if (format.driver == std::string("SRTMHGT")) {
    const double cell = 1.0 / (format.side - 1);
    raster.transform = {{10 - cell / 2, cell, 0, 1 + cell / 2, 0, -cell}};
    raster.epsg = 4326;
  }
  tool_test::writeRaster(raster, format.driver, folder / format.file);

  const Terrain terrain = convert(folder, format.file, {"--size", "31", "--relief", "64"});
  ASSERT_EQ(terrain.columns, 31);
  ASSERT_EQ(terrain.rows, 31);
  // Each grid point is the average of its cell: on a ramp, the ramp at the
  // cell's centre, in raster pixels. The relief spans the grid's heights.
  const double scale = format.side / 31.0;
  auto expected = [&](int row, int column) { return ramp((row + 0.5) * scale - 0.5, (column + 0.5) * scale - 0.5); };
  const double lowest = expected(30, 0);
  const double highest = expected(0, 30);
  for (int row = 0; row < 31; ++row) {
    for (int column = 0; column < 31; ++column) {
      const double wanted = (expected(row, column) - lowest) / (highest - lowest) * RELIEF;
      ASSERT_NEAR(terrain.heights[row * 31 + column], wanted, format.within) << "row " << row + 1 << ", column " << column + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RampInEveryFormat,
                         ::testing::Values(Format{"GTiff", "ramp.tif", 31, GDT_Int16, WITHIN},
                                           Format{"AAIGrid", "ramp.asc", 31, GDT_Int16, WITHIN},
                                           Format{"PNG", "ramp.png", 31, GDT_UInt16, WITHIN},
                                           Format{"SRTMHGT", "N00E010.hgt", 1201, GDT_Int16, 2e-3}),
                         [](const auto& parameter) { return std::string(parameter.param.driver); });

TEST(Convert, TheRastersTopLeftCornerIsRowOneColumnOne) {
  ScratchFolder folder;
  // North up: the first row of cells is the northern edge.
  Raster raster = rasterOf(16, 16, [](int r, int c) {
    return r == 0 && c == 0 ? 10.0 : r == 0 && c == 15 ? 20.0 : r == 15 && c == 0 ? 30.0 : r == 15 && c == 15 ? 40.0 : 0.0;
  });
  raster.transform = {{500000, 30, 0, 5200000, 0, -30}};
  raster.epsg = 32633;
  tool_test::writeRaster(raster, "GTiff", folder / "corners.tif");

  const Terrain terrain = convert(folder, "corners.tif", {"--size", "16", "--relief", "64"});
  ASSERT_EQ(terrain.heights.size(), 256u);
  EXPECT_EQ(terrain.heights[0], 16);          // north-west: row 1, column 1
  EXPECT_EQ(terrain.heights[15], 32);         // north-east: row 1, column 16
  EXPECT_EQ(terrain.heights[15 * 16], 48);    // south-west: row 16, column 1
  EXPECT_EQ(terrain.heights[255], 64);        // south-east
  EXPECT_EQ(terrain.heights[17], 0);
}

struct Hole {
  const char* name;
  GDALDataType type;
  std::optional<double> noData;
  double missing;  // the value of the hole's cells
  bool masked;     // the hole is the mask's 0s
};

class NoDataHole : public ::testing::TestWithParam<Hole> {};

TEST_P(NoDataHole, IsFilledFromItsNeighbours) {
  const Hole hole = GetParam();
  ScratchFolder folder;
  auto inHole = [](int r, int c) { return r >= 10 && r < 15 && c >= 10 && c < 15; };
  Raster raster = rasterOf(31, 31, [&](int r, int c) { return inHole(r, c) ? hole.missing : ramp(r, c); });
  raster.type = hole.type;
  raster.noData = hole.noData;
  if (hole.masked) {
    for (int k = 0; k < 961; ++k) raster.mask.push_back(inHole(k / 31, k % 31) ? 0 : 255);
  }
  tool_test::writeRaster(raster, "GTiff", folder / "hole.tif");

  const Terrain terrain = convert(folder, "hole.tif", {"--size", "31"});
  ASSERT_EQ(terrain.heights.size(), 961u);
  // The ramp around the hole keeps its heights, and the hole lies between
  // the heights of its rim.
  const double lowest = ramp(30, 0);
  const double span = ramp(0, 30) - lowest;
  auto relief = [&](double h) { return (h - lowest) / span * RELIEF; };
  EXPECT_NEAR(terrain.heights[0], relief(ramp(0, 0)), WITHIN);
  EXPECT_NEAR(terrain.heights[960], relief(ramp(30, 30)), WITHIN);
  EXPECT_NEAR(terrain.heights[9 * 31 + 20], relief(ramp(9, 20)), WITHIN);
  for (int r = 10; r < 15; ++r) {
    for (int c = 10; c < 15; ++c) {
      const double h = terrain.heights[r * 31 + c];
      EXPECT_GE(h, relief(ramp(15, 9)) - WITHIN) << r << ", " << c;
      EXPECT_LE(h, relief(ramp(9, 15)) + WITHIN) << r << ", " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Holes, NoDataHole,
                         ::testing::Values(Hole{"NoDataValue", GDT_Int16, -32768.0, -32768, false},
                                           Hole{"NotANumber", GDT_Float32, std::nullopt, NAN, false},
                                           Hole{"MaskBand", GDT_Int16, std::nullopt, 9999, true}),
                         [](const auto& parameter) { return std::string(parameter.param.name); });

struct Scale {
  const char* name;
  int epsg;
  std::array<double, 6> transform;
  double cellMetres;  // the mean of the cell's width and height on the ground
  std::vector<std::string> options;
  double factor;
};

class TrueScale : public ::testing::TestWithParam<Scale> {};

TEST_P(TrueScale, DividesMetresByTheCellSize) {
  const Scale scale = GetParam();
  ScratchFolder folder;
  Raster raster = rasterOf(16, 16, [](int r, int c) { return 100.0 * c - 10.0 * r; });
  raster.transform = scale.transform;
  raster.epsg = scale.epsg;
  tool_test::writeRaster(raster, "GTiff", folder / "dem.tif");

  std::vector<std::string> options{"--size", "16", "--true-scale"};
  options.insert(options.end(), scale.options.begin(), scale.options.end());
  const Terrain terrain = convert(folder, "dem.tif", options);
  ASSERT_EQ(terrain.heights.size(), 256u);
  for (int k : {0, 15, 100, 240, 255}) {
    const double metres = 100.0 * (k % 16) - 10.0 * (k / 16);
    EXPECT_NEAR(terrain.heights[k], metres / scale.cellMetres * scale.factor, 1e-5) << "height " << k + 1;
  }
}

// One degree of longitude and of latitude at the equator on WGS 84.
constexpr double EQUATOR_DEGREE_EAST = 111319.4908;
constexpr double EQUATOR_DEGREE_NORTH = 110574.2727;

INSTANTIATE_TEST_SUITE_P(
    CellSizes, TrueScale,
    ::testing::Values(
        Scale{"GeographicAtTheEquator", 4326, {10, 0.001, 0, 0.008, 0, -0.001},
              (EQUATOR_DEGREE_EAST + EQUATOR_DEGREE_NORTH) / 2 * 0.001, {}, 1},
        Scale{"GeographicExaggerated", 4326, {10, 0.001, 0, 0.008, 0, -0.001},
              (EQUATOR_DEGREE_EAST + EQUATOR_DEGREE_NORTH) / 2 * 0.001, {"--exaggeration", "2.5"}, 2.5},
        Scale{"ProjectedInMetres", 32633, {500000, 30, 0, 5200000, 0, -30}, 30, {}, 1}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(Convert, KeepsHeightsBelowSeaLevelAtTrueScaleAndLiftsTheLowestToZeroInARelief) {
  ScratchFolder folder;
  Raster raster = rasterOf(16, 16, [](int r, int c) { return -400.0 + 20 * c + r; });
  raster.transform = {{500000, 30, 0, 5200000, 0, -30}};
  raster.epsg = 32633;
  tool_test::writeRaster(raster, "GTiff", folder / "deep.tif");

  const Terrain deep = convert(folder, "deep.tif", {"--size", "16", "--true-scale"});
  ASSERT_EQ(deep.heights.size(), 256u);
  EXPECT_NEAR(deep.heights[0], -400.0 / 30, 1e-5);
  EXPECT_NEAR(deep.heights[255], -85.0 / 30, 1e-5);

  const Terrain relief = convert(folder, "deep.tif", {"--size", "16", "--relief", "10"});
  ASSERT_EQ(relief.heights.size(), 256u);
  EXPECT_EQ(relief.heights[0], 0);
  EXPECT_EQ(relief.heights[255], 10);
}

// A relief of a raster with one height throughout: no span to stretch to
// the relief, so every height is its lowest, 0.
TEST(Convert, AFlatRasterGivesAFlatTerrainInAnyRelief) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(16, 16, [](int, int) { return 500.0; }), "GTiff", folder / "flat.tif");
  const Terrain terrain = convert(folder, "flat.tif", {"--size", "16", "--relief", "64"});
  ASSERT_EQ(terrain.heights.size(), 256u);
  for (double height : terrain.heights) ASSERT_EQ(height, 0);
}

TEST(Convert, RoundsAnotherSizeToTheNearestGridEveryBuildDrawsAndSaysSo) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(40, 40, [](int r, int c) { return ramp(r, c); }), "GTiff", folder / "ramp.tif");
  const tool_test::ToolRun run = runWork({"convert", "ramp.tif", "--size", "40"}, folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "haldrun-terrain: note: --size 40 is rounded to 46 (every build draws a whole grid of "
            "N points only when N - 1 is a multiple of 15, from 16 to 16381)\n");
  EXPECT_EQ(readBack(folder / "myterrain.txt").columns, 46);  // the default output
  const tool_test::ToolRun quiet = runWork({"convert", "ramp.tif", "--size", "40", "--quiet"}, folder.path());
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST(Convert, WritesTheDefaultSizeAndRelief) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(100, 60, [](int r, int c) { return ramp(r, c); }), "GTiff", folder / "ramp.tif");
  const Terrain terrain = convert(folder, "ramp.tif", {});
  EXPECT_EQ(terrain.columns, 256);
  EXPECT_EQ(terrain.rows, 256);
  EXPECT_EQ(*std::min_element(terrain.heights.begin(), terrain.heights.end()), 0);
  EXPECT_EQ(*std::max_element(terrain.heights.begin(), terrain.heights.end()), RELIEF);
}

TEST(Convert, ShowsGdalsProgressBarOnATerminalOnlyWhenItTakesMoreThanAMoment) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(31, 31, [](int r, int c) { return ramp(r, c); }), "GTiff", folder / "ramp.tif");
  // The largest grid: millions of heights to write take longer than a moment.
  const tool_test::ToolRun slow = runTool({"convert", "ramp.tif", "--size", "4096"}, folder.path(), true);
  EXPECT_EQ(slow.status, 0);
  EXPECT_NE(slow.err.find("...100 - done."), std::string::npos) << slow.err;
  const tool_test::ToolRun quick = runTool({"convert", "ramp.tif", "--size", "31"}, folder.path(), true);
  EXPECT_EQ(quick.status, 0);
  EXPECT_EQ(quick.err, "");
  const tool_test::ToolRun quiet =
      runTool({"convert", "ramp.tif", "--size", "4096", "--quiet"}, folder.path(), true);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST(Convert, InterruptedItLeavesNoTemporaryFileAndTheOldOutput) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(31, 31, [](int r, int c) { return ramp(r, c); }), "GTiff", folder / "ramp.tif");
  std::FILE* old = std::fopen((folder / "out.txt").c_str(), "w");
  std::fputs("{old}", old);
  std::fclose(old);
  const int tool = tool_test::startTool({"convert", "ramp.tif", "--size", "4096", "-o", "out.txt"}, folder.path());
  ASSERT_GT(tool, 0);
  // Ctrl-C once its temporary file is there, while it writes millions of heights.
  for (int wait = 0; wait < 10000 && folder.names().size() < 3; ++wait) usleep(1000);
  EXPECT_EQ(folder.names().size(), 3u);
  kill(tool, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(tool, &status, 0), tool);
  // The host's tool ends by the signal, as a program that Ctrl-C stops. Under
  // Wine the signal is the console's Ctrl-C: haldrun-terrain.exe's handler
  // runs, then the system's ends the process (with a status that Wine gives
  // as 0 for any program).
  if (tool_test::windowsTool() == nullptr) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  }
  EXPECT_EQ(folder.names(), (std::set<std::string>{"out.txt", "ramp.tif"}));
  EXPECT_EQ(tool_test::textOf(folder / "out.txt"), "{old}");
}

TEST(Convert, ReplacesAnExistingOutputOnlyWhenItSucceeds) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(16, 16, [](int r, int c) { return ramp(r, c); }), "GTiff", folder / "ramp.tif");
  {
    std::FILE* old = std::fopen((folder / "out.txt").c_str(), "w");
    std::fputs("{old}", old);
    std::fclose(old);
  }
  EXPECT_EQ(runWork({"convert", "ramp.tif", "-o", "out.txt", "--band", "2"}, folder.path()).status, 1);
  EXPECT_EQ(tool_test::textOf(folder / "out.txt"), "{old}");
  EXPECT_EQ(runWork({"convert", "ramp.tif", "-o", "out.txt", "--size", "16"}, folder.path()).status, 0);
  EXPECT_EQ(readBack(folder / "out.txt").columns, 16);
  EXPECT_EQ(folder.names(), (std::set<std::string>{"out.txt", "ramp.tif"}));
}

}  // namespace
