// Build S's camera as arithmetic: the opening view's framing for grids of
// every shape, the matrices against the projection, the elevation's and the
// zoom's bounds, the eye kept above the ground, and the ground point under
// the cursor kept where it shows by the pan and the zoom.
#include "orbit_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A grid of heights(column, row), row after row, kept with its landscape.
struct Terrain {
  std::vector<double> heights;
  Landscape landscape;
};

template <typename Heights>
Terrain terrainOf(std::int64_t columns, std::int64_t rows, Heights heights) {
  Terrain terrain;
  for (std::int64_t r = 1; r <= rows; ++r) {
    for (std::int64_t c = 1; c <= columns; ++c) terrain.heights.push_back(heights(c, r));
  }
  const StoredGrid grid{terrain.heights.data(), columns, rows};
  terrain.landscape = landscapeOf(grid, heightRange(grid));
  return terrain;
}

// One hill in the middle of a 65 x 65 grid, 40 high (160 drawn units).
Terrain hill() {
  return terrainOf(65, 65, [](std::int64_t c, std::int64_t r) {
    const double x = static_cast<double>(c - 33) / 10;
    const double z = static_cast<double>(r - 33) / 10;
    return 40 * std::exp(-(x * x + z * z));
  });
}

OrbitCamera openingCamera(const Landscape& landscape, std::int32_t width, std::int32_t height) {
  OrbitCamera camera;
  camera.viewportWidth = width;
  camera.viewportHeight = height;
  frameLandscape(camera, landscape);
  return camera;
}

// The corners of the landscape's box as shown.
std::vector<Point3> boxCorners(const Landscape& landscape, double exaggeration) {
  const Box box = shownBox(landscape, exaggeration);
  std::vector<Point3> corners;
  for (const double x : {box.low[0], box.high[0]}) {
    for (const double y : {box.low[1], box.high[1]}) {
      for (const double z : {box.low[2], box.high[2]}) corners.push_back({x, y, z});
    }
  }
  return corners;
}

struct Extent {
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  bool allInFront = true;
};
Extent extentOf(const OrbitView& view, const std::vector<Point3>& points) {
  Extent extent;
  for (const Point3& point : points) {
    Pixel pixel;
    if (!projectPoint(view, point, pixel)) extent.allInFront = false;
    extent.left = std::min(extent.left, pixel.x);
    extent.right = std::max(extent.right, pixel.x);
    extent.top = std::min(extent.top, pixel.y);
    extent.bottom = std::max(extent.bottom, pixel.y);
  }
  return extent;
}

bool inside(const Extent& extent, const OrbitView& view) {
  return extent.allInFront && extent.left >= 0 && extent.top >= 0 &&
         extent.right <= view.viewportWidth && extent.bottom <= view.viewportHeight;
}

TEST(OrbitCamera, TheOpeningViewFramesEveryShapeOfGridAtEveryAzimuth) {
  struct Case {
    std::int64_t columns, rows;
    double lowest, highest;  // the heights' range, in the file's units
    std::int32_t width, height;
  };
  // The framing reads the grid's size and the heights' range only: the
  // large grids need no heights. A relief taller than the span is framed
  // whole too, but no share of the window is asked of it.
  const Case cases[] = {
      {2, 2, 0, 0, 484, 461},        {2, 2, 0, 1, 500, 500},       {3, 7, -5, 5, 484, 461},
      {256, 256, 0, 0, 484, 461},    {256, 256, 0, 40, 484, 461},  {1021, 1021, 0, 0, 484, 461},
      {4096, 4096, 0, 0, 484, 461},  {4096, 4096, 0, 300, 484, 461}, {301, 201, 0, 0, 484, 461},
      {201, 301, 0, 0, 484, 461},    {2, 5000, 0, 0, 484, 461},    {20000, 20000, 0, 0, 500, 500},
      {256, 256, 0, 0, 300, 700},    {256, 256, 0, 0, 1000, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + " in " +
                 std::to_string(c.width) + " x " + std::to_string(c.height));
    const Landscape landscape = landscapeOf({nullptr, c.columns, c.rows}, {c.lowest, c.highest});
    OrbitCamera camera = openingCamera(landscape, c.width, c.height);
    const OrbitView opening = orbitView(camera, landscape);
    // Seen from the south, the grid's rectangle at the middle of its
    // heights fills at least 70 % of the width or of the height. Where the
    // grid is deeper than wide, or the window more than twice as wide as
    // high or as high as wide, the circle that the turntable sweeps its
    // corners through fills the window's narrower way, and the rectangle at
    // least half of it.
    const Box box = shownBox(landscape, 1);
    const double middle = (box.low[1] + box.high[1]) / 2;
    const Extent flat = extentOf(opening, {{box.low[0], middle, box.low[2]}, {box.high[0], middle, box.low[2]},
                                           {box.low[0], middle, box.high[2]}, {box.high[0], middle, box.high[2]}});
    const double across = (flat.right - flat.left) / c.width;
    const double down = (flat.bottom - flat.top) / c.height;
    const bool tall = (box.high[1] - box.low[1]) > landscape.halfWidth;
    const bool squarish = c.width <= 2 * c.height && c.height <= 2 * c.width;
    const double share = c.columns >= c.rows && squarish ? 0.70 : 0.50;
    if (!tall) {
      EXPECT_GE(std::max(across, down), share) << across << " of the width, " << down << " of the height";
    }
    // The turntable never cuts a corner off the box around it.
    for (int azimuth = 0; azimuth < 360; ++azimuth) {
      camera.azimuth = azimuth;
      const OrbitView view = orbitView(camera, landscape);
      ASSERT_TRUE(inside(extentOf(view, boxCorners(landscape, 1)), view)) << "azimuth " << azimuth;
    }
  }
}

TEST(OrbitCamera, TheOpeningViewIsFromTheSouthAt35Degrees) {
  const Terrain terrain = hill();
  const OrbitCamera camera = openingCamera(terrain.landscape, 500, 500);
  const OrbitView view = orbitView(camera, terrain.landscape);
  EXPECT_NEAR(view.eye[0], view.target[0], 1e-9);
  EXPECT_GT(view.eye[2], view.target[2]) << "the eye south of the target (z grows southward)";
  const double across = std::hypot(view.eye[0] - view.target[0], view.eye[2] - view.target[2]);
  EXPECT_NEAR(std::atan2(view.eye[1] - view.target[1], across) * 180 / 3.14159265358979, 35, 1e-9);
  // North (the first row) shows above the south edge.
  Pixel north, south;
  ASSERT_TRUE(projectPoint(view, {0, 0, -terrain.landscape.halfDepth}, north));
  ASSERT_TRUE(projectPoint(view, {0, 0, terrain.landscape.halfDepth}, south));
  EXPECT_LT(north.y, south.y);
}

// --view's bearings: straight down from the south, north is at the top;
// from the east, west is; from the southeast the whole box stays in.
TEST(OrbitCamera, ScriptedViewsFaceAsTheirBearingsSay) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  const double w = landscape.halfWidth;
  const double d = landscape.halfDepth;
  struct Case {
    double azimuth, elevation;
    Point3 top, bottom;  // a point that shows above the other, in the middle column
  };
  const Case cases[] = {
      {180, 90, {0, 0, -d}, {0, 0, d}},  // north above south
      {90, 90, {-w, 0, 0}, {w, 0, 0}},   // west above east
      {0, 90, {0, 0, d}, {0, 0, -d}},    // from the north: south on top
      {270, 90, {w, 0, 0}, {-w, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    OrbitCamera camera = openingCamera(landscape, 500, 500);
    placeCamera(camera, landscape, c.azimuth, c.elevation, 1);
    const OrbitView view = orbitView(camera, landscape);
    Pixel top, bottom;
    ASSERT_TRUE(projectPoint(view, c.top, top));
    ASSERT_TRUE(projectPoint(view, c.bottom, bottom));
    EXPECT_LT(top.y, bottom.y - 100);
    EXPECT_NEAR(top.x, 250, 1e-6);
    EXPECT_NEAR(bottom.x, 250, 1e-6);
  }
  OrbitCamera camera = openingCamera(landscape, 500, 500);
  placeCamera(camera, landscape, 135, 35, 1);
  const OrbitView view = orbitView(camera, landscape);
  EXPECT_TRUE(inside(extentOf(view, boxCorners(landscape, 1)), view));
}

// --at: the grid point's ground shows in the window's middle, and a point
// beyond the grid is taken as the nearest on its rim.
TEST(OrbitCamera, AimingAtAGridPointShowsItsGroundInTheMiddle) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  struct Case {
    double column, row;
    std::int64_t shownColumn, shownRow;
  };
  const Case cases[] = {{33, 33, 33, 33}, {1, 65, 1, 65}, {50, 20, 50, 20}, {1000, -5, 65, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    OrbitCamera camera = openingCamera(landscape, 500, 500);
    placeCamera(camera, landscape, 200, 30, 0.1);
    aimAtGridPoint(camera, landscape, c.column, c.row);
    const double scale = landscape.frame.scale;
    const Point3 ground{(static_cast<double>(c.shownColumn) - 33) * scale,
                        terrain.heights[static_cast<std::size_t>((c.shownRow - 1) * 65 + c.shownColumn - 1)] * scale,
                        (static_cast<double>(c.shownRow) - 33) * scale};
    Pixel pixel;
    ASSERT_TRUE(projectPoint(orbitView(camera, landscape), ground, pixel));
    EXPECT_NEAR(pixel.x, 250, 1e-6);
    EXPECT_NEAR(pixel.y, 250, 1e-6);
    EXPECT_NEAR(camera.azimuth, 200, 1e-9);
  }
}

// The matrices are what GL multiplies the surface's drawn vertices by: a
// vertex through them lands where projectPoint puts its shown point, and
// the depth runs from -1 at the near plane to 1 at the far one.
TEST(OrbitCamera, TheMatricesMapDrawnVerticesWhereTheViewShowsThem) {
  const Terrain terrain = hill();
  OrbitCamera camera = openingCamera(terrain.landscape, 640, 400);
  const double exaggerations[] = {1, 3.5, 0.25};
  for (const double exaggeration : exaggerations) {
    SCOPED_TRACE(exaggeration);
    setExaggeration(camera, terrain.landscape, exaggeration);
    orbitBy(camera, terrain.landscape, 37, 11);
    const OrbitView view = orbitView(camera, terrain.landscape);
    const auto apply = [](const std::array<double, 16>& m, const std::array<double, 4>& v) {
      std::array<double, 4> out{};
      for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t k = 0; k < 4; ++k) out[row] += m[4 * k + row] * v[k];
      }
      return out;
    };
    for (const Point3 drawn : {Point3{10, 20, -30}, Point3{-100, 150, 90}, Point3{0, -40, 0}}) {
      const std::array<double, 4> clip =
          apply(view.projection, apply(view.modelView, {drawn[0], drawn[1], drawn[2], 1}));
      const Point3 shown{drawn[0], shownHeight(terrain.landscape, view.exaggeration, drawn[1]), drawn[2]};
      Pixel pixel;
      ASSERT_TRUE(projectPoint(view, shown, pixel));
      EXPECT_NEAR((clip[0] / clip[3] + 1) / 2 * view.viewportWidth, pixel.x, 1e-6);
      EXPECT_NEAR((1 - clip[1] / clip[3]) / 2 * view.viewportHeight, pixel.y, 1e-6);
    }
    // The target straight ahead at its distance.
    const Point3 target = view.target;
    const double drawnY = view.base + (target[1] - view.base) / view.exaggeration;
    const std::array<double, 4> ahead = apply(view.modelView, {target[0], drawnY, target[2], 1});
    EXPECT_NEAR(ahead[0], 0, 1e-9);
    EXPECT_NEAR(ahead[1], 0, 1e-9);
    EXPECT_NEAR(ahead[2], -camera.distance, 1e-9);
    for (const auto& [depth, ndc] : {std::pair{view.nearPlane, -1.0}, std::pair{view.farPlane, 1.0}}) {
      const std::array<double, 4> clip = apply(view.projection, {0, 0, -depth, 1});
      EXPECT_NEAR(clip[2] / clip[3], ndc, 1e-9);
    }
  }
}

// Near and far planes hold the whole box at every zoom: nothing of the
// landscape is clipped.
TEST(OrbitCamera, TheDepthRangeHoldsTheLandscapeAtEveryDistance) {
  const Terrain terrain = hill();
  OrbitCamera camera = openingCamera(terrain.landscape, 500, 500);
  for (int notch = 0; notch < 60; ++notch) {
    SCOPED_TRACE(notch);
    zoomToward(camera, terrain.landscape, {250, 250}, 1.2);
    const OrbitView view = orbitView(camera, terrain.landscape);
    for (const Point3& corner : boxCorners(terrain.landscape, 1)) {
      const double ahead = (corner[0] - view.eye[0]) * (view.target[0] - view.eye[0]) +
                           (corner[1] - view.eye[1]) * (view.target[1] - view.eye[1]) +
                           (corner[2] - view.eye[2]) * (view.target[2] - view.eye[2]);
      EXPECT_LE(ahead / camera.distance, view.farPlane);
    }
    EXPECT_GT(view.nearPlane, 0);
    if (!overGrid(terrain.landscape, view.eye[0], view.eye[2])) continue;
    const double overGround =
        view.eye[1] - groundHeight(terrain.landscape, 1, view.eye[0], view.eye[2]);
    EXPECT_LE(view.nearPlane, overGround);
  }
}

TEST(OrbitCamera, TheElevationStaysBetween3And90Degrees) {
  const Terrain terrain = hill();
  struct Case {
    double by;
    double elevation;
  };
  const Case cases[] = {{-10, 25}, {-40, 3}, {-1000, 3}, {50, 85}, {55, 90}, {400, 90}, {0, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    OrbitCamera camera = openingCamera(terrain.landscape, 500, 500);
    orbitBy(camera, terrain.landscape, 0, c.by);
    EXPECT_DOUBLE_EQ(camera.elevation, c.elevation);
  }
  OrbitCamera camera = openingCamera(terrain.landscape, 500, 500);
  orbitBy(camera, terrain.landscape, 200, 0);
  EXPECT_DOUBLE_EQ(camera.azimuth, 20);
  orbitBy(camera, terrain.landscape, -30, 0);
  EXPECT_DOUBLE_EQ(camera.azimuth, 350);
}

// The zoom's bounds: in, the eye comes no nearer than NEAREST_DISTANCE
// framed units to what it zooms toward and never under the ground; out, it
// goes no farther than FARTHEST_DISTANCE from the landscape's middle.
TEST(OrbitCamera, TheZoomStopsAtItsBoundsAndAboveTheGround) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  const double unit = framedUnit(landscape, 1);
  const Pixel places[] = {{250, 250}, {250, 330}, {120, 300}, {330, 260}};
  for (const Pixel& place : places) {
    SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
    OrbitCamera camera = openingCamera(landscape, 500, 500);
    Point3 aim{};
    ASSERT_TRUE(groundAt(camera, landscape, place, aim));
    for (int notch = 0; notch < 100; ++notch) {
      zoomToward(camera, landscape, place, 1.2);
      const OrbitView view = orbitView(camera, landscape);
      ASSERT_GE(view.eye[1], groundHeight(landscape, 1, view.eye[0], view.eye[2]));
    }
    const OrbitView close = orbitView(camera, landscape);
    const double reach = std::sqrt(std::pow(close.eye[0] - aim[0], 2) + std::pow(close.eye[1] - aim[1], 2) +
                                   std::pow(close.eye[2] - aim[2], 2));
    EXPECT_GE(reach, NEAREST_DISTANCE * unit * 0.999);
    EXPECT_LE(reach, NEAREST_DISTANCE * unit * 1.5) << "the zoom stopped before its bound";
    for (int notch = 0; notch < 200; ++notch) zoomToward(camera, landscape, place, 1 / 1.2);
    const OrbitView far = orbitView(camera, landscape);
    const Box box = shownBox(landscape, 1);
    const double fromMiddle = std::hypot(far.eye[0], far.eye[1] - (box.low[1] + box.high[1]) / 2, far.eye[2]);
    EXPECT_LE(fromMiddle, FARTHEST_DISTANCE * unit * 1.000001);
    EXPECT_GE(fromMiddle, FARTHEST_DISTANCE * unit * 0.99) << "the zoom stopped before its bound";
  }
}

// Low over the hill, turning and tilting down keep the eye above it.
TEST(OrbitCamera, TurningLowNeverTakesTheEyeUnderTheGround) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  OrbitCamera camera = openingCamera(landscape, 500, 500);
  camera.target = {60, groundHeight(landscape, 1, 60, 0), 0};
  camera.distance = 80;
  for (int step = 0; step < 72; ++step) {
    orbitBy(camera, landscape, 5, -2);
    const OrbitView view = orbitView(camera, landscape);
    if (overGrid(landscape, view.eye[0], view.eye[2])) {
      ASSERT_GT(view.eye[1], groundHeight(landscape, 1, view.eye[0], view.eye[2])) << step;
    }
  }
}

// The ground point under the cursor stays under it: at a wheel notch in or
// out, and all along a pan, whatever the view.
TEST(OrbitCamera, PanAndZoomKeepThePointUnderTheCursor) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  struct Case {
    double azimuth, elevation, distance;
    Pixel from, to;
  };
  const Case cases[] = {
      {180, 35, 1, {250, 250}, {300, 280}},  {180, 35, 1, {150, 320}, {120, 280}},
      {63, 60, 0.5, {260, 240}, {180, 300}}, {300, 12, 0.3, {250, 300}, {270, 320}},
      {180, 90, 0.7, {200, 200}, {330, 310}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.azimuth) + ", " + std::to_string(c.elevation));
    OrbitCamera camera = openingCamera(landscape, 500, 500);
    placeCamera(camera, landscape, c.azimuth, c.elevation, c.distance);
    for (const double factor : {1.2, 1 / 1.2, 1.2 * 1.2}) {
      Point3 under{};
      ASSERT_TRUE(groundAt(camera, landscape, c.from, under));
      zoomToward(camera, landscape, c.from, factor);
      Pixel shown;
      ASSERT_TRUE(projectPoint(orbitView(camera, landscape), under, shown));
      EXPECT_NEAR(shown.x, c.from.x, 1e-6);
      EXPECT_NEAR(shown.y, c.from.y, 1e-6);
    }
    const Grab grab = grabAt(camera, landscape, c.from);
    ASSERT_TRUE(grab.held);
    for (int step = 1; step <= 4; ++step) {
      const Pixel at{c.from.x + (c.to.x - c.from.x) * step / 4, c.from.y + (c.to.y - c.from.y) * step / 4};
      dragTo(camera, landscape, grab, at);
      Pixel shown;
      ASSERT_TRUE(projectPoint(orbitView(camera, landscape), grab.point, shown));
      EXPECT_NEAR(shown.x, at.x, 1e-6);
      EXPECT_NEAR(shown.y, at.y, 1e-6);
    }
    // Settling the target on the ground ahead changes nothing on the picture.
    const OrbitView before = orbitView(camera, landscape);
    settleTarget(camera, landscape);
    const OrbitView after = orbitView(camera, landscape);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(after.eye[k], before.eye[k], 1e-6);
    EXPECT_NEAR(after.target[1], groundHeight(landscape, 1, after.target[0], after.target[2]), 1e-6);
  }
}

// The exaggeration stays within an eighth and eight times; the target
// keeps its place on the stored surface, and the ground follows at once.
TEST(OrbitCamera, ExaggerationKeepsItsBoundsAndTheTargetsPlace) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  struct Case {
    double asked, taken;
  };
  const Case cases[] = {{2, 2}, {10, 8}, {8, 8}, {0.1, 0.125}, {0.5, 0.5}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    OrbitCamera camera = openingCamera(landscape, 500, 500);
    camera.target = {20, groundHeight(landscape, 1, 20, -10), -10};
    setExaggeration(camera, landscape, c.asked);
    EXPECT_DOUBLE_EQ(camera.exaggeration, c.taken);
    EXPECT_NEAR(camera.target[1], groundHeight(landscape, c.taken, 20, -10), 1e-9);
    const double peak = 40 * landscape.frame.scale;
    EXPECT_NEAR(groundHeight(landscape, c.taken, 0, 0), landscape.base + (peak - landscape.base) * c.taken, 1e-9);
  }
}

// The ray's first meeting with the ground: from above, a point on the hill's
// slope facing the eye, not the far side; beside the landscape, none.
TEST(OrbitCamera, ARayMeetsTheGroundWhereItFirstReachesIt) {
  const Terrain terrain = hill();
  const Landscape& landscape = terrain.landscape;
  Point3 hit{};
  ASSERT_TRUE(rayHitsGround(landscape, 1, {0, 500, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit[1], 40 * landscape.frame.scale, 1e-6);
  ASSERT_TRUE(rayHitsGround(landscape, 1, {0, 80, 400}, {0, 0, -1}, hit));
  EXPECT_GT(hit[2], 0) << "the slope facing the eye";
  EXPECT_NEAR(hit[1], groundHeight(landscape, 1, hit[0], hit[2]), 1e-6);
  EXPECT_FALSE(rayHitsGround(landscape, 1, {400, 80, 0}, {0, 0, -1}, hit));
  // From under the ground, up through the hill's top.
  ASSERT_TRUE(rayHitsGround(landscape, 1, {0, -50, 0}, {0, 1, 0}, hit));
  EXPECT_NEAR(hit[1], 40 * landscape.frame.scale, 1e-6);
  EXPECT_FALSE(rayHitsGround(landscape, 1, {0, 500, 0}, {0, 1, 0}, hit));
  const Terrain flat = terrainOf(9, 9, [](std::int64_t, std::int64_t) { return 3.0; });
  ASSERT_TRUE(rayHitsGround(flat.landscape, 1, {1, 100, 2}, {0.2, -1, 0.1}, hit));
  EXPECT_NEAR(hit[1], 3 * flat.landscape.frame.scale, 1e-9);
}

}  // namespace
