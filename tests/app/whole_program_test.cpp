// The whole program on the fake platform, from its start to its exit status:
// a terrain file in a folder of the test's own, the window shown and sized,
// frames drawn, keys pressed and Esc.
#include "startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace {

using namespace viewer_test;
namespace fs = std::filesystem;

// A working directory of the test's own holding "myterrain.txt"; the one
// before is restored and the folder removed afterwards.
class TerrainFolder {
 public:
  explicit TerrainFolder(const std::string& text) : previous_(fs::current_path()) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = fs::temp_directory_path() /
              ("haldrun-whole-program-" + std::to_string(stamp) + "-" +
               std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "myterrain.txt") << text;
    fs::current_path(folder_);
  }
  ~TerrainFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
  }
  TerrainFolder(const TerrainFolder&) = delete;
  TerrainFolder& operator=(const TerrainFolder&) = delete;

 private:
  fs::path previous_;
  fs::path folder_;
};

// A 7 x 7 terrain, one row of heights to a line.
std::string terrainText() {
  std::string text = "{7, 7, 0, 0, 0,\n {";
  for (int n = 0; n < 49; ++n) {
    text += std::to_string(n % 5) + (n == 48 ? "}}\n" : (n % 7 == 6 ? ",\n  " : ", "));
  }
  return text;
}

std::string lookAt(double x, double y, double z) {
  return "gluLookAt(" + d(x) + ", " + d(y) + ", " + d(z) + ", 0, 0, 0, 0, 1, 0)";
}

TEST(WholeProgram, RunsFromStartToExitStatusZero) {
  const TerrainFolder folder(terrainText());
  shell = ShellState{};
  scene = SceneState{};
  fake::install();
  // The show and the first size come from the window's creation; then one
  // frame, Z; one more, a size message; one more, Left and Esc.
  fake::postMessage(WM_KEYDOWN, 'Z', 0x002C0001, 1);
  fake::postMessage(WM_SIZE, 0, (461 << 16) | 484, 2);
  fake::postMessage(WM_KEYDOWN, VK_LEFT, 0x014B0001, 3);
  fake::postMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001, 3);

  EXPECT_EQ(fake::runToExit([] { runHaldrun(3); }), 0);

  const std::string window = std::to_string(fake::WINDOW);
  EXPECT_EQ(fake::journalOf("SetWindowTextA("),
            std::vector<std::string>{"SetWindowTextA(" + window + ", \"ZizodeZezez\")"});
  EXPECT_EQ(fake::journalOf("glViewport("),
            std::vector<std::string>(3, "glViewport(0, 0, 484, 461)"));
  EXPECT_EQ(fake::journalOf("PostMessageA("),
            std::vector<std::string>{"PostMessageA(" + window + ", 2, 27, 65537)"});
  // Each frame views from where the sweep and the keys left the eye; the
  // last is drawn after the quit message.
  EXPECT_EQ(fake::journalOf("gluLookAt("),
            (std::vector<std::string>{lookAt(256, 256, 256), lookAt(261, 256, 261),
                                      lookAt(266, 256, 261), lookAt(266, 256, 261)}));
  EXPECT_EQ(fake::framesPresented(), 4u);
  // Four quadrilaterals of the 7 x 7 grid at step 3, the cross and the cube.
  EXPECT_EQ(fake::journalOf("glVertex3f(").size(), 4u * (4 * 4 + 6 + 24));
  EXPECT_TRUE(fake::journalOf("frame limit reached").empty());
  EXPECT_EQ(fake::journal().back(), "ExitProcess(0)");
}

}  // namespace
