// The whole program on the fake platform, from its start to its exit status:
// a terrain file in a folder of the test's own, the floating-point masks set
// first, the window shown and sized, frames drawn, keys pressed and Esc. A
// run that never ends is stopped by the bound of test_deadline.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"
#include "frame_renderer.h"
#include "shaded_surface.h"
#include "startup.h"
#include "terrain_file.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;
namespace fs = std::filesystem;

// A working directory of the test's own holding "myterrain.txt"; the one
// before is restored and the folder removed afterwards.
class TerrainFolder {
 public:
  // With no text the folder holds no terrain file.
  explicit TerrainFolder(const char* text) : folder_("haldrun-whole-program") {
    if (text != nullptr) std::ofstream(folder_ / TERRAIN_FILE_NAME) << text;
  }

 private:
  test_support::WorkingFolder folder_;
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

bool contains(const std::vector<std::string>& lines, std::string_view part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(WholeProgram, RunsFromStartToExitStatusZero) {
  const TerrainFolder folder(terrainText().c_str());
  shell = ShellState{};
  scene = SceneState(3);
  fake::install();
  // The show and the first size come from the window's creation; then one
  // frame, Z; one more, a size message; one more, Left and Esc.
  fake::postMessage(WM_KEYDOWN, 'Z', 0x002C0001, 1);
  fake::postMessage(WM_SIZE, 0, (461 << 16) | 484, 2);
  fake::postMessage(WM_KEYDOWN, VK_LEFT, 0x014B0001, 3);
  fake::postMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001, 3);

  EXPECT_EQ(fake::runToExit([] { runHaldrun(BUILDS[buildIndex('a')]); }), 0);

  EXPECT_EQ(fake::journal().front(), "maskFloatingPointExceptions()");
  EXPECT_EQ(fake::journalOf("maskFloatingPointExceptions(").size(), 1u);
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

// The start-up registers the display hook before the run loop: checked
// directly, with Esc waiting from the start, so that a run without the hook
// (which would present no frame and never reach the fake's frame limit)
// ends at once and fails here rather than at the test's time bound.
TEST(WholeProgram, TheDisplayHookIsRegisteredBeforeTheRunLoop) {
  const TerrainFolder folder(terrainText().c_str());
  shell = ShellState{};
  fake::install();
  fake::postMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0);

  EXPECT_EQ(fake::runToExit([] { runHaldrun(BUILDS[buildIndex('a')]); }), 0);

  EXPECT_EQ(shell.displayHook, &display);
  EXPECT_EQ(fake::framesPresented(), 1u) << "the last frame, after the quit message";
}

// Build S from start to exit: its surface prepared from the terrain read
// (the range of the heights found), its texture and list made once when the
// window is shown, and every frame calling the list; its loop draws no
// frame after the quit message.
TEST(WholeProgram, BuildSRunsFromStartToExitStatusZero) {
  const TerrainFolder folder(terrainText().c_str());
  shell = ShellState{};
  fake::install();
  fake::postMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001, 2);

  EXPECT_EQ(fake::runToExit([] { runHaldrun(BUILDS[buildIndex('s')]); }), 0);

  ASSERT_NE(shadedSurface.colours, nullptr);
  EXPECT_EQ(shadedSurface.colours->range.lowest, 0);
  EXPECT_EQ(shadedSurface.colours->range.highest, 4);
  EXPECT_EQ(fake::journalOf("gluBuild2DMipmaps("),
            std::vector<std::string>{"gluBuild2DMipmaps(3553, 3, 7, 7, 6407, 5121)"});
  EXPECT_EQ(fake::journalOf("glNewList(").size(), 1u);
  EXPECT_EQ(fake::journalOf("glCallList(").size(), fake::framesPresented());
  EXPECT_EQ(fake::framesPresented(), 2u);
  EXPECT_EQ(fake::journal().back(), "ExitProcess(0)");
}

// Every library is bound before the terrain file is opened, and the terrain
// is read and checked before any window exists.
TEST(WholeProgram, StartUpOrder) {
  struct Case {
    const char* what;
    const char* terrain;         // nullptr: no terrain file
    const char* missingLibrary;  // nullptr: all present
    const char* box;             // a part of the one box's journal line; nullptr: no box
    bool fatalReport;
    std::size_t libraryLoads;
  };
  const Case cases[] = {
      {"missing library, missing terrain", nullptr, "glu32.dll", "\"Can't load glu32.dll.\"", false,
       8},
      {"missing library, bad terrain", "{", "opengl32.dll",
       "\"Missing a required dll file: opengl32.dll\"", false, 7},
      {"missing terrain", nullptr, nullptr, nullptr, true, 8},
      {"syntax error", "{1, 2 3}", nullptr, "myterrain.txt has an error at line 1, column 7", false,
       8},
      {"premature end", "{7, 7, 0,", nullptr, "myterrain.txt ends at line 1", false, 8},
      {"too few elements", "{7, 7, 0, 0, 0}", nullptr, "at least six elements", false, 8},
      {"heights too short", "{7, 7, 0, 0, 0, {1, 2, 3}}", nullptr, "needs 49 heights", false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TerrainFolder folder(c.terrain);
    shell = ShellState{};
    scene = SceneState(3);
    fake::install();
    if (c.missingLibrary != nullptr) fake::dropLibrary(c.missingLibrary);

    EXPECT_EQ(fake::runToExit([] { runHaldrun(BUILDS[buildIndex('a')]); }), 1);

    // The floating-point exceptions are masked once, before anything else.
    EXPECT_EQ(fake::journal().front(), "maskFloatingPointExceptions()");
    EXPECT_EQ(fake::journalOf("maskFloatingPointExceptions(").size(), 1u);
    EXPECT_EQ(fake::journalOf("LoadLibraryA(").size(), c.libraryLoads);
    const std::vector<std::string> boxes = fake::journalOf("MessageBoxA(");
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(contains(boxes, c.box)) << boxes.front();
    }
    EXPECT_EQ(fake::errorOutput().find("Fatal run-time error") != std::string::npos, c.fatalReport);
    EXPECT_EQ(fs::exists("ex.err"), c.fatalReport);
    EXPECT_TRUE(fake::journalOf("RegisterClassExA(").empty());
    EXPECT_TRUE(fake::journalOf("CreateWindowExA(").empty());
    EXPECT_EQ(fake::journal().back(), "ExitProcess(1)");
  }
}

}  // namespace
