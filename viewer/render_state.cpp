// The render-state initialisation, run by the window procedure when the
// window is shown.
#include "render_state.h"

#include "binding.h"
#include "call_layer.h"
#include "entry_points.h"
#include "platform_types.h"
#include "services.h"
#include "shell_state.h"
#include "terrain_drawer.h"

void initRenderState() {
  call::glClearColor(0.0, 0.0, 0.0, 0.0);
  call::glEnable(GL_LIGHTING);
  call::glEnable(GL_LIGHT0);
  call::glEnable(GL_LIGHT1);
  call::glMaterialf(GL_FRONT, GL_SHININESS, 0.25);
  call::glEnable(GL_BLEND);
  call::glEnable(GL_TEXTURE_2D);
  call::glShadeModel(GL_SMOOTH);
  call::glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  call::glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  // Multiplied onto whatever the projection holds: no glLoadIdentity first.
  call::glMatrixMode(GL_PROJECTION);
  call::glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 1000000.0);
  // The first WM_SIZE may come after the first WM_SHOWWINDOW, so the client
  // rectangle is fetched here rather than trusted to hold the current size.
  bound.GetClientRect(shell.windowHandle, shell.clientRectBlock);
  call::glViewport(shell.clientRectBlock->right, shell.clientRectBlock->bottom);
  call::glMatrixMode(GL_MODELVIEW);
  setWindowText("ZizodeZezez");
  terrainDrawer.prepare();
}
