// The render-state initialisation on the fake platform: every call in its
// order, the viewport from the client rectangle fetched at that point, and
// the window text.
#include "render_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shaded_surface.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

using RenderState = ViewerTest;

TEST_F(RenderState, SetsTheStateInOrderWithTheCurrentClientSize) {
  // A stale rectangle in the block: the client size is fetched, not trusted.
  clientRect = RECT{0, 0, 1, 1};
  fake::results().clientRect = RECT{0, 0, 320, 200};
  initRenderState();
  const std::string window = std::to_string(fake::WINDOW);
  expectJournal({
      "glClearColor(0, 0, 0, 0)",
      "glEnable(2896)",
      "glEnable(16384)",
      "glEnable(16385)",
      "glMaterialf(1028, 5633, " + f(0.25) + ")",
      "glEnable(3042)",
      "glEnable(3553)",
      "glShadeModel(7425)",
      "glHint(3152, 4354)",
      "glBlendFunc(770, 1)",
      "glMatrixMode(5889)",
      "glFrustum(" + d(-0.5) + ", " + d(0.5) + ", " + d(-0.5) + ", " + d(0.5) + ", " + d(1) +
          ", " + d(1000000) + ")",
      "GetClientRect(" + window + ", " + address(&clientRect) + ")",
      "glViewport(0, 0, 320, 200)",
      "glMatrixMode(5888)",
      "SetWindowTextA(" + window + ", \"ZizodeZezez\")",
  });
  EXPECT_STREQ(shell.windowTextBlock, "ZizodeZezez");
}

}  // namespace

namespace {

// Build S: the same state, then the depth test, then the surface's texture and list.
TEST_F(RenderState, BuildSAddsTheDepthTestAndCompilesItsSurface) {
  fake::results().clientRect = RECT{0, 0, 320, 200};
  initRenderState();
  const std::vector<std::string> plain = fake::journal();
  fake::clearJournal();
  const std::vector<double> heights(9, 1.0);
  scene = SceneState(1);
  scene.columnCount = 3;
  scene.rowCount = 3;
  scene.heights = heights.data();
  scene.heightCount = heights.size();
  terrainDrawer = drawerFor(TerrainLook::SHADED);
  prepareShadedSurface(sceneColours());
  initRenderState();
  std::vector<std::string> journal = fake::journal();
  ASSERT_GT(journal.size(), plain.size() + 5);
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + plain.size()), plain);
  const std::vector<std::string> added(journal.begin() + plain.size(), journal.begin() + plain.size() + 12);
  EXPECT_EQ(added, (std::vector<std::string>{
                       "glEnable(2929)", "glDepthFunc(515)", "glGenTextures(1)",
                       "glBindTexture(3553, 1)", "glTexParameteri(3553, 10241, 9987)",
                       "glTexParameteri(3553, 10240, 9729)", "glTexParameteri(3553, 10242, 33071)",
                       "glTexParameteri(3553, 10243, 33071)", "gluBuild2DMipmaps(3553, 3, 3, 3, 6407, 5121)",
                       "glBindTexture(3553, 0)", "glGenLists(1)", "glNewList(1, 4864)"}));
  EXPECT_EQ(journal.back(), "glEndList()");
}

}  // namespace
