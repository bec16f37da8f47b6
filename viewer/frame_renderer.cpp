// The frame routine and the display hook. The terrain comes from the
// build's drawer; the rest is sent in immediate mode through the call layer;
// nothing is allocated per frame.
#include "frame_renderer.h"

#include <array>

#include "call_layer.h"
#include "cube_outline.h"
#include "platform_types.h"
#include "scene.h"
#include "shell_state.h"
#include "terrain_drawer.h"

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
  terrainDrawer.draw();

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
