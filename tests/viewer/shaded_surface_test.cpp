// Build S's shaded surface on the fake platform: the hillshade's light from
// the northwest, the strips and colours that go into its list, immediate mode
// where no list is had or one would cost too much, and heights that no
// arithmetic can turn into a colour.
#include "shaded_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

using ShadedSurfaceTest = ViewerTest;

struct Grid {
  std::int64_t columns, rows;
  std::vector<double> heights;  // row after row
};

// Heights of a plane rising eastwards by `east` and southwards by `south`
// per grid unit.
Grid plane(double east, double south) {
  Grid grid{9, 9, {}};
  for (std::int64_t r = 1; r <= grid.rows; ++r) {
    for (std::int64_t c = 1; c <= grid.columns; ++c) {
      grid.heights.push_back(east * static_cast<double>(c) + south * static_cast<double>(r));
    }
  }
  return grid;
}

void useGrid(const Grid& grid) {
  scene = SceneState(1);
  scene.columnCount = grid.columns;
  scene.rowCount = grid.rows;
  scene.heights = grid.heights.data();
  scene.heightCount = grid.heights.size();
  shadedSurface = ShadedSurface{};
}

struct Colour {
  double red, green, blue;
};

// The glColor3f calls of a journal, in order.
std::vector<Colour> coloursOf(const std::vector<std::string>& lines) {
  std::vector<Colour> colours;
  for (const std::string& line : lines) {
    if (line.rfind("glColor3f(", 0) != 0) continue;
    std::istringstream in(line.substr(10));
    Colour colour{};
    char comma = 0;
    in >> colour.red >> comma >> colour.green >> comma >> colour.blue;
    colours.push_back(colour);
  }
  return colours;
}

double luminance(const Colour& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

// The surface's calls between glNewList and glEndList.
std::vector<std::string> compiledSurface() {
  fake::clearJournal();
  prepareShadedSurface();
  setUpShadedSurface();
  const std::vector<std::string>& journal = fake::journal();
  std::vector<std::string> inside;
  bool in = false;
  for (const std::string& line : journal) {
    if (line.rfind("glEndList(", 0) == 0) in = false;
    if (in) inside.push_back(line);
    if (line.rfind("glNewList(", 0) == 0) in = true;
  }
  return inside;
}

// The median brightness of the surface's points: the first row, which reads
// its heights one element further on, wraps into the second at its end and
// makes a few points unlike the plane.
double brightnessOf(const Grid& grid) {
  useGrid(grid);
  std::vector<double> values;
  for (const Colour& colour : coloursOf(compiledSurface())) values.push_back(luminance(colour));
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// North is the first row (-z), west the first column (-x): a slope that
// rises to the southeast faces the light, one that rises to the northwest
// turns away from it, and one facing northeast is lit less than flat ground.
TEST_F(ShadedSurfaceTest, TheLightComesFromTheNorthwest) {
  const double facingNorthwest = brightnessOf(plane(0.5, 0.5));
  const double flat = brightnessOf(plane(0, 0));
  const double facingSoutheast = brightnessOf(plane(-0.5, -0.5));
  const double facingNortheast = brightnessOf(plane(-0.5, 0.5));
  EXPECT_GT(facingNorthwest, flat + 0.1);
  EXPECT_GT(flat, facingSoutheast + 0.1);
  EXPECT_GT(flat, facingNortheast + 0.05);
  // Steeply away from the light, the slope keeps the ambient floor: dark
  // but readable.
  EXPECT_NEAR(brightnessOf(plane(-1, -1)), 0.75 * AMBIENT_FLOOR, 0.01);
}

// A slope of 45 degrees facing the light square on shows at full
// brightness; flat ground at the sine of the light's altitude.
TEST_F(ShadedSurfaceTest, BrightnessIsTheLambertTermAboveTheFloor) {
  const double flat = AMBIENT_FLOOR + (1 - AMBIENT_FLOOR) * std::sin(3.14159265358979 / 4);
  const double full = std::sqrt(2.0) / 2;  // rises by 1 per unit along the light's bearing
  EXPECT_NEAR(brightnessOf(plane(0, 0)), 0.75 * flat, 0.01);
  EXPECT_NEAR(brightnessOf(plane(full, full)), 0.75, 0.01);
}

// Slopes at the edges are one-sided: the edge points of a plane are lit as
// its inner points are.
TEST_F(ShadedSurfaceTest, EdgesOfAPlaneAreLitAsItsMiddle) {
  const Grid grid = plane(0.5, 0.5);
  useGrid(grid);
  const auto brightness = [](std::int64_t column, std::int64_t row) {
    const SurfaceColour c = surfaceColourAt(column, row);
    return luminance({c[0] / 255.0, c[1] / 255.0, c[2] / 255.0});
  };
  for (const auto& [column, row] : {std::pair{1, 5}, {9, 5}, {5, 9}}) {
    SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
    EXPECT_NEAR(brightness(column, row), brightness(5, 5), 0.01);
  }
}

// One strip per pair of rows, two points per column, each point's colour
// before its vertex, inside the surface's own state; heights taken as the
// other builds take them (the first row one element further on).
TEST_F(ShadedSurfaceTest, StripsOfTwoRowsInTheSurfacesOwnState) {
  const Grid grid{3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  useGrid(grid);
  const std::vector<std::string> calls = compiledSurface();
  ASSERT_EQ(calls.size(), 4u + 2 * (2 + 3 * 2 * 2) + 3u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"glDisable(2896)", "glDisable(3042)", "glDisable(3553)",
                                      "glPolygonMode(1032, 6914)"}));
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"glEnable(2896)", "glEnable(3042)", "glEnable(3553)"}));
  std::vector<std::string> vertices;
  for (const std::string& line : calls) {
    if (line.rfind("glVertex3f(", 0) == 0) vertices.push_back(line);
  }
  EXPECT_EQ(calls[4], "glBegin(5)");
  EXPECT_EQ(calls[5].rfind("glColor3f(", 0), 0u);
  const std::vector<std::string> expected = {
      vertex(-127, 2, -127), vertex(-127, 4, -126), vertex(-126, 3, -127), vertex(-126, 5, -126),
      vertex(-125, 4, -127), vertex(-125, 6, -126), vertex(-127, 4, -126), vertex(-127, 7, -125),
      vertex(-126, 5, -126), vertex(-126, 8, -125), vertex(-125, 6, -126), vertex(-125, 9, -125),
  };
  EXPECT_EQ(vertices, expected);
  // Colour by height: the highest point's colour differs from the lowest's.
  const std::vector<Colour> colours = coloursOf(calls);
  EXPECT_NE(colours.front().red, colours.back().red);
}

// Without a list (none to be had, or one that would cost more than the
// build allows) every frame sends the calls that the list would hold.
TEST_F(ShadedSurfaceTest, ImmediateModeSendsWhatTheListWouldHold) {
  const Grid grid = plane(0.3, -0.2);
  useGrid(grid);
  const std::vector<std::string> listed = compiledSurface();
  useGrid(grid);
  fake::results().genLists = 0;
  prepareShadedSurface();
  setUpShadedSurface();
  fake::clearJournal();
  drawShadedSurface();
  drawShadedSurface();
  std::vector<std::string> twice = listed;
  twice.insert(twice.end(), listed.begin(), listed.end());
  EXPECT_EQ(fake::journal(), twice);
  EXPECT_TRUE(fake::journalOf("glNewList(").empty());
}

// A grid whose list would cost more than the build allows for its heights
// goes without one: its colours are worked out once after loading where
// there are not many more points than heights, and as they are sent where
// rows overlap in the heights list (far more columns than rows). Either
// way every point shows its own colour.
TEST_F(ShadedSurfaceTest, AGridTooLargeForAListIsDrawnInImmediateMode) {
  struct Case {
    std::int64_t columns, rows;
    int heights;  // exactly as many as the grid reads
    bool stored;
  };
  const Case cases[] = {{10, 3, 16, true}, {200, 3, 206, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Grid grid{c.columns, c.rows, {}};
    for (int n = 0; n < c.heights; ++n) grid.heights.push_back(std::sin(n * 0.7) * 20);
    useGrid(grid);
    prepareShadedSurface();
    EXPECT_EQ(!shadedSurface.colours.empty(), c.stored);
    fake::clearJournal();
    setUpShadedSurface();
    EXPECT_TRUE(fake::journalOf("glGenLists(").empty());
    fake::clearJournal();
    drawShadedSurface();
    const std::vector<Colour> sent = coloursOf(fake::journal());
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(2 * c.columns * (c.rows - 1)));
    std::size_t n = 0;
    for (std::int64_t row = 1; row < c.rows; ++row) {
      for (std::int64_t column = 1; column <= c.columns; ++column) {
        for (std::int64_t r : {row, row + 1}) {
          const SurfaceColour own = surfaceColourAt(column, r);
          EXPECT_FLOAT_EQ(static_cast<float>(sent[n].green), static_cast<float>(own[1] / 255.0));
          ++n;
        }
      }
    }
  }
}

// Infinities, NaNs and the largest doubles give colours in range, never
// undefined conversions (the sanitizers watch).
TEST_F(ShadedSurfaceTest, HeightsBeyondArithmeticStillGiveColours) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  constexpr double BIG = std::numeric_limits<double>::max();
  const Grid grid{3, 3, {INF, -INF, std::nan(""), BIG, -BIG, 0, 1e300, -1e-300, 5}};
  useGrid(grid);
  const std::vector<Colour> colours = coloursOf(compiledSurface());
  ASSERT_EQ(colours.size(), 12u);
  for (const Colour& colour : colours) {
    for (double channel : {colour.red, colour.green, colour.blue}) {
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 1);
    }
  }
}

}  // namespace
