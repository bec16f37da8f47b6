// The plain grid of builds A, B and C: every gridStep-th grid point joined
// into filled quadrilaterals, sent in immediate mode every frame.
#include "plain_grid.h"

#include <cstddef>
#include <cstdint>

#include "call_layer.h"
#include "platform_types.h"
#include "scene.h"
#include "terrain_grid.h"

namespace {

constexpr call::Vec3 WHITE{1.0, 1.0, 1.0};

// One quadrilateral per step in both directions, corners (i+S, j), (i, j),
// (i, j+S), (i+S, j+S). The start-up has checked that heights covers the
// largest position read here, so the loop carries no bounds test. The scene
// is copied into locals first: every call goes through a pointer, after
// which the compiler would otherwise reload it.
void drawQuadrilaterals() {
  const std::int64_t step = scene.gridStep;
  const std::int64_t columnCount = scene.columnCount;
  const std::int64_t rowCount = scene.rowCount;
  const double* const heights = scene.heights;
  const double gridScale = scene.gridScale;
  const double centreOffset = scene.centreOffset;
  const double heightScale = scene.heightScale;
  // Grid column or row number to x or z.
  const auto coordinate = [gridScale, centreOffset](std::int64_t number) {
    return static_cast<double>(number) * gridScale - centreOffset;
  };
  // With fewer than two columns no row holds a quadrilateral: skip the rows
  // too, which may be as many as the start-up accepts (up to 2^53).
  if (columnCount <= 1) return;
  for (std::int64_t j = 1; j <= rowCount - 1; j += step) {
    // Indices, not row pointers: no address is formed for a row that no
    // quadrilateral reads (a grid of one column reads none).
    const std::ptrdiff_t nearRow = rowStart(j, rowCount);
    const std::ptrdiff_t farRow = rowStart(j + step, rowCount);
    const double zNear = coordinate(j);
    const double zFar = coordinate(j + step);
    double xLeft = coordinate(1);
    for (std::int64_t i = 1; i <= columnCount - 1; i += step) {
      const auto left = static_cast<std::ptrdiff_t>(i);
      const auto right = static_cast<std::ptrdiff_t>(i + step);
      const double xRight = coordinate(i + step);
      call::glColor3f(WHITE);
      call::glVertex3f({xRight, heightScale * heights[nearRow + right], zNear});
      call::glVertex3f({xLeft, heightScale * heights[nearRow + left], zNear});
      call::glVertex3f({xLeft, heightScale * heights[farRow + left], zFar});
      call::glVertex3f({xRight, heightScale * heights[farRow + right], zFar});
      xLeft = xRight;  // the next quadrilateral's left column is this one's right
    }
  }
}

}  // namespace

void drawPlainGrid() {
  call::glBegin(GL_QUADS);
  drawQuadrilaterals();
  call::glEnd();
}
