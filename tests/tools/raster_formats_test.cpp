// The raster formats a DEM user meets, read alike by the tool on both
// systems: a small raster is written in each by the host's GDAL (the library
// form of gdal_translate) and converted by the host's haldrun-terrain and,
// where the fixture runs the Windows program (HALDRUN_TERRAIN_EXE), by
// haldrun-terrain.exe under Wine, to the same bytes. On the host alone each
// row asks that the host's tool converts the format.
#include <gdal_utils.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using tool_test::Raster;
using tool_test::rasterOf;
using tool_test::ScratchFolder;

struct Format {
  const char* name;
  const char* file;
  std::vector<std::string> translate;  // gdal_translate's options, from the GeoTIFF
};

// A failing row is named, not printed as bytes.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

// Hills with fractions in every height, so that the decimals written matter.
double hills(int row, int column) { return 1200 + 340 * std::sin(row / 9.0) * std::cos(column / 7.0) + row * 0.37; }

// Writes `path` from `source` as `gdal_translate OPTIONS SOURCE PATH` would.
void translate(const std::filesystem::path& source, const std::filesystem::path& path,
               const std::vector<std::string>& options) {
  std::vector<char*> words;
  std::vector<std::string> arguments = options;
  arguments.push_back("-q");
  for (std::string& word : arguments) words.push_back(word.data());
  words.push_back(nullptr);
  GDALTranslateOptions* translation = GDALTranslateOptionsNew(words.data(), nullptr);
  ASSERT_NE(translation, nullptr);
  GDALDatasetH input = GDALOpen(source.string().c_str(), GA_ReadOnly);
  ASSERT_NE(input, nullptr);
  GDALDatasetH output = GDALTranslate(path.string().c_str(), input, translation, nullptr);
  GDALTranslateOptionsFree(translation);
  const std::string problem = CPLGetLastErrorMsg();
  // The output first: a virtual raster reads from the input until it is written.
  if (output != nullptr) GDALClose(output);
  GDALClose(input);
  ASSERT_NE(output, nullptr) << path << ": " << problem;
}

class BothTools : public ::testing::TestWithParam<Format> {};

TEST_P(BothTools, ConvertToTheSameBytes) {
  const Format format = GetParam();
  ScratchFolder folder;
  Raster raster = rasterOf(181, 151, hills);
  raster.type = GDT_Float32;
  raster.transform = {{7, 0.001, 0, 46.2, 0, -0.001}};
  raster.epsg = 4326;
  tool_test::writeRaster(raster, "GTiff", folder / "source.tif");
  translate(folder / "source.tif", folder / format.file, format.translate);
  if (HasFatalFailure()) return;

  const tool_test::ToolRun host = tool_test::runHostTool({"convert", format.file, "-o", "host.txt", "--quiet"}, folder.path());
  ASSERT_EQ(host.status, 0) << host.err;
  const std::string expected = tool_test::textOf(folder / "host.txt");
  EXPECT_GT(expected.size(), 1000u);
  if (tool_test::windowsTool() == nullptr) return;
  const tool_test::ToolRun exe = tool_test::runTool({"convert", format.file, "-o", "windows.txt", "--quiet"}, folder.path());
  ASSERT_EQ(exe.status, 0) << exe.err;
  EXPECT_TRUE(tool_test::textOf(folder / "windows.txt") == expected) << "the two terrain files differ";
}

// The byte images (JPEG) hold the heights scaled to 0..255.
const std::vector<std::string> BYTES = {"-ot", "Byte", "-scale"};

std::vector<std::string> with(std::vector<std::string> options, const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    RasterFormats, BothTools,
    ::testing::Values(Format{"EsriBil", "hills.bil", {"-of", "EHdr"}},
                      Format{"EsriBsq", "hills.bsq", {"-of", "EHdr"}},
                      Format{"AsciiXyz", "hills.xyz", {"-of", "XYZ"}},
                      Format{"UsgsAsciiDem", "hills.dem", {"-of", "USGSDEM"}},
                      Format{"ErdasImagine", "hills.img", {"-of", "HFA"}},
                      Format{"BinaryTerrain", "hills.bt", {"-of", "BT"}},
                      Format{"VirtualRaster", "hills.vrt", {"-of", "VRT"}},
                      Format{"Envi", "hills.dat", {"-of", "ENVI"}},
                      Format{"ErMapper", "hills.ers", {"-of", "ERS"}},
                      Format{"SagaGrid", "hills.sdat", {"-of", "SAGA"}},
                      Format{"SurferBinaryGrid", "hills.grd", {"-of", "GSBG"}},
                      Format{"Jpeg", "hills.jpg", with(BYTES, {"-of", "JPEG"})},
                      Format{"GeoTiffDeflate", "hills.tif", {"-co", "COMPRESS=DEFLATE", "-co", "PREDICTOR=3"}},
                      Format{"GeoTiffLzw", "hills.tif", {"-co", "COMPRESS=LZW"}},
                      Format{"GeoTiffZstd", "hills.tif", {"-co", "COMPRESS=ZSTD", "-co", "PREDICTOR=3"}},
                      Format{"GeoTiffLerc", "hills.tif", {"-co", "COMPRESS=LERC"}},
                      Format{"GeoTiffJpeg", "hills.tif", with(BYTES, {"-co", "COMPRESS=JPEG"})}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

}  // namespace
