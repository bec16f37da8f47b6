// Build S's shaded surface on the fake platform: the grid read as stored and
// framed to the sample's span, the hillshade's light from the northwest, the
// texture that carries the full grid's colours, the mesh decimated to what
// the window shows, immediate mode and coloured points where no list or
// texture is had, and heights that no arithmetic can turn into a colour.
#include "shaded_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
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
  std::vector<double> heights;  // row after row, as stored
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

// A size x size grid of heights(column, row).
template <typename Heights>
Grid square(std::int64_t size, Heights heights) {
  Grid grid{size, size, {}};
  grid.heights.reserve(static_cast<std::size_t>(size * size));
  for (std::int64_t r = 1; r <= size; ++r) {
    for (std::int64_t c = 1; c <= size; ++c) grid.heights.push_back(heights(c, r));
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
  terrainDrawer = drawerFor(TerrainLook::SHADED);
}

StoredGrid stored(const Grid& grid) { return {grid.heights.data(), grid.columns, grid.rows}; }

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
  prepareShadedSurface(sceneColours());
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

// The texels of the texture handed to gluBuild2DMipmaps, row after row.
std::vector<SurfaceColour> textureOf(const Grid& grid) {
  useGrid(grid);
  compiledSurface();
  const std::vector<unsigned char> bytes = fake::mipmapImageBytes();
  const auto width = static_cast<std::size_t>(std::min(grid.columns, LARGEST_IMAGE_SIDE));
  const std::size_t stride = (3 * width + 3) / 4 * 4;
  std::vector<SurfaceColour> texels;
  for (std::size_t row = 0; row * stride < bytes.size(); ++row) {
    for (std::size_t x = 0; x < width; ++x) {
      const unsigned char* t = &bytes[row * stride + 3 * x];
      texels.push_back({t[0], t[1], t[2]});
    }
  }
  return texels;
}

double luminance(const SurfaceColour& c) { return luminance(Colour{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0}); }

// The median brightness of the texture.
double brightnessOf(const Grid& grid) {
  std::vector<double> values;
  for (const SurfaceColour& texel : textureOf(grid)) values.push_back(luminance(texel));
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
  const double flat = AMBIENT_FLOOR + (1 - AMBIENT_FLOOR) * std::sin(std::numbers::pi / 4);
  const double full = std::sqrt(2.0) / 2;  // rises by 1 per unit along the light's bearing
  EXPECT_NEAR(brightnessOf(plane(0, 0)), 0.75 * flat, 0.01);
  EXPECT_NEAR(brightnessOf(plane(full, full)), 0.75, 0.01);
}

// Flat ground is the lowland's green at the flat brightness, to the byte:
// (0.62, 0.86, 0.49) x 0.7803 x 255.
TEST_F(ShadedSurfaceTest, FlatGroundIsLowlandGreenToTheByte) {
  for (const SurfaceColour& texel : textureOf(plane(0, 0))) {
    EXPECT_EQ(texel, (SurfaceColour{123, 171, 98}));
  }
}

// Slopes at the edges are one-sided: the edge points of a plane are lit as
// its inner points are.
TEST_F(ShadedSurfaceTest, EdgesOfAPlaneAreLitAsItsMiddle) {
  const Grid grid = plane(0.5, 0.5);
  const HeightRange range = heightRange(stored(grid));
  const auto brightness = [&](std::int64_t column, std::int64_t row) {
    return luminance(surfaceColourAt(stored(grid), range, column, row));
  };
  for (const auto& [column, row] : {std::pair{1, 5}, {9, 5}, {5, 9}}) {
    SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
    EXPECT_NEAR(brightness(column, row), brightness(5, 5), 0.01);
  }
}

// Changes that must leave the texture as it is: the same landscape raised
// by 100 (the colour follows the height within the terrain's range), and a
// height past the grid's last point, infinite, that the surface never draws.
TEST_F(ShadedSurfaceTest, TheColoursDoNotChangeWith) {
  const Grid hills = square(9, [](std::int64_t c, std::int64_t r) {
    return 10 * std::sin(0.7 * static_cast<double>(c)) + 6 * std::cos(0.5 * static_cast<double>(r));
  });
  Grid raised = hills;
  for (double& height : raised.heights) height += 100;
  Grid longer = hills;
  longer.heights.push_back(std::numeric_limits<double>::infinity());
  const std::vector<SurfaceColour> expected = textureOf(hills);
  ASSERT_EQ(expected.size(), 81u);
  EXPECT_EQ(textureOf(raised), expected) << "raised by 100";
  EXPECT_EQ(textureOf(longer), expected) << "an infinite height after the grid";
}

// An infinite height in the grid is left out of the range: the points that
// do not touch it keep the colours they have when it is the middle height.
TEST_F(ShadedSurfaceTest, AnInfiniteHeightLeavesTheRangeOfTheRest) {
  Grid grid = square(5, [](std::int64_t c, std::int64_t r) { return static_cast<double>(c * r); });
  const std::vector<SurfaceColour> finite = textureOf(grid);
  grid.heights[0] = std::numeric_limits<double>::infinity();  // (1, 1), once 1, the lowest
  grid.heights[1] = 1;                                         // (2, 1): the lowest stays 1
  const std::vector<SurfaceColour> infinite = textureOf(grid);
  Grid same = square(5, [](std::int64_t c, std::int64_t r) { return static_cast<double>(c * r); });
  same.heights[1] = 1;
  const std::vector<SurfaceColour> reference = textureOf(same);
  for (std::size_t n : {12u, 18u, 24u, 4u, 20u}) {  // points two or more away from (1, 1)
    EXPECT_EQ(infinite[n], reference[n]) << "texel " << n;
  }
  EXPECT_EQ(finite.size(), 25u);
}

// One strip per pair of rows, two points per column, each point's texture
// coordinate before its vertex, inside the surface's own state; the grid as
// stored (row 1 is heights 1 to 3: no seam), centred and scaled to span 255.
TEST_F(ShadedSurfaceTest, StripsOfTheGridAsStoredFramedToTheSamplesSpan) {
  const Grid grid{3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  useGrid(grid);
  const std::vector<std::string> calls = compiledSurface();
  ASSERT_EQ(calls.size(), 5u + 2 * (2 + 3 * 2 * 2) + 3u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5),
            (std::vector<std::string>{"glDisable(2896)", "glDisable(3042)", "glPolygonMode(1032, 6914)",
                                      "glBindTexture(3553, 1)", "glColor3f(1, 1, 1)"}));
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"glBindTexture(3553, 0)", "glEnable(2896)", "glEnable(3042)"}));
  std::vector<std::string> vertices;
  for (const std::string& line : calls) {
    if (line.rfind("glVertex3f(", 0) == 0) vertices.push_back(line);
  }
  EXPECT_EQ(calls[5], "glBegin(5)");
  EXPECT_EQ(calls[6], "glTexCoord2f(" + f(0.5 / 3) + ", " + f(0.5 / 3) + ")");
  const double s = 127.5;
  const std::vector<std::string> expected = {
      vertex(-s, 1 * s, -s), vertex(-s, 4 * s, 0), vertex(0, 2 * s, -s), vertex(0, 5 * s, 0),
      vertex(s, 3 * s, -s),  vertex(s, 6 * s, 0),  vertex(-s, 4 * s, 0), vertex(-s, 7 * s, s),
      vertex(0, 5 * s, 0),   vertex(0, 8 * s, s),  vertex(s, 6 * s, 0),  vertex(s, 9 * s, s),
  };
  EXPECT_EQ(vertices, expected);
}

// The far corner of grids of several shapes: the longer side spans 255
// units around the origin, heights scaled alike; the sample's moves by half
// a unit against the plain builds' placement.
TEST_F(ShadedSurfaceTest, TheFarCornerLandsWhereTheFramingPutsIt) {
  struct Case {
    std::int64_t columns, rows;
    double x, z, scale;
  };
  const Case cases[] = {{256, 256, 127.5, 127.5, 1},
                        {5, 3, 127.5, 63.75, 63.75},
                        {3, 5, 63.75, 127.5, 63.75},
                        {2, 2, 127.5, 127.5, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Grid grid{c.columns, c.rows, std::vector<double>(static_cast<std::size_t>(c.columns * c.rows), 0)};
    grid.heights.back() = 2;  // the southeast corner, stored last
    useGrid(grid);
    const std::vector<std::string> calls = compiledSurface();
    std::vector<std::string> vertices;
    for (const std::string& line : calls) {
      if (line.rfind("glVertex3f(", 0) == 0) vertices.push_back(line);
    }
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(vertices.back(), vertex(c.x, 2 * c.scale, c.z));
    EXPECT_EQ(vertices.front(), vertex(-c.x, 0, -c.z));
  }
}

// The texture's calls: one name, linear mipmapped filtering, clamped at the
// edges, the image at the grid's resolution, unbound after.
TEST_F(ShadedSurfaceTest, TheTextureIsMadeOnceWithItsMipmaps) {
  const Grid grid = plane(0.2, 0.1);
  useGrid(grid);
  prepareShadedSurface(sceneColours());
  setUpShadedSurface();
  setUpShadedSurface();  // shown again
  EXPECT_EQ(fake::journalOf("glGenTextures("), std::vector<std::string>{"glGenTextures(1)"});
  EXPECT_EQ(fake::journalOf("glTexParameteri("),
            (std::vector<std::string>{"glTexParameteri(3553, 10241, 9987)", "glTexParameteri(3553, 10240, 9729)",
                                      "glTexParameteri(3553, 10242, 33071)", "glTexParameteri(3553, 10243, 33071)"}));
  EXPECT_EQ(fake::journalOf("gluBuild2DMipmaps("),
            std::vector<std::string>{"gluBuild2DMipmaps(3553, 3, 9, 9, 6407, 5121)"});
  EXPECT_EQ(fake::mipmapImageBytes().size(), 9u * 28u) << "rows of 27 bytes padded to 28";
}

// A grid wider than the largest image: each texel is the mean colour of
// the points it covers.
TEST_F(ShadedSurfaceTest, AGridWiderThanTheImageIsAveragedIntoIt) {
  Grid grid{2 * LARGEST_IMAGE_SIDE + 1, 2, {}};
  for (std::int64_t n = 0; n < 2 * grid.columns; ++n) {
    grid.heights.push_back(std::sin(static_cast<double>(n) * 0.37) * 3);
  }
  const std::vector<SurfaceColour> texels = textureOf(grid);
  ASSERT_EQ(texels.size(), static_cast<std::size_t>(2 * LARGEST_IMAGE_SIDE));
  const HeightRange range = heightRange(stored(grid));
  EXPECT_EQ(texels[0], blockColour(stored(grid), range, Block{1, 2, 1, 1}));
  EXPECT_EQ(texels[LARGEST_IMAGE_SIDE - 1], blockColour(stored(grid), range, Block{8191, 8193, 1, 1}));
}

// Without a list, every frame sends the calls that the list would hold;
// without a texture as well, the points carry their own colours.
TEST_F(ShadedSurfaceTest, WithoutAListOrATexture) {
  struct Case {
    std::uint32_t genTextures, genLists;
    bool textured;
  };
  const Grid grid = plane(0.3, -0.2);
  for (const Case& c : {Case{1, 0, true}, Case{0, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.genTextures) + ", " + std::to_string(c.genLists));
    useGrid(grid);
    fake::results().genTextures = c.genTextures;
    fake::results().genLists = 1;
    const std::vector<std::string> listed = compiledSurface();
    useGrid(grid);
    fake::results().genLists = c.genLists;
    fake::clearJournal();
    prepareShadedSurface(sceneColours());
    setUpShadedSurface();
    EXPECT_EQ(fake::journalOf("gluBuild2DMipmaps(").size(), c.textured ? 1u : 0u);
    // No list of name 0 is begun when none can be had.
    EXPECT_EQ(fake::journalOf("glNewList(").size(), c.genLists == 0 ? 0u : 1u);
    EXPECT_EQ(fake::journalOf("glEndList(").size(), c.genLists == 0 ? 0u : 1u);
    fake::clearJournal();
    drawShadedSurface();
    if (c.genLists == 0) {
      EXPECT_EQ(fake::journal(), listed);
      EXPECT_TRUE(fake::journalOf("glNewList(").empty());
    } else {
      EXPECT_EQ(fake::journal(), std::vector<std::string>{"glCallList(1)"});
    }
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "glDisable(3553)"), c.textured ? 0 : 1);
    const std::vector<Colour> colours = coloursOf(listed);
    ASSERT_EQ(colours.size(), c.textured ? 1u : 2u * 9 * 8);
    if (!c.textured) {
      // A mesh at the grid's resolution: each point its own colour.
      const SurfaceColour own = surfaceColourAt(stored(grid), heightRange(stored(grid)), 1, 2);
      EXPECT_FLOAT_EQ(static_cast<float>(colours[1].green), static_cast<float>(own[1] / 255.0));
    }
  }
}

// The mesh has at most MESH_CELLS cells a side at any size: what the window
// can show.
TEST_F(ShadedSurfaceTest, TheMeshStaysWithinWhatTheWindowShows) {
  struct Case {
    std::int64_t size, step;
  };
  for (const Case& c : {Case{2, 1}, {256, 1}, {257, 2}, {1021, 4}, {2049, 9}, {4096, 17}, {11316, 45}}) {
    SCOPED_TRACE(c.size);
    const StoredGrid grid{nullptr, c.size, c.size};
    const std::int64_t step = meshStep(grid);
    EXPECT_EQ(step, c.step);
    const std::int64_t points = (c.size - 2) / step + 2;
    EXPECT_LE(points, MESH_CELLS + 1);
    EXPECT_EQ(meshPosition(points - 1, step, c.size), c.size) << "the last point is the grid's";
  }
}

// Decimation averages: a checkerboard of 0 and 2 becomes about 1 (every
// step-th point alone would be all 0 or all 2), and a hill's top stays
// within what a pixel shows (some 300 pixels across the 255 units).
TEST_F(ShadedSurfaceTest, TheMeshAveragesAndKeepsAPeak) {
  constexpr double PIXEL = 255.0 / 300;
  for (std::int64_t size : {1021, 2049}) {
    SCOPED_TRACE(size);
    const Grid board = square(size, [](std::int64_t c, std::int64_t r) { return (c + r) % 2 == 0 ? 0.0 : 2.0; });
    const SurfaceMesh flat = makeMesh(stored(board));
    for (double height : flat.heights) ASSERT_NEAR(height, 1, 0.12);
    const double middle = static_cast<double>(size + 1) / 2;
    const double top = static_cast<double>(size) / 4;  // a hill as high as a quarter of the width
    const Grid hill = square(size, [=](std::int64_t c, std::int64_t r) {
      const double dx = static_cast<double>(c) - middle;
      const double dz = static_cast<double>(r) - middle;
      return top * std::exp(-(dx * dx + dz * dz) / (2 * std::pow(static_cast<double>(size) / 40, 2)));
    });
    const SurfaceMesh mesh = makeMesh(stored(hill));
    const double scale = frameOf(stored(hill)).scale;
    const double drawnTop = *std::max_element(mesh.heights.begin(), mesh.heights.end()) * scale;
    EXPECT_NEAR(drawnTop, top * scale, PIXEL);
  }
}

// A height that is no finite number is coloured as the lowland, lit by its
// neighbours' slopes: among flat ground, the flat lowland green to the byte,
// though the range of the rest runs from 0 to 10.
TEST_F(ShadedSurfaceTest, AHeightBeyondTheRangeIsColouredAsTheLowland) {
  for (const double unbounded : {-std::numeric_limits<double>::infinity(), std::nan("")}) {
    SCOPED_TRACE(unbounded);
    const Grid grid{3, 3, {0, 0, 0, 0, unbounded, 0, 0, 0, 10}};
    const std::vector<SurfaceColour> texels = textureOf(grid);
    ASSERT_EQ(texels.size(), 9u);
    EXPECT_EQ(texels[4], (SurfaceColour{123, 171, 98}));
  }
}

// A block's colour is its points' mean, each channel rounded to the nearer
// byte: of two points whose channels add up to an odd number, half a byte
// up.
TEST_F(ShadedSurfaceTest, TheMeanColourOfTwoPointsRoundsHalfUp) {
  const Grid grid = square(4, [](std::int64_t c, std::int64_t r) { return static_cast<double>(c * c + 2 * r); });
  const HeightRange range = heightRange(stored(grid));
  bool halves = false;
  for (std::int64_t column = 1; column < grid.columns; ++column) {
    const SurfaceColour west = surfaceColourAt(stored(grid), range, column, 2);
    const SurfaceColour east = surfaceColourAt(stored(grid), range, column + 1, 2);
    const SurfaceColour mean = blockColour(stored(grid), range, Block{column, column + 1, 2, 2});
    for (std::size_t k = 0; k < 3; ++k) {
      const int sum = west[k] + east[k];
      halves = halves || sum % 2 == 1;
      EXPECT_EQ(mean[k], (sum + 1) / 2) << "column " << column << ", channel " << k;
    }
  }
  EXPECT_TRUE(halves) << "no pair of colours whose mean is a half";
}

// A mesh point whose block holds no finite height keeps its own, infinite
// one; the finite points around it keep theirs.
TEST_F(ShadedSurfaceTest, AMeshPointOfAnInfiniteHeightKeepsIt) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  const Grid grid{3, 2, {1, INF, 3, 4, 5, -INF}};
  const SurfaceMesh mesh = makeMesh(stored(grid));
  ASSERT_EQ(mesh.step, 1);
  EXPECT_EQ(mesh.heights, (std::vector<double>{1, INF, 3, 4, 5, -INF}));
}

// Infinities, NaNs and the largest doubles give colours in range and
// vertices, never undefined conversions (the sanitizers watch).
TEST_F(ShadedSurfaceTest, HeightsBeyondArithmeticStillGiveColours) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  constexpr double BIG = std::numeric_limits<double>::max();
  const Grid grid{3, 3, {INF, -INF, std::nan(""), BIG, -BIG, 0, 1e300, -1e-300, 5}};
  fake::results().genTextures = 0;
  useGrid(grid);
  const std::vector<Colour> colours = coloursOf(compiledSurface());
  ASSERT_EQ(colours.size(), 12u);
  for (const Colour& colour : colours) {
    for (double channel : {colour.red, colour.green, colour.blue}) {
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 1);
    }
  }
  EXPECT_EQ(textureOf(grid).size(), 0u) << "no texture to be had";
}

}  // namespace
