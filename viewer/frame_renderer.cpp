// The frame routine and the display hook. Everything is sent in immediate
// mode through the call layer; nothing is allocated per frame.
#include "frame_renderer.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "call_layer.h"
#include "cube_outline.h"
#include "platform_types.h"
#include "scene.h"
#include "shaded_surface.h"
#include "shell_state.h"
#include "terrain_grid.h"

namespace {

constexpr double SWEEP_STEP = 5;
constexpr call::Vec3 WHITE{1.0, 1.0, 1.0};
constexpr call::Vec3 GREEN{0.0, 1.0, 0.0};
constexpr call::Vec3 UP{0.0, 1.0, 0.0};
constexpr call::Vec4 AMBIENT{1.0, 1.0, 1.0, 0.0};
constexpr call::Vec4 SPECULAR{0.1, 0.1, 1.0, 0.0};

// Three lines through the origin, along x, y and z.
constexpr std::array<call::Vec3, 6> AXIS_CROSS{{
    {-128, 0, 0}, {128, 0, 0}, {0, -128, 0}, {0, 128, 0}, {0, 0, -128}, {0, 0, 128},
}};

// Moves eye x by one step and turns at the limits; runs after the view is
// set, so the change shows from the next frame on.
void advanceSweep() {
  double& x = scene.eye[0];
  if (scene.sweepDirection == SweepDirection::POSITIVE) {
    x += SWEEP_STEP;
    if (!(x < scene.sweepLimit)) scene.sweepDirection = SweepDirection::NEGATIVE;
  } else {
    x -= SWEEP_STEP;
    if (!(x > -scene.sweepLimit)) scene.sweepDirection = SweepDirection::POSITIVE;
  }
}

// One quadrilateral per step in both directions, corners (i+S, j), (i, j),
// (i, j+S), (i+S, j+S). The start-up has checked that heights covers the
// largest position read here, so the loop carries no bounds test. The scene
// is copied into locals first: every call goes through a pointer, after
// which the compiler would otherwise reload it.
void drawTerrain() {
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

void drawFrame() {
  call::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  call::glPushMatrix();
  call::glLoadIdentity();
  call::glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, AMBIENT);
  call::glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, SPECULAR);
  call::glColor3f(WHITE);
  call::gluLookAt(scene.eye, scene.lookAtPoint, UP);
  advanceSweep();

  call::glPolygonMode(GL_FRONT, GL_FILL);
  if (shadedSurface.wanted) {
    drawShadedSurface();
  } else {
    call::glBegin(GL_QUADS);
    drawTerrain();
    call::glEnd();
  }

  call::glBegin(GL_LINES);
  call::glColor3f(GREEN);
  for (const call::Vec3& point : AXIS_CROSS) call::glVertex3f(point);
  call::glEnd();

  call::glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  call::glBegin(GL_QUADS);
  for (const CubeFace& face : CUBE) {
    call::glNormal3f(face.normal);
    for (const CubeCorner& corner : face.corners) {
      call::glTexCoord2f(corner.texture);
      call::glVertex3f(corner.position);
    }
  }
  call::glEnd();
  call::glPopMatrix();
}

void display() {
  drawFrame();
  call::SwapBuffers(shell.deviceContext);
}
