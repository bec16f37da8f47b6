// The plain grid of builds A, B and C: every gridStep-th grid point joined
// into filled quadrilaterals, sent in immediate mode every frame.
#include "plain_grid.h"

#include <cstdint>

#include "call_layer.h"
#include "platform_types.h"
#include "scene.h"
#include "terrain_file.h"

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
  // The drawn height of grid point (column, row), as the plain builds read it.
  const auto y = [heights, columnCount, rowCount, heightScale](std::int64_t column, std::int64_t row) {
    return heightScale * heightAt(heights, TerrainLook::PLAIN, columnCount, rowCount, column, row);
  };
  const std::int64_t lastRow = lastQuadrilateralRow(columnCount, rowCount);
  for (std::int64_t j = 1; j <= lastRow; j += step) {
    const double zNear = coordinate(j);
    const double zFar = coordinate(j + step);
    double xLeft = coordinate(1);
    for (std::int64_t i = 1; i <= columnCount - 1; i += step) {
      const double xRight = coordinate(i + step);
      call::glColor3f(WHITE);
      call::glVertex3f({xRight, y(i + step, j), zNear});
      call::glVertex3f({xLeft, y(i, j), zNear});
      call::glVertex3f({xLeft, y(i, j + step), zFar});
      call::glVertex3f({xRight, y(i + step, j + step), zFar});
      xLeft = xRight;  // the next quadrilateral's left column is this one's right
    }
  }
}

}  // namespace

std::int64_t lastQuadrilateralRow(std::int64_t columnCount, std::int64_t rowCount) {
  return columnCount > 1 ? rowCount - 1 : 0;
}

void drawPlainGrid() {
  call::glBegin(GL_QUADS);
  drawQuadrilaterals();
  call::glEnd();
}
