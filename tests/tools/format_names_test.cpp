// The names of elevation formats: a file's driver told by its first bytes
// or its extension, the lists of what a GDAL reads, and the message for a
// file of a format that this GDAL lacks (a driver taken out for the test).
#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "raster_formats.h"
#include "tool_fixture.h"

namespace {

using tool_test::ScratchFolder;

struct FileCase {
  const char* name;
  std::string start;
  const char* path;
  const char* driver;
};

class DriverOfFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DriverOfFile, IsToldByTheBytesThenTheExtension) {
  EXPECT_EQ(driverOfFile(GetParam().start, GetParam().path), GetParam().driver);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DriverOfFile,
    ::testing::Values(FileCase{"LittleEndianTiff", std::string("II*\0\x08", 5), "a.bin", "GTiff"},
                      FileCase{"BigTiff", std::string("II+\0", 4), "a", "GTiff"},
                      FileCase{"Jpeg", "\xFF\xD8\xFF\xE0", "photo.tif", "JPEG"},
                      FileCase{"NetCdfClassic", "CDF\x01rest", "x", "netCDF"},
                      FileCase{"NetCdf4", "\x89HDF\r\n\x1A\n", "x.h5", "netCDF"},
                      FileCase{"BilByItsExtension", "\x01\x02", "N47E011.BIL", "EHdr"},
                      FileCase{"XyzByItsExtension", "1 2 3\n", "/d/grid.xyz", "XYZ"},
                      FileCase{"UnknownExtension", "abc", "notes.doc", ""},
                      FileCase{"NoExtension", "", "README", ""},
                      FileCase{"ShortStart", "I", "x", ""}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(RasterFormats, ListThoseOfTheDriversGivenInTheirOrder) {
  EXPECT_EQ(readableFormats("PNG GTiff MEM SRTMHGT "), "GeoTIFF (.tif), SRTM height file (.hgt) and PNG (.png)");
  EXPECT_EQ(readableFormats("MEM "), "");
  EXPECT_EQ(formatName("GTiff"), "GeoTIFF");
  EXPECT_EQ(formatName("ISG"), "ISG");
}

TEST(RasterFormats, ReportWhatIsReadWhatIsNotAndTheRest) {
  const std::string report = formatsReport("GTiff XYZ MEM COG ");
  EXPECT_EQ(report.substr(0, report.find("Not read")),
            "Elevation rasters that this haldrun-terrain reads:\n"
            "  GeoTIFF                       .tif .tiff  (GTiff)\n"
            "  XYZ grid                      .xyz  (XYZ)\n");
  EXPECT_NE(report.find("Not read by this build:\n  SRTM height file (SRTMHGT)\n"), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.find("GDAL's other")), "GDAL's other raster drivers in it (2):\n  MEM COG\n");
}

// A JPEG, which GDAL here reads, named as the format that a GDAL without
// its driver lacks.
TEST(RasterFormats, AFileOfAFormatThatThisGdalLacksIsNamed) {
  ScratchFolder folder;
  tool_test::writeRaster(tool_test::rasterOf(8, 8, [](int r, int c) { return 10 * r + c; }), "PNG",
                         folder / "image.png");
  // Left out by the conversion's own registering of the drivers, then back.
  CPLSetConfigOption("GDAL_SKIP", "PNG");
  const tool_test::ToolRun run = tool_test::runInProcess({"convert", "image.png"}, folder.path());
  CPLSetConfigOption("GDAL_SKIP", nullptr);
  GDALAllRegister();
  ASSERT_NE(GDALGetDriverByName("PNG"), nullptr);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "haldrun-terrain: image.png: is PNG (GDAL's driver PNG), a format that this haldrun-terrain does not "
            "read; haldrun-terrain --formats lists those it reads\n");
}

}  // namespace
