// The frame routine and the display hook on the fake platform: the journal
// of whole frames against the calls worked out here from the drawing rules,
// the heights taken per row, the sweep of the viewpoint, and grids too small
// to hold a quadrilateral.
#include "frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plain_grid.h"
#include "render_state.h"
#include "shaded_surface.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

struct Terrain {
  std::int64_t columns;
  std::int64_t rows;
  std::vector<double> heights;
};

// Position of height(c, r) in the list, counted from 1: rowOffset(r) + c,
// where the first row's offset is 1 and every other row's (r - 1) x rows.
std::int64_t heightPosition(std::int64_t rows, std::int64_t c, std::int64_t r) {
  return (r == 1 ? 1 : (r - 1) * rows) + c;
}

// The last of 1, 1 + step, ... that is at most count - 1; 0 for none.
std::int64_t lastStart(std::int64_t count, std::int64_t step) {
  if (count - 1 < 1) return 0;
  return 1 + (count - 2) / step * step;
}

// A terrain whose heights list is exactly as long as the largest position
// the step reads, each height distinct, so that a wrong or stray index shows
// (and a read past the end trips the sanitizers).
Terrain makeTerrain(std::int64_t columns, std::int64_t rows, std::int64_t step) {
  const std::int64_t lastRow = lastStart(rows, step);
  const std::int64_t lastColumn = lastStart(columns, step);
  std::int64_t size = 0;
  if (lastRow > 0 && lastColumn > 0) size = heightPosition(rows, lastColumn + step, lastRow + step);
  Terrain terrain{columns, rows, {}};
  for (std::int64_t n = 0; n < size; ++n) terrain.heights.push_back(10.0 + 0.5 * static_cast<double>(n));
  return terrain;
}

void useTerrain(const Terrain& terrain, int step) {
  scene.columnCount = terrain.columns;
  scene.rowCount = terrain.rows;
  scene.heights = terrain.heights.empty() ? nullptr : terrain.heights.data();
  scene.heightCount = terrain.heights.size();
  scene.gridStep = step;
}

std::string point(const Terrain& terrain, std::int64_t c, std::int64_t r) {
  const auto position = static_cast<std::size_t>(heightPosition(terrain.rows, c, r));
  const double height = terrain.heights.at(position - 1);
  return vertex(static_cast<double>(c) - 128, height, static_cast<double>(r) - 128);
}

// One frame as the drawing rules give it, viewed from (eyeX, 256, 256).
std::vector<std::string> expectedFrame(const Terrain& terrain, std::int64_t step, double eyeX) {
  std::vector<std::string> lines = {
      "glClear(16640)",
      "glPushMatrix()",
      "glLoadIdentity()",
      "glMaterialfv(1032, 4608, {" + f(1) + ", " + f(1) + ", " + f(1) + ", " + f(0) + "})",
      "glMaterialfv(1032, 4610, {" + f(0.1) + ", " + f(0.1) + ", " + f(1) + ", " + f(0) + "})",
      "glColor3f(1, 1, 1)",
      "gluLookAt(" + d(eyeX) + ", 256, 256, 0, 0, 0, 0, 1, 0)",
      "glPolygonMode(1028, 6914)",
      "glBegin(7)",
  };
  for (std::int64_t j = 1; j <= terrain.rows - 1; j += step) {
    for (std::int64_t i = 1; i <= terrain.columns - 1; i += step) {
      lines.push_back("glColor3f(1, 1, 1)");
      lines.push_back(point(terrain, i + step, j));
      lines.push_back(point(terrain, i, j));
      lines.push_back(point(terrain, i, j + step));
      lines.push_back(point(terrain, i + step, j + step));
    }
  }
  append(lines, {"glEnd()", "glBegin(1)", "glColor3f(0, 1, 0)", vertex(-128, 0, 0),
                 vertex(128, 0, 0), vertex(0, -128, 0), vertex(0, 128, 0), vertex(0, 0, -128),
                 vertex(0, 0, 128), "glEnd()", "glPolygonMode(1032, 6913)", "glBegin(7)"});
  struct Corner {
    double s, t, x, y, z;
  };
  struct Face {
    double nx, ny, nz;
    std::array<Corner, 4> corners;
  };
  constexpr double C = 512;
  const std::array<Face, 6> cube{{
      {0, 0, 1, {{{1, 0, C, C, C}, {0, 0, -C, C, C}, {0, 1, -C, -C, C}, {1, 1, C, -C, C}}}},
      {0, 0, -1, {{{1, 1, -C, -C, -C}, {1, 0, -C, C, -C}, {0, 0, C, C, -C}, {0, 1, C, -C, -C}}}},
      {0, 1, 0, {{{1, 1, C, C, C}, {1, 0, C, C, -C}, {0, 0, -C, C, -C}, {0, 1, -C, C, C}}}},
      {0, -1, 0, {{{1, 0, -C, -C, -C}, {0, 0, C, -C, -C}, {0, 1, C, -C, C}, {1, 1, -C, -C, C}}}},
      {1, 0, 0, {{{0, 0, C, C, C}, {0, 1, C, -C, C}, {1, 1, C, -C, -C}, {1, 0, C, C, -C}}}},
      {-1, 0, 0, {{{0, 1, -C, -C, -C}, {1, 1, -C, -C, C}, {1, 0, -C, C, C}, {0, 0, -C, C, -C}}}},
  }};
  for (const Face& face : cube) {
    lines.push_back("glNormal3f(" + f(face.nx) + ", " + f(face.ny) + ", " + f(face.nz) + ")");
    for (const Corner& corner : face.corners) {
      lines.push_back("glTexCoord2f(" + f(corner.s) + ", " + f(corner.t) + ")");
      lines.push_back(vertex(corner.x, corner.y, corner.z));
    }
  }
  append(lines, {"glEnd()", "glPopMatrix()"});
  return lines;
}

using FrameRenderer = ViewerTest;

TEST_F(FrameRenderer, TwoFramesFollowTheDrawingRules) {
  struct Case {
    int step;
    std::int64_t columns, rows;
  };
  // Square 7 x 7 for every build, and grids wider than tall and taller than
  // wide, where the row stride (rowCount) and the column range differ.
  const Case cases[] = {{1, 7, 7}, {3, 7, 7}, {5, 7, 7}, {3, 8, 5}, {1, 4, 6}, {5, 12, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + ", " + std::to_string(c.columns) + " x " +
                 std::to_string(c.rows));
    scene = SceneState(c.step);
    const Terrain terrain = makeTerrain(c.columns, c.rows, c.step);
    useTerrain(terrain, c.step);
    fake::clearJournal();
    drawFrame();
    drawFrame();
    std::vector<std::string> expected = expectedFrame(terrain, c.step, 256);
    append(expected, expectedFrame(terrain, c.step, 261));
    expectJournal(expected);
  }
}

TEST_F(FrameRenderer, DisplayDrawsAFrameThenPresentsIt) {
  const Terrain terrain = makeTerrain(4, 4, 3);
  useTerrain(terrain, 3);
  display();
  std::vector<std::string> expected = expectedFrame(terrain, 3, 256);
  expected.push_back("SwapBuffers(" + std::to_string(fake::DEVICE_CONTEXT) + ")");
  expectJournal(expected);
}

// The first row's heights start at element 2 (rowOffset 1), every later
// row's at (r - 1) x rowCount + 1: on a 3 x 3 grid whose height n is n, the
// y of each corner is the element number read.
TEST_F(FrameRenderer, HeightsOfTheFirstRowAndOfALaterRow) {
  const std::vector<double> heights = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  scene.columnCount = 3;
  scene.rowCount = 3;
  scene.heights = heights.data();
  scene.heightCount = heights.size();
  scene.gridStep = 1;
  drawFrame();
  const std::vector<std::string> vertices = fake::journalOf("glVertex3f(");
  // Quadrilaterals (1, 1), (2, 1), (1, 2), (2, 2), corners (i+1, j), (i, j),
  // (i, j+1), (i+1, j+1); then the cross and the cube.
  const std::vector<std::string> terrain(vertices.begin(), vertices.begin() + 16);
  const std::vector<std::string> expected = {
      vertex(-126, 3, -127), vertex(-127, 2, -127), vertex(-127, 4, -126), vertex(-126, 5, -126),
      vertex(-125, 4, -127), vertex(-126, 3, -127), vertex(-126, 5, -126), vertex(-125, 6, -126),
      vertex(-126, 5, -126), vertex(-127, 4, -126), vertex(-127, 7, -125), vertex(-126, 8, -125),
      vertex(-125, 6, -126), vertex(-126, 5, -126), vertex(-126, 8, -125), vertex(-125, 9, -125),
  };
  EXPECT_EQ(terrain, expected);
  EXPECT_EQ(vertices.size(), 16u + 6u + 24u);
}

TEST_F(FrameRenderer, TooFewColumnsOrRowsDrawOnlyTheCrossAndTheCube) {
  struct Case {
    std::int64_t columns, rows;
  };
  // The largest counts the start-up accepts: a frame must still end at once.
  constexpr auto HUGE_COUNT = static_cast<std::int64_t>(LARGEST_COUNT);
  const Case cases[] = {{1, 7}, {7, 1}, {0, 0}, {1, 1}, {0, 7}, {7, 0}, {1, HUGE_COUNT},
                        {HUGE_COUNT, 1}, {0, HUGE_COUNT}, {HUGE_COUNT, 0}};
  const Terrain none{0, 0, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    scene = SceneState(1);
    scene.columnCount = c.columns;
    scene.rowCount = c.rows;
    fake::clearJournal();
    drawFrame();
    expectJournal(expectedFrame(none, 1, 256));
  }
}

// Without two columns no row holds a quadrilateral, and the rows are not
// walked at all: a frame of 2^53 rows ends at once, not after walking them.
TEST(PlainGrid, WalksNoRowOfAGridWithoutTwoColumns) {
  struct Case {
    std::int64_t columns, rows, lastRow;
  };
  constexpr auto HUGE_COUNT = static_cast<std::int64_t>(LARGEST_COUNT);
  const Case cases[] = {{1, HUGE_COUNT, 0}, {0, HUGE_COUNT, 0}, {1, 7, 0}, {2, 2, 1},
                        {3, 3, 2},          {2, HUGE_COUNT, HUGE_COUNT - 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(lastQuadrilateralRow(c.columns, c.rows), c.lastRow) << c.columns << " x " << c.rows;
  }
}

// The view of each frame is set before the sweep moves eye x by 5.
TEST_F(FrameRenderer, SweepOfTheViewpoint) {
  constexpr auto POSITIVE = SweepDirection::POSITIVE;
  constexpr auto NEGATIVE = SweepDirection::NEGATIVE;
  struct Case {
    const char* what;
    double x;
    SweepDirection direction;
    int frames;
    double xAfter;
    SweepDirection directionAfter;
  };
  const Case cases[] = {
      {"rises from 256 to 511", 256, POSITIVE, 51, 511, POSITIVE},
      {"turns at 516", 256, POSITIVE, 52, 516, NEGATIVE},
      {"falls to -509", 516, NEGATIVE, 205, -509, NEGATIVE},
      {"turns at -514", 516, NEGATIVE, 206, -514, POSITIVE},
      {"rises again from -509", 516, NEGATIVE, 207, -509, POSITIVE},
      {"one period of 412 frames", 256, POSITIVE, 412, 256, POSITIVE},
      {"turns when reaching 512 exactly", 507, POSITIVE, 1, 512, NEGATIVE},
      {"turns when reaching -512 exactly", -507, NEGATIVE, 1, -512, POSITIVE},
      {"a key put x far beyond +512", 900, POSITIVE, 1, 905, NEGATIVE},
      {"far beyond +512, moving back", 900, NEGATIVE, 3, 885, NEGATIVE},
      {"a key put x far below -512", -900, NEGATIVE, 1, -905, POSITIVE},
      {"far below -512, moving back", -900, POSITIVE, 3, -885, POSITIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = SceneState(3);
    scene.eye = {c.x, 256, 256};
    scene.sweepDirection = c.direction;
    for (int n = 0; n < c.frames; ++n) drawFrame();
    EXPECT_EQ(scene.eye[0], c.xAfter);
    EXPECT_EQ(scene.sweepDirection, c.directionAfter);
    EXPECT_EQ(scene.eye[1], 256);
    EXPECT_EQ(scene.eye[2], 256);
  }
}

}  // namespace

namespace {

// Build S's surface is compiled into its list once, however often the
// window is shown; its own frame calls the list (explorer_frame_test.cpp).
TEST_F(FrameRenderer, BuildSMakesItsListOnceWhenShownAgain) {
  scene = SceneState(1);
  terrainDrawer = drawerFor(TerrainLook::SHADED);
  const Terrain terrain = makeTerrain(6, 6, 1);
  useTerrain(terrain, 1);
  prepareShadedSurface(sceneColours());
  initRenderState();
  initRenderState();  // shown again: the list is not made twice
  EXPECT_EQ(fake::journalOf("glNewList(").size(), 1u);
  EXPECT_EQ(fake::journalOf("glEndList(").size(), 1u);
  EXPECT_EQ(fake::journalOf("gluBuild2DMipmaps(").size(), 1u);
  EXPECT_TRUE(shadedSurface.meshColours.empty()) << "the texture holds the colours: no copy is kept";
}

}  // namespace
