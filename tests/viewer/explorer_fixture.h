// What build S's tests share: the viewer's fixture with a hill in a
// terrain file of the test's own folder, read and shown as S's start-up
// shows it, and S's state fresh.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "explorer_input.h"
#include "explorer_state.h"
#include "scratch_folder.h"
#include "shown_file.h"
#include "viewer_fixture.h"

namespace viewer_test {

// A terrain text of columns x rows heights(column, row).
template <typename Heights>
std::string terrainText(int columns, int rows, Heights heights) {
  std::string text(1, '{');
  text += std::to_string(columns);
  text += ", ";
  text += std::to_string(rows);
  text += ", 0, 0, 0, {";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      text += std::to_string(heights(c, r));
      if (c < columns || r < rows) text += ", ";
    }
  }
  return text + "}}\n";
}

// A 17 x 17 hill, 20 high in the middle.
inline std::string hillText() {
  return terrainText(17, 17, [](int c, int r) {
    const double x = (c - 9) / 4.0;
    const double z = (r - 9) / 4.0;
    return 20 * std::exp(-(x * x + z * z));
  });
}

inline void writeFile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

class ExplorerTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    scene = SceneState(1);
    terrainDrawer = drawerFor(TerrainLook::SHADED);
    explorer = ExplorerState{};
    explorer.build = BUILDS[buildIndex('s')];
    writeFile("hill.txt", hillText());
    ASSERT_TRUE(showTerrainFile(L"hill.txt", FileMoment::START));
    fake::setWindowProcedure(ExplorerProc);
    fake::clearJournal();
  }

  // The window's first show, as the run loop's ShowWindow brings it.
  void show() {
    fake::results().clientRect = {0, 0, 484, 461};
    ExplorerProc(fake::WINDOW, WM_SHOWWINDOW, 1, 0);
    fake::clearJournal();
  }

  LResult send(std::uint32_t message, WParam wParam = 0, LParam lParam = 0) {
    return ExplorerProc(fake::WINDOW, message, wParam, lParam);
  }

  // A mouse position as the messages carry it, 16 bits a coordinate.
  static LParam at(int x, int y) {
    return static_cast<LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(x & 0xFFFF));
  }

  test_support::WorkingFolder folder{"haldrun-explorer"};
};

}  // namespace viewer_test
