// haldrun-terrain convert on rasters that are not plain north-up squares of
// metres: scale and offset, feet, south up, not square on the ground (crop,
// pad, stretch), a region by bounds, a mask band, each resampling, colour
// images, and a full disk. Heights are checked against values worked out
// here, mostly at true scale, where a height times the cell size in metres is
// the raster's height.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using tool_test::Raster;
using tool_test::rasterOf;
using tool_test::readBack;
using tool_test::runWork;
using tool_test::ScratchFolder;
using tool_test::Terrain;

// Metres per degree of longitude and of latitude at 46° N on WGS 84.
constexpr double LONGITUDE_DEGREE_46 = 77463.29910198729;
constexpr double LATITUDE_DEGREE_46 = 111151.31850416839;

struct Converted {
  tool_test::ToolRun run;
  Terrain terrain;
};

// Converts `input` to out.txt with `options`; the run and the terrain.
Converted convert(const ScratchFolder& folder, const std::string& input, const std::vector<std::string>& options) {
  std::vector<std::string> arguments{"convert", input, "-o", "out.txt"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  Converted converted;
  converted.run = runWork(arguments, folder.path());
  EXPECT_EQ(converted.run.status, 0) << converted.run.err;
  if (converted.run.status == 0) converted.terrain = readBack(folder / "out.txt");
  return converted;
}

// A projected raster of `side` 30 m pixels a side.
Raster projected(int width, int height, double (*heightAt)(int row, int column), double pixel = 30) {
  Raster raster = rasterOf(width, height, heightAt);
  raster.transform = {{500000, pixel, 0, 5200000, 0, -pixel}};
  raster.epsg = 32633;
  return raster;
}

double plane(int row, int column) { return 1000 + 10.0 * column + row; }

void expectSameHeights(const Terrain& a, const Terrain& b, double within) {
  ASSERT_EQ(a.heights.size(), b.heights.size());
  for (std::size_t k = 0; k < a.heights.size(); ++k) {
    ASSERT_NEAR(a.heights[k], b.heights[k], within) << "height " << k + 1;
  }
}

TEST(ConvertRaster, AppliesTheBandsScaleAndOffset) {
  ScratchFolder folder;
  Raster truth = projected(16, 16, plane);
  truth.type = GDT_Float32;
  tool_test::writeRaster(truth, "GTiff", folder / "true.tif");
  // Stored as (true - 1000) / 0.5.
  Raster stored = projected(16, 16, [](int r, int c) { return (plane(r, c) - 1000) / 0.5; });
  stored.scale = 0.5;
  stored.offset = 1000;
  tool_test::writeRaster(stored, "GTiff", folder / "stored.tif");

  const Terrain fromTruth = convert(folder, "true.tif", {"--size", "16", "--true-scale"}).terrain;
  const Terrain fromStored = convert(folder, "stored.tif", {"--size", "16", "--true-scale"}).terrain;
  ASSERT_EQ(fromTruth.heights.size(), 256u);
  EXPECT_NEAR(fromTruth.heights[17], plane(1, 1) / 30, 1e-5);
  expectSameHeights(fromStored, fromTruth, 1e-5);
}

struct Unit {
  const char* name;
  const char* unit;
  double metres;
  double offset;         // the band's offset, in the unit
  int verticalEpsg = 0;  // a vertical coordinate system beside the projection
};

class HeightUnit : public ::testing::TestWithParam<Unit> {};

TEST_P(HeightUnit, IsTakenIntoMetresAtTrueScale) {
  const Unit unit = GetParam();
  ScratchFolder folder;
  // Stored less the offset, which the band's offset gives back.
  Raster raster = projected(16, 16, plane);
  for (double& cell : raster.cells) cell -= unit.offset;
  raster.offset = unit.offset;
  raster.unit = unit.unit;
  raster.verticalEpsg = unit.verticalEpsg;
  tool_test::writeRaster(raster, "GTiff", folder / "dem.tif");
  const Terrain terrain = convert(folder, "dem.tif", {"--size", "16", "--true-scale", "--quiet"}).terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  for (int k : {0, 15, 130, 255}) {
    EXPECT_NEAR(terrain.heights[k], plane(k / 16, k % 16) * unit.metres / 30, 1e-5) << "height " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, HeightUnit,
                         ::testing::Values(Unit{"Metres", "metre", 1, 0}, Unit{"None", "", 1, 0},
                                           Unit{"Feet", "ft", 0.3048, 0}, Unit{"FeetByName", "feet", 0.3048, 0},
                                           // NAVD88 height in feet: the GeoTIFF's vertical unit.
                                           Unit{"VerticalSystemInFeet", "", 0.3048, 0, 8228},
                                           Unit{"UsSurveyFeet", "US survey foot", 1200.0 / 3937.0, 0},
                                           // Taken as metres, with a note.
                                           Unit{"Unknown", "cubit", 1, 0},
                                           Unit{"FeetWithAnOffset", "ft", 0.3048, 500}),
                         [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(ConvertRaster, ASouthUpRasterComesOutAsItsNorthUpTwin) {
  ScratchFolder folder;
  tool_test::writeRaster(projected(16, 16, plane), "GTiff", folder / "north.tif");
  // The same ground stored from its southern row, the pixel height positive.
  Raster south = rasterOf(16, 16, [](int r, int c) { return plane(15 - r, c); });
  south.transform = {{500000, 30, 0, 5200000 - 16 * 30, 0, 30}};
  south.epsg = 32633;
  tool_test::writeRaster(south, "GTiff", folder / "south.tif");

  const Terrain north = convert(folder, "north.tif", {"--size", "16", "--quiet"}).terrain;
  const Converted turned = convert(folder, "south.tif", {"--size", "16"});
  EXPECT_EQ(turned.run.err, "haldrun-terrain: note: south.tif is not stored north up and west left; it is turned so first\n");
  expectSameHeights(turned.terrain, north, 1e-9);
}

// A raster rotated by 30 degrees, without a no-data value: turned north up,
// the corners of its square lie beyond its edges. They hold no data, filled
// from their neighbours, not a cliff down to 0.
TEST(ConvertRaster, TheCornersThatARotationLeavesAreFilledAndNamed) {
  ScratchFolder folder;
  Raster rotated = rasterOf(32, 32, [](int r, int c) { return 1000.0 + (r + c) % 4; });
  const double cosine = 30 * std::cos(3.14159265358979323846 / 6);
  const double sine = 30 * std::sin(3.14159265358979323846 / 6);
  rotated.transform = {{500000, cosine, -sine, 5200000, -sine, -cosine}};
  rotated.epsg = 32633;
  tool_test::writeRaster(rotated, "GTiff", folder / "rotated.tif");

  // A square turned by 30 degrees covers 1 / (cos 30° + sin 30°)² of its
  // north-up square, so 46.4 % lie beyond its edges; the pixels along them
  // with no neighbour to interpolate from add the rest.
  const Converted converted = convert(folder, "rotated.tif", {"--size", "16", "--true-scale", "--fit", "stretch"});
  EXPECT_EQ(converted.run.err,
            "haldrun-terrain: note: rotated.tif is rotated; it is turned north up first\n"
            "haldrun-terrain: note: rotated.tif has no data in 47.1 % of its region once turned north up (beyond "
            "its edges, or no-data): those cells are filled from their neighbours\n");
  const std::vector<double>& heights = converted.terrain.heights;
  ASSERT_EQ(heights.size(), 256u);
  // Every height, the corners' too, is one of the raster's, 1000 to 1003 m
  // over the same cell size.
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_GT(*lowest / *highest, 1000.0 / 1003 - 1e-9) << "the lowest " << *lowest << ", the north-west corner " << heights[0];
}

TEST(ConvertRaster, AnImageWithoutGeoreferencingKeepsItsTopRowFirst) {
  ScratchFolder folder;
  tool_test::writeRaster(rasterOf(16, 16, [](int r, int) { return 15.0 - r; }), "PNG", folder / "image.png");
  const Terrain terrain = convert(folder, "image.png", {"--size", "16", "--quiet"}).terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  EXPECT_EQ(terrain.heights[0], 64);
  EXPECT_EQ(terrain.heights[255], 0);
}

// 40 x 20 pixels of 0.0005° around 46° N: 1549 m wide and 1112 m high.
Raster wideAt46North() {
  Raster raster = rasterOf(40, 20, [](int, int c) { return 1000.0 + c; });
  raster.transform = {{10, 0.0005, 0, 46.005, 0, -0.0005}};
  raster.epsg = 4326;
  return raster;
}
constexpr double WIDE_METRES = 40 * 0.0005 * LONGITUDE_DEGREE_46;
constexpr double HIGH_METRES = 20 * 0.0005 * LATITUDE_DEGREE_46;

struct FitCase {
  const char* name;
  const char* fit;  // nullptr: the default
  const char* note;
  double cellMetres;
  double firstColumn, columnStep;  // the raster's column at the grid's columns 1, 2, ... (row 9)
  bool paddedRows;                 // row 1 lies outside the raster, at its lowest height
  // The raster is 16 x 32 pixels of 30 m, twice as high as wide, each row
  // 1000 + its number; the columns above are its rows, the grid's rows 1, 2, ...
  // down column 9.
  bool tall = false;
};

class FitToSquare : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToSquare, SaysWhatItDidAndKeepsTheRightGround) {
  const FitCase fit = GetParam();
  ScratchFolder folder;
  const std::string file = fit.tall ? "tall.tif" : "wide.tif";
  tool_test::writeRaster(fit.tall ? projected(16, 32, [](int r, int) { return 1000.0 + r; }) : wideAt46North(), "GTiff",
                         folder / file);
  std::vector<std::string> options{"--size", "16", "--true-scale"};
  if (fit.fit != nullptr) options.insert(options.end(), {"--fit", fit.fit});
  const Converted converted = convert(folder, file, options);
  EXPECT_EQ(converted.run.err, "haldrun-terrain: note: " + file + " " + std::string(fit.note) + "\n");
  const Terrain& terrain = converted.terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  for (int column = 0; column < 16; ++column) {
    // Column c of the raster holds 1000 + c over the pixel [c, c + 1).
    const double wanted = 1000 + fit.firstColumn + column * fit.columnStep - 0.5;
    const double height = terrain.heights[fit.tall ? column * 16 + 8 : 8 * 16 + column];
    EXPECT_NEAR(height * fit.cellMetres, wanted, 0.3) << "column " << column + 1;
    if (fit.paddedRows) {
      EXPECT_NEAR(terrain.heights[column] * fit.cellMetres, 1000, 0.3) << "column " << column + 1;
    }
  }
}

// The crop in whole pixels: 40 · 1112 / 1549 = 28.7 pixels, from 5.65 to
// 34.35, taken as 6 to 34.
constexpr double KEPT_FROM = 6;
constexpr double KEPT_PIXELS = 28;
// The pad in whole pixels: 20 · 1549 / 1112 = 27.9 rows, taken as 28.
constexpr double PADDED_ROWS = 28;

INSTANTIATE_TEST_SUITE_P(
    Fits, FitToSquare,
    ::testing::Values(
        FitCase{"CropByDefault", nullptr,
                "--fit crop leaves out 14.1 % of its width on the west and on the east (its ground is 1.39 times "
                "as wide as high); --fit pad or --fit stretch keeps all of it",
                (KEPT_PIXELS * 0.0005 * LONGITUDE_DEGREE_46 + HIGH_METRES) / 32, KEPT_FROM + KEPT_PIXELS / 32,
                KEPT_PIXELS / 16, false},
        FitCase{"Pad", "pad",
                "--fit pad adds 14.1 % of the square on the north and on the south at its lowest height (its "
                "ground is 1.39 times as wide as high)",
                (WIDE_METRES + PADDED_ROWS * 0.0005 * LATITUDE_DEGREE_46) / 32, 40.0 / 32, 40.0 / 16, true},
        FitCase{"Stretch", "stretch",
                "--fit stretch stretches it 1.39 times from north to south (its ground is 1.39 times as wide as high)",
                (WIDE_METRES + HIGH_METRES) / 32, 40.0 / 32, 40.0 / 16, false},
        // Rows 8 to 23 of 32 kept, one a grid row.
        FitCase{"CropOfATallRaster", nullptr,
                "--fit crop leaves out 25.0 % of its height on the north and on the south (its ground is 2.00 "
                "times as high as wide); --fit pad or --fit stretch keeps all of it",
                30, 8.5, 1, false, true}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

struct NearlySquare {
  const char* name;
  int width, height;  // pixels of 30 m across
  double down;        // and of this many metres down
  const char* err;
};

class NearlySquareGround : public ::testing::TestWithParam<NearlySquare> {};

// A region within 1 % of square on the ground is taken as square, without
// a note; one further from it is cropped, and the note says so.
TEST_P(NearlySquareGround, IsTakenAsSquareWithinOnePercent) {
  const NearlySquare nearly = GetParam();
  ScratchFolder folder;
  Raster raster = projected(nearly.width, nearly.height, plane);
  raster.transform = {{500000, 30, 0, 5200000, 0, -nearly.down}};
  tool_test::writeRaster(raster, "GTiff", folder / "dem.tif");
  const Converted converted = convert(folder, "dem.tif", {"--size", "16"});
  EXPECT_EQ(converted.run.err, nearly.err);
  EXPECT_EQ(converted.terrain.heights.size(), 256u);
}

INSTANTIATE_TEST_SUITE_P(
    Tolerance, NearlySquareGround,
    ::testing::Values(NearlySquare{"WithinOnePercent", 16, 16, 30.3, ""},
                      // 1980 m wide and 1950 m high: 1.5 % wider than high.
                      NearlySquare{"BeyondIt", 66, 65, 30,
                                   "haldrun-terrain: note: dem.tif --fit crop leaves out 0.8 % of its width on the west "
                                   "and on the east (its ground is 1.02 times as wide as high); --fit pad or --fit "
                                   "stretch keeps all of it\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(ConvertRaster, BoundsPickTheRegionInTheRastersCoordinatesOrInDegrees) {
  ScratchFolder folder;
  tool_test::writeRaster(projected(32, 32, plane), "GTiff", folder / "dem.tif");
  // Columns 8 to 23 and rows 4 to 19.
  const Terrain part = convert(folder, "dem.tif",
                               {"--size", "16", "--true-scale", "--bounds", "500240", "5199400", "500720", "5199880"})
                           .terrain;
  ASSERT_EQ(part.heights.size(), 256u);
  for (int k : {0, 15, 17, 255}) EXPECT_NEAR(part.heights[k] * 30, plane(4 + k / 16, 8 + k % 16), 1e-4) << k + 1;

  Raster geographic = rasterOf(32, 32, plane);
  geographic.transform = {{10, 0.001, 0, 0.032, 0, -0.001}};
  geographic.epsg = 4326;
  tool_test::writeRaster(geographic, "GTiff", folder / "geo.tif");
  const Terrain byDegrees =
      convert(folder, "geo.tif", {"--size", "16", "--relief", "64", "--bounds-lonlat", "10.008", "0.012", "10.024", "0.028"})
          .terrain;
  const Terrain byCoordinates =
      convert(folder, "geo.tif", {"--size", "16", "--relief", "64", "--bounds", "10.008", "0.012", "10.024", "0.028"})
          .terrain;
  ASSERT_EQ(byDegrees.heights.size(), 256u);
  expectSameHeights(byDegrees, byCoordinates, 1e-9);
  // Relief from the lowest (row 5, column 9) to the highest (row 20, column 24).
  EXPECT_NEAR(byDegrees.heights[0], 0, 1e-4);
  EXPECT_NEAR(byDegrees.heights[15], 64 * 150.0 / 165, 1e-4);
  EXPECT_NEAR(byDegrees.heights[255], 64, 1e-4);
}

struct Wrap {
  const char* name;
  double west;                         // of the raster, 16 degrees wide
  std::vector<std::string> lonLat;     // --bounds-lonlat
  std::vector<std::string> inRaster;   // the same region by --bounds
};

class LongitudesCountedTheOtherWay : public ::testing::TestWithParam<Wrap> {};

// A raster stored in longitudes from 0 to 360, or bounds given so for one
// from -180 to 180: the region meant, a whole turn round.
TEST_P(LongitudesCountedTheOtherWay, MeetTheRegionMeant) {
  const Wrap wrap = GetParam();
  ScratchFolder folder;
  Raster raster = rasterOf(32, 16, plane);
  raster.transform = {{wrap.west, 0.5, 0, 52, 0, -0.5}};
  raster.epsg = 4326;
  tool_test::writeRaster(raster, "GTiff", folder / "world.tif");
  std::vector<std::string> lonLat{"--size", "16", "--quiet", "--bounds-lonlat"};
  lonLat.insert(lonLat.end(), wrap.lonLat.begin(), wrap.lonLat.end());
  std::vector<std::string> inRaster{"--size", "16", "--quiet", "--bounds"};
  inRaster.insert(inRaster.end(), wrap.inRaster.begin(), wrap.inRaster.end());
  const Terrain byDegrees = convert(folder, "world.tif", lonLat).terrain;
  const Terrain byCoordinates = convert(folder, "world.tif", inRaster).terrain;
  ASSERT_EQ(byDegrees.heights.size(), 256u);
  expectSameHeights(byDegrees, byCoordinates, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, LongitudesCountedTheOtherWay,
    ::testing::Values(Wrap{"RasterFrom0To360", 230, {"-125", "48.5", "-123", "49.5"}, {"235", "48.5", "237", "49.5"}},
                      Wrap{"BoundsFrom0To360", -130, {"235", "48.5", "237", "49.5"}, {"-125", "48.5", "-123", "49.5"}}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(ConvertRaster, BoundsReachingBeyondTheRasterTakeThePartInside) {
  ScratchFolder folder;
  tool_test::writeRaster(projected(16, 16, plane), "GTiff", folder / "dem.tif");
  const Terrain inside = convert(folder, "dem.tif", {"--size", "16", "--quiet"}).terrain;
  const Terrain beyond =
      convert(folder, "dem.tif", {"--size", "16", "--quiet", "--bounds", "499000", "5199000", "501000", "5201000"})
          .terrain;
  expectSameHeights(beyond, inside, 1e-9);
}

struct Proportion {
  const char* name;
  double (*heightAt)(int row, int column);  // metres, on 30 m pixels
  double relief;                            // metres
  double exaggeration;
  const char* err;
};

class DefaultHeights : public ::testing::TestWithParam<Proportion> {};

// By default heights are at true scale, exaggerated until the relief is a
// tenth of the grid's width (1.6 cells of 30 m on 16 points), by 1 to 10.
TEST_P(DefaultHeights, AreAtTrueScaleExaggeratedUntilTheReliefIsATenthOfTheWidth) {
  const Proportion proportion = GetParam();
  ScratchFolder folder;
  tool_test::writeRaster(projected(16, 16, proportion.heightAt), "GTiff", folder / "dem.tif");
  const Converted converted = convert(folder, "dem.tif", {"--size", "16"});
  ASSERT_EQ(converted.terrain.heights.size(), 256u);
  EXPECT_NEAR(converted.terrain.heights[255] - converted.terrain.heights[0],
              proportion.relief / 30 * proportion.exaggeration, 1e-4);
  EXPECT_EQ(converted.run.err, proportion.err);
}

INSTANTIATE_TEST_SUITE_P(
    Reliefs, DefaultHeights,
    ::testing::Values(
        Proportion{"FlatIsh", [](int r, int c) { return 1000.0 + r + c; }, 30, 1.6,
                   "haldrun-terrain: note: dem.tif has its heights at true scale x 1.6, so the relief is a tenth of "
                   "the width; --exaggeration K or --relief H to choose\n"},
        Proportion{"Steep", plane, 165, 1, ""},
        Proportion{"Tiny", [](int r, int c) { return 1000 + 0.1 * (r + c); }, 3, 10,
                   "haldrun-terrain: note: dem.tif has its heights at true scale x 10.0, the most that convert "
                   "exaggerates by itself, and its relief is still less than a tenth of the width; --exaggeration K "
                   "or --relief H to choose\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

// A tall raster's hole, further from the sides than the raster is wide, is
// filled like any other.
TEST(ConvertRaster, FillsAHoleInATallRaster) {
  ScratchFolder folder;
  Raster raster = projected(16, 64, [](int r, int c) { return r >= 30 && r < 34 ? -9999.0 : 100.0 + c; });
  raster.noData = -9999;
  tool_test::writeRaster(raster, "GTiff", folder / "tall.tif");
  const Converted converted = convert(folder, "tall.tif", {"--size", "16", "--relief", "64", "--fit", "stretch"});
  EXPECT_NE(converted.run.err.find("haldrun-terrain: note: tall.tif has no data in 6.3 % of its region: those cells "
                                    "are filled from their neighbours\n"),
            std::string::npos)
      << converted.run.err;
  const Terrain& terrain = converted.terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  // The hole's rows lie between the ramps around them; the rows away from it
  // keep theirs.
  for (int column = 0; column < 16; ++column) {
    EXPECT_NEAR(terrain.heights[column], column * 64 / 15.0, 1e-3);
    EXPECT_NEAR(terrain.heights[8 * 16 + column], column * 64 / 15.0, 1.5);
  }
}

struct Strip {
  const char* name;
  int width, height;  // 30 m pixels, stretched into cells 75 m across on average
  bool column;        // the data in the western column, else in the northern row
};

class DataInOneStrip : public ::testing::TestWithParam<Strip> {};

// Data in one edge of a raster four times as long as it is across: the cells
// furthest from it lie further than the raster is across, and are filled
// all the same, from the heights of that edge (100 to 115 m).
TEST_P(DataInOneStrip, FillsTheWholeRaster) {
  const Strip strip = GetParam();
  ScratchFolder folder;
  Raster raster = projected(strip.width, strip.height, [](int r, int c) { return 100.0 + r + c; });
  for (int r = 0; r < strip.height; ++r) {
    for (int c = 0; c < strip.width; ++c) {
      if ((strip.column ? c : r) != 0) raster.cells[static_cast<std::size_t>(r) * strip.width + c] = -9999;
    }
  }
  raster.noData = -9999;
  tool_test::writeRaster(raster, "GTiff", folder / "strip.tif");
  const Terrain terrain =
      convert(folder, "strip.tif", {"--size", "16", "--true-scale", "--fit", "stretch", "--quiet"}).terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  for (std::size_t k = 0; k < terrain.heights.size(); ++k) {
    ASSERT_GE(terrain.heights[k] * 75, 100 - 1e-6) << "height " << k + 1;
    ASSERT_LE(terrain.heights[k] * 75, 115 + 1e-6) << "height " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Strips, DataInOneStrip,
                         ::testing::Values(Strip{"WesternColumnOfAWideRaster", 64, 16, true},
                                           Strip{"NorthernRowOfATallRaster", 16, 64, false}),
                         [](const auto& parameter) { return std::string(parameter.param.name); });

struct Holes {
  const char* name;
  int height;             // of the raster, 64 pixels wide, stretched to the square
  int rows;               // its northern rows without data
  const char* firstNote;  // the first line on standard error
};

class FillNote : public ::testing::TestWithParam<Holes> {};

// The share of the region without data is said, first when it is most of it.
TEST_P(FillNote, SaysHowMuchWasFilled) {
  ScratchFolder folder;
  const int rows = GetParam().rows;
  Raster raster = projected(64, GetParam().height, [](int, int c) { return 100.0 + 5 * c; });
  std::fill(raster.cells.begin(), raster.cells.begin() + (rows == 0 ? 1 : rows * 64), -9999.0);
  raster.noData = -9999;
  tool_test::writeRaster(raster, "GTiff", folder / "holes.tif");
  const tool_test::ToolRun run = convert(folder, "holes.tif", {"--size", "16", "--fit", "stretch"}).run;
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), GetParam().firstNote) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Shares, FillNote,
    ::testing::Values(Holes{"OneCell", 64, 0,
                            "haldrun-terrain: note: holes.tif has no data in less than 0.1 % of its region: those "
                            "cells are filled from their neighbours\n"},
                      Holes{"HalfExactly", 64, 32,
                            "haldrun-terrain: note: holes.tif has no data in 50.0 % of its region: those cells are "
                            "filled from their neighbours\n"},
                      // Before the note on the stretch.
                      Holes{"MostOfIt", 32, 24,
                            "haldrun-terrain: note: holes.tif has no data in 75.0 % of its region, more than half: "
                            "those cells are filled from their neighbours, which draws streaks around the part with "
                            "data; --bounds-lonlat W S E N converts that part alone\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

struct Method {
  const char* name;
  const char* resampling;  // nullptr: the default
  int side;                // of the raster, 1 m pixels; the grid is 31 x 31
  double (*atColumn)(int column);  // the raster's height at the grid's column, from 0
};

// (x - 7.5)² at the centre of pixel x: a parabola, which cubic convolution
// follows exactly and straight lines between pixels do not.
double parabola(double x) { return (x - 7.5) * (x - 7.5); }
// Where the centre of grid column j falls among the pixels of a 16-pixel
// raster, counted from pixel centres.
double growingAt(int j) { return (j + 0.5) * 16 / 31 - 0.5; }

class Resampling : public ::testing::TestWithParam<Method> {};

TEST_P(Resampling, GivesEachMethodsHeights) {
  const Method method = GetParam();
  ScratchFolder folder;
  Raster raster = projected(method.side, method.side, [](int, int c) { return 1000 + parabola(c); }, 1);
  raster.type = GDT_Float32;
  tool_test::writeRaster(raster, "GTiff", folder / "dem.tif");
  std::vector<std::string> options{"--size", "31", "--true-scale"};
  if (method.resampling != nullptr) options.insert(options.end(), {"--resampling", method.resampling});
  const Terrain terrain = convert(folder, "dem.tif", options).terrain;
  ASSERT_EQ(terrain.heights.size(), 961u);
  const double cell = static_cast<double>(method.side) / 31;
  // Away from the edges, where each method reaches past the raster.
  for (int column = 3; column < 28; ++column) {
    EXPECT_NEAR(terrain.heights[15 * 31 + column] * cell, 1000 + method.atColumn(column), 1e-3) << "column " << column + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Resampling,
    ::testing::Values(
        Method{"Nearest", "nearest", 16, [](int j) { return parabola(std::floor(growingAt(j) + 0.5)); }},
        Method{"Bilinear", "bilinear", 16,
               [](int j) {
                 const double x = growingAt(j);
                 const double part = x - std::floor(x);
                 return (1 - part) * parabola(std::floor(x)) + part * parabola(std::floor(x) + 1);
               }},
        // Growing by default: straight lines between pixels, no stair steps.
        Method{"GrowingByDefault", nullptr, 16,
               [](int j) {
                 const double x = growingAt(j);
                 const double part = x - std::floor(x);
                 return (1 - part) * parabola(std::floor(x)) + part * parabola(std::floor(x) + 1);
               }},
        Method{"Cubic", "cubic", 16, [](int j) { return parabola(growingAt(j)); }},
        Method{"Average", "average", 62, [](int j) { return (parabola(2 * j) + parabola(2 * j + 1)) / 2; }},
        Method{"ShrinkingByDefault", nullptr, 62, [](int j) { return (parabola(2 * j) + parabola(2 * j + 1)) / 2; }}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(ConvertRaster, TrueScaleOfANonSquareGridTakesTheMeanOfItsCellsWidthAndHeight) {
  ScratchFolder folder;
  // 32 x 16 pixels of 30 m, stretched: cells 60 m wide and 30 m high.
  tool_test::writeRaster(projected(32, 16, [](int r, int) { return 900.0 - r; }), "GTiff", folder / "dem.tif");
  const Terrain terrain = convert(folder, "dem.tif", {"--size", "16", "--true-scale", "--fit", "stretch", "--quiet"}).terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  EXPECT_NEAR(terrain.heights[0], 900.0 / 45, 1e-5);
  EXPECT_NEAR(terrain.heights[255], 885.0 / 45, 1e-5);
}

TEST(ConvertRaster, TrueScaleAt46NorthUsesTheMetresPerDegreeThere) {
  ScratchFolder folder;
  Raster raster = rasterOf(16, 16, [](int r, int c) { return 100.0 * c - 10.0 * r; });
  raster.transform = {{10, 0.001, 0, 46.008, 0, -0.001}};
  raster.epsg = 4326;
  tool_test::writeRaster(raster, "GTiff", folder / "dem.tif");
  const Terrain terrain = convert(folder, "dem.tif", {"--size", "16", "--true-scale", "--fit", "stretch", "--quiet"}).terrain;
  ASSERT_EQ(terrain.heights.size(), 256u);
  const double cell = (LONGITUDE_DEGREE_46 + LATITUDE_DEGREE_46) / 2 * 0.001;
  for (int k : {15, 100, 240}) {
    EXPECT_NEAR(terrain.heights[k], (100.0 * (k % 16) - 10.0 * (k / 16)) / cell, 1e-5) << "height " << k + 1;
  }
}

TEST(ConvertRaster, AColourImageGivesItsBrightnessAndSaysSo) {
  ScratchFolder folder;
  Raster rgb = rasterOf(16, 16, [](int, int c) { return 10.0 * c; });  // red
  rgb.type = GDT_Byte;
  rgb.moreBands = {std::vector<double>(256, 0), std::vector<double>(256, 0)};  // green, blue
  for (int k = 0; k < 256; ++k) rgb.moreBands[0][k] = 10.0 * (k / 16);
  rgb.colours = {GCI_RedBand, GCI_GreenBand, GCI_BlueBand};
  tool_test::writeRaster(rgb, "PNG", folder / "colour.png");
  const Converted converted = convert(folder, "colour.png", {"--size", "16"});
  EXPECT_EQ(converted.run.err,
            "haldrun-terrain: note: colour.png is a colour image (red, green and blue): its heights are the brightness "
            "of its colours; --band B takes one band's numbers instead\n");
  ASSERT_EQ(converted.terrain.heights.size(), 256u);
  const double brightest = 0.299 * 150 + 0.587 * 150;
  for (int k : {1, 16, 17, 255}) {
    const double brightness = 0.299 * 10 * (k % 16) + 0.587 * 10 * (k / 16);
    EXPECT_NEAR(converted.terrain.heights[k], brightness / brightest * 64, 1e-4) << "height " << k + 1;
  }
  // A band given: its numbers, without a note.
  const Converted green = convert(folder, "colour.png", {"--size", "16", "--band", "2"});
  EXPECT_EQ(green.run.err, "");
  ASSERT_EQ(green.terrain.heights.size(), 256u);
  EXPECT_EQ(green.terrain.heights[1], 0);
  EXPECT_NEAR(green.terrain.heights[16], 64.0 / 15, 1e-4);

  Raster palette = rasterOf(16, 16, [](int, int c) { return c % 4; });
  palette.type = GDT_Byte;
  palette.palette = {{0, 0, 0}, {50, 50, 50}, {100, 100, 100}, {200, 200, 200}};
  tool_test::writeRaster(palette, "GTiff", folder / "palette.tif");
  const Converted indexed = convert(folder, "palette.tif", {"--size", "16"});
  EXPECT_NE(indexed.run.err.find("palette.tif is a colour image (a palette)"), std::string::npos) << indexed.run.err;
  ASSERT_EQ(indexed.terrain.heights.size(), 256u);
  const double greys[] = {0, 16, 32, 64};  // 0, 50, 100 and 200 in a relief of 64
  for (int column = 0; column < 4; ++column) EXPECT_NEAR(indexed.terrain.heights[column], greys[column], 1e-4);
}

// A full disk, where a small file system of its own can be mounted (a user
// and mount namespace): the system's reason, and nothing left there.
TEST(ConvertRaster, AFullDiskIsNamedWithTheSystemsReason) {
  ScratchFolder folder;
  tool_test::writeRaster(projected(16, 16, plane), "GTiff", folder / "dem.tif");
  std::filesystem::create_directory(folder / "small");
  if (tool_test::runProgram("/usr/bin/unshare", {"-rm", "true"}, folder.path()).status != 0) {
    GTEST_SKIP() << "no mount namespace of the tests' own here (unshare -rm), so no small file system to fill";
  }
  const std::string script = "mount -t tmpfs -o size=16k tmpfs small || exit 99; '" HALDRUN_TERRAIN_TOOL
                             "' convert dem.tif -o small/out.txt --size 256 --quiet; status=$?; ls -A small; exit $status";
  const tool_test::ToolRun run = tool_test::runProgram("/usr/bin/unshare", {"-rm", "sh", "-c", script}, folder.path());
  if (run.status == 99) GTEST_SKIP() << "no tmpfs can be mounted here: " << run.err;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: small/out.txt: cannot be written: No space left on device\n");
  EXPECT_EQ(run.out, "");  // nothing left in the full folder
}

}  // namespace
