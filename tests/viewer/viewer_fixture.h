// What the viewer's tests share: a fresh fake platform, scene and shell
// before each test, the shell's blocks as the test's own records, and the
// journal forms of the arguments the viewer passes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "platform_types.h"
#include "scene.h"
#include "shaded_surface.h"
#include "shell_state.h"
#include "terrain_drawer.h"

namespace viewer_test {

// The colours of the terrain in the scene, in its own range, kept where the
// surface drawn with them finds them.
inline const GridColours& sceneColours() {
  static GridColours colours;
  const StoredGrid grid{scene.heights, scene.columnCount, scene.rowCount};
  colours = gridColours(grid, heightRange(grid));
  return colours;
}

// The mean colour of a block worked out from the grid's heights, point by
// point: what the surfaces' colours must show.
inline SurfaceColour blockColour(const StoredGrid& grid, HeightRange range, const Block& block) {
  return meanColour(block, [&](std::int64_t column, std::int64_t row) { return surfaceColourAt(grid, range, column, row); });
}

// An argument bound as float, or as double, as the journal writes it.
inline std::string f(double value) { return fake::number(static_cast<float>(value)); }
inline std::string d(double value) { return fake::number(value); }
inline std::string address(const void* record) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(record));
}

inline std::string vertex(double x, double y, double z) {
  return "glVertex3f(" + f(x) + ", " + f(y) + ", " + f(z) + ")";
}

// Compares the whole journal with the lines expected, naming the first line
// that differs.
inline void expectJournal(const std::vector<std::string>& expected) {
  const std::vector<std::string>& actual = fake::journal();
  const std::size_t common = std::min(actual.size(), expected.size());
  for (std::size_t n = 0; n < common; ++n) {
    if (actual[n] != expected[n]) {
      ADD_FAILURE() << "journal line " << n << ": " << actual[n] << "\n  expected: " << expected[n];
      return;
    }
  }
  EXPECT_EQ(actual.size(), expected.size()) << "the journal's length";
}

inline void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell = ShellState{};
    fake::installAndBind();
    scene = SceneState(3);  // build A's grid step
    shadedSurface = ShadedSurface{};
    terrainDrawer = drawerFor(TerrainLook::PLAIN);
    shell.windowHandle = fake::WINDOW;
    shell.deviceContext = fake::DEVICE_CONTEXT;
    shell.paintStructBlock = &paint;
    shell.clientRectBlock = &clientRect;
    if (shell.windowTextBlock == nullptr) shell.windowTextBlock = windowText.data();
  }

  PAINTSTRUCT paint{};
  RECT clientRect{};
  std::array<char, WINDOW_TEXT_BLOCK_SIZE> windowText{};
};

}  // namespace viewer_test
