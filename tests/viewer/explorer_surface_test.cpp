// The detail drawer's view taken from the orbit camera's: a drawer vertex
// (heights times the exaggeration) lands where the frame's model-view puts
// the stored vertex, and the eye is the drawer's eye-space origin.
#include "explorer_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Multiplies a column-major matrix by a point whose fourth coordinate is taken as 1, so m[12] to
// m[14] are the shift. The bottom row is left out and nothing is divided by w, so this suits
// model-view matrices, not a projection.
std::array<double, 3> applied(const std::array<double, 16>& m, const std::array<double, 3>& p) {
  std::array<double, 3> out{};
  for (std::size_t row = 0; row < 3; ++row) {
    out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  }
  return out;
}

// Widening to double first makes the inner call pick the overload above instead of calling itself.
std::array<double, 3> applied(const std::array<float, 16>& m, const std::array<double, 3>& p) {
  std::array<double, 16> wide{};
  for (std::size_t k = 0; k < 16; ++k) wide[k] = m[k];
  return applied(wide, p);
}

TEST(ExplorerSurface, TheDrawersViewShowsItsVerticesWhereTheFramesViewShowsTheStoredOnes) {
  std::vector<double> heights;
  for (int r = 0; r < 9; ++r) {
    // Unequal slopes, 3 a column and 5 a row, give heights from 0 to 64 that differ along both
    // axes.
    for (int c = 0; c < 9; ++c) heights.push_back(3.0 * c + 5.0 * r);
  }
  const StoredGrid grid{heights.data(), 9, 9};
  const Landscape landscape = landscapeOf(grid, heightRange(grid));
  for (const double exaggeration : {0.125, 1.0, 2.5, 8.0}) {
    SCOPED_TRACE(exaggeration);
    OrbitCamera camera;
    camera.viewportWidth = 300;
    camera.viewportHeight = 200;
    camera.exaggeration = exaggeration;
    frameLandscape(camera, landscape);
    const OrbitView view = orbitView(camera, landscape);
    const DetailView detail = detailViewOf(view, false);
    EXPECT_EQ(detail.exaggeration, exaggeration);
    EXPECT_EQ(detail.viewportWidth, 300);
    EXPECT_EQ(detail.viewportHeight, 200);
    EXPECT_FALSE(detail.fullDetail);
    EXPECT_TRUE(detailViewOf(view, true).fullDetail);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(detail.projection[k], static_cast<float>(view.projection[k]));
    for (const std::array<double, 3>& stored : {std::array<double, 3>{-10, 0, 4}, std::array<double, 3>{7, 30, -2}}) {
      const std::array<double, 3> shown = applied(view.modelView, stored);
      // Only y is scaled, as the drawer's heights already hold the exaggeration: at 2.5, {7, 30,
      // -2} goes in as {7, 75, -2}.
      const std::array<double, 3> drawn =
          applied(detail.modelView, {stored[0], stored[1] * exaggeration, stored[2]});
      // The drawer's matrix is in floats, so the tolerance grows with the coordinate: 0.201 at
      // 200, and still 0.001 at zero.
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(drawn[k], shown[k], 1e-3 * (1 + std::fabs(shown[k])));
    }
    const std::array<double, 3> eye = applied(detail.modelView, detail.eye);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(eye[k], 0, 1e-3 * view.farPlane);
  }
}

}  // namespace
