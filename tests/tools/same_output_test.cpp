// One tool on two systems: haldrun-terrain.exe under Wine writes, byte for
// byte, the terrain file that the host's haldrun-terrain writes from the
// same raster with the same options. Run where the fixture runs the Windows
// program (HALDRUN_TERRAIN_EXE); on the host alone there is nothing to
// compare with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using tool_test::Raster;
using tool_test::rasterOf;
using tool_test::ScratchFolder;

struct SameOutput {
  const char* name;
  const char* driver;
  const char* file;
  GDALDataType type;
  bool geographic;  // on whole degrees near 46° N, in WGS 84; else not georeferenced
  std::vector<std::string> options;
};

// Hills with fractions in every height, so that the decimals written matter.
double hills(int row, int column) { return 1200 + 340 * std::sin(row / 9.0) * std::cos(column / 7.0) + row * 0.37; }

class SameAsTheHostTool : public ::testing::TestWithParam<SameOutput> {};

TEST_P(SameAsTheHostTool, WritesTheSameBytes) {
  if (tool_test::windowsTool() == nullptr) GTEST_SKIP() << "no haldrun-terrain.exe to compare (HALDRUN_TERRAIN_EXE)";
  const SameOutput same = GetParam();
  ScratchFolder folder;
  Raster raster = rasterOf(181, 151, hills);
  raster.type = same.type;
  if (same.geographic) {
    raster.transform = {{7, 0.001, 0, 46.2, 0, -0.001}};
    raster.epsg = 4326;
  }
  tool_test::writeRaster(raster, same.driver, folder / same.file);
  std::vector<std::string> arguments{"convert", same.file, "--quiet"};
  arguments.insert(arguments.end(), same.options.begin(), same.options.end());

  std::vector<std::string> windows = arguments;
  windows.insert(windows.end(), {"-o", "windows.txt"});
  const tool_test::ToolRun exe = tool_test::runTool(windows, folder.path());
  std::vector<std::string> host = arguments;
  host.insert(host.end(), {"-o", "host.txt"});
  const tool_test::ToolRun tool = tool_test::runHostTool(host, folder.path());
  ASSERT_EQ(tool.status, 0) << tool.err;
  ASSERT_EQ(exe.status, 0) << exe.err;
  const std::string expected = tool_test::textOf(folder / "host.txt");
  EXPECT_GT(expected.size(), 1000u);
  EXPECT_TRUE(tool_test::textOf(folder / "windows.txt") == expected) << "the two terrain files differ";
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, SameAsTheHostTool,
    ::testing::Values(SameOutput{"GeoTiffDefaults", "GTiff", "hills.tif", GDT_Float32, true, {}},
                      SameOutput{"GeoTiffTrueScale", "GTiff", "hills.tif", GDT_Float32, true, {"--true-scale", "--exaggeration", "3"}},
                      SameOutput{"GeoTiffLonLat", "GTiff", "hills.tif", GDT_Float32, true, {"--bounds-lonlat", "7.02", "46.08", "7.15", "46.18"}},
                      SameOutput{"GeoTiffPadCubic", "GTiff", "hills.tif", GDT_Int16, true, {"--fit", "pad", "--resampling", "cubic", "--size", "61"}},
                      SameOutput{"AsciiGridStretch", "AAIGrid", "hills.asc", GDT_Float64, true, {"--fit", "stretch", "--relief", "90"}},
                      SameOutput{"PngBilinear", "PNG", "hills.png", GDT_UInt16, false, {"--size", "511", "--resampling", "bilinear"}},
                      SameOutput{"PngNearest", "PNG", "hills.png", GDT_UInt16, false, {"--size", "46", "--resampling", "nearest"}}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

}  // namespace
