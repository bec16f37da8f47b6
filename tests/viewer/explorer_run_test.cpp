// Build S from its start to its exit status on the fake platform: its
// command line (a picture written, a scripted view, a usage error, a file
// that is not there), and builds A, B and C, which look at no argument and
// call nothing of S's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "explorer_shot.h"
#include "explorer_fixture.h"
#include "png_reading.h"
#include "startup.h"

namespace {

using namespace viewer_test;

std::vector<std::uint8_t> bytesOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fake's glReadPixels pattern as a picture of width x height read in
// tiles of the client's size: each tile's pixels counted from its own
// bottom left corner.
std::vector<std::uint8_t> tiledPattern(std::int32_t width, std::int32_t height, std::int32_t tileWidth,
                                       std::int32_t tileHeight) {
  std::vector<std::uint8_t> rgb;
  for (std::int32_t row = height - 1; row >= 0; --row) {
    for (std::int32_t column = 0; column < width; ++column) {
      for (std::int32_t channel = 0; channel < 3; ++channel) {
        rgb.push_back(fake::pixelByte(column % tileWidth, row % tileHeight, channel));
      }
    }
  }
  return rgb;
}

class ExplorerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    shell = ShellState{};
    scene = SceneState(1);
    fake::install();
    writeFile("myterrain.txt", hillText());
  }

  int run(char build, const std::vector<std::wstring>& arguments) {
    return fake::runToExit([&] { runHaldrun(BUILDS[buildIndex(build)], arguments); });
  }

  test_support::WorkingFolder folder{"haldrun-explorer-run"};
};

// --shot: the window sized to the picture through its outer size, one
// frame drawn, read and written as a PNG; status 0.
TEST_F(ExplorerRun, AShotWritesThePictureAndEndsWithStatusZero) {
  EXPECT_EQ(run('s', {L"--view", L"135,35,1", L"--size", L"80,64", L"--shot", L"out.png"}), 0);
  // 484 x 461 at creation, less the menu bar; the outer 500 x 500 changed by as much.
  EXPECT_EQ(fake::journalOf("SetWindowPos("),
            std::vector<std::string>{"SetWindowPos(8192, 0, 0, 0, 96, 123, 22)"});
  EXPECT_EQ(fake::journalOf("glReadPixels("),
            std::vector<std::string>{"glReadPixels(0, 0, 80, 64, 6408, 5121)"});
  EXPECT_EQ(fake::journalOf("SwapBuffers(").size(), 0u);
  const ReadPng png = readPng(bytesOf("out.png"));
  ASSERT_EQ(png.problem, "");
  EXPECT_EQ(png.width, 80);
  EXPECT_EQ(png.height, 64);
  EXPECT_EQ(png.rgb, tiledPattern(80, 64, 80, 64));
  EXPECT_EQ(explorer.camera.azimuth, 135);
  EXPECT_EQ(fake::journal().back(), "ExitProcess(0)");
}

TEST_F(ExplorerRun, AShotThatCannotBeWrittenEndsWithStatusOneNamingIt) {
  std::ofstream("notes.png") << "my notes";
  EXPECT_EQ(run('s', {L"--shot", L"notes.png"}), 1);
  EXPECT_NE(fake::errorOutput().find("The picture notes.png can't be written"), std::string::npos)
      << fake::errorOutput();
  std::ifstream in("notes.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "my notes");
}

// A command line that can't be followed: the usage on the error output and
// status 2, before any window.
TEST_F(ExplorerRun, AUsageErrorEndsWithStatusTwo) {
  EXPECT_EQ(run('s', {L"--view", L"180,100,1"}), USAGE_STATUS);
  EXPECT_EQ(fake::errorOutput().rfind("haldrun-s.exe: --view's ELEVATION must be from 3 to 90 degrees", 0), 0u)
      << fake::errorOutput();
  EXPECT_TRUE(fake::journalOf("CreateWindowExA(").empty());
  EXPECT_EQ(fake::journal().back(), "ExitProcess(2)");
}

// A file named on the command line that is not there gets the box naming
// it; a missing myterrain.txt the fatal report of builds A, B and C.
TEST_F(ExplorerRun, AFileThatIsNotThereIsReported) {
  EXPECT_EQ(run('s', {L"nowhere.txt"}), 1);
  const std::vector<std::string> boxes = fake::journalOf("MessageBoxA(");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("\"The terrain file nowhere.txt can't be opened: "), std::string::npos) << boxes[0];
  EXPECT_TRUE(fake::journalOf("CreateWindowExA(").empty());
  std::remove("myterrain.txt");
  fake::install();
  EXPECT_EQ(run('s', {}), 1);
  EXPECT_NE(fake::errorOutput().find("Fatal run-time error:\nbad file number (-1)"), std::string::npos);
}

// A scripted view opens there with the turntable off and no hint; the
// window's title names the file; the class takes double-clicks.
TEST_F(ExplorerRun, AScriptedViewOpensThereAndTheTitleNamesTheFile) {
  writeFile("N47E011.txt", hillText());
  fake::postMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001, 1);
  EXPECT_EQ(run('s', {L"N47E011.txt", L"--view", L"90,60,0.5"}), 0);
  EXPECT_EQ(explorer.camera.azimuth, 90);
  EXPECT_EQ(explorer.camera.elevation, 60);
  EXPECT_FALSE(explorer.turntable);
  EXPECT_FALSE(explorer.hintShown);
  EXPECT_EQ(fake::journalOf("SetWindowTextA(").back(), "SetWindowTextA(8192, \"ZizodeZezez - N47E011.txt\")");
  EXPECT_EQ(fake::registeredClassBytes()[4], CS_OWNDC | CS_DBLCLKS);
  EXPECT_EQ(fake::framesPresented(), 1u) << "one frame for the view, then nothing moves";
  const std::vector<std::string>& journal = fake::journal();
  const auto frame = std::find(journal.begin(), journal.end(), "SwapBuffers(12288)");
  EXPECT_TRUE(std::none_of(frame, journal.end(), [](const std::string& line) {
    return line.rfind("PeekMessageA(", 0) == 0;
  })) << "it waits for each message in GetMessageA";
}

// Builds A, B and C take no argument and call nothing of build S's: their
// run is the same with S's command line as without.
TEST_F(ExplorerRun, BuildsABAndCLookAtNoArgument) {
  // 16 points a side: every build's grid step reaches the last row.
  writeFile("myterrain.txt", terrainText(16, 16, [](int c, int r) { return c + r; }));
  for (const char build : {'a', 'b', 'c'}) {
    SCOPED_TRACE(build);
    std::vector<std::vector<std::string>> journals;
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L"--view", L"90,60,0.5", L"other.txt"}}) {
      shell = ShellState{};
      scene = SceneState(1);
      fake::install();
      fake::postMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001, 2);
      EXPECT_EQ(run(build, arguments), 0);
      journals.push_back(fake::journal());
    }
    EXPECT_EQ(journals[0], journals[1]);
    for (const char* call : {"SetMenu(", "CreateFontA(", "SetCapture(", "timeGetTime(", "gluPerspective(",
                             "GetOpenFileNameA(", "glReadPixels(", "SetWindowPos("}) {
      EXPECT_TRUE(fake::journalOf(call).empty()) << call;
    }
  }
}

// A picture larger than the client area is drawn and read in tiles of it,
// the whole picture's viewport moved under each.
using ExplorerShot = ExplorerTest;
TEST_F(ExplorerShot, APictureLargerThanTheWindowIsReadInTiles) {
  explorer.options.sizeGiven = true;
  explorer.options.width = 40;
  explorer.options.height = 30;
  explorer.options.shot = L"tiles.png";
  show();
  fake::results().clientRect = {0, 0, 16, 16};
  takeShot();
  EXPECT_EQ(fake::journalOf("glViewport("),
            (std::vector<std::string>{"glViewport(0, 0, 40, 30)", "glViewport(-16, 0, 40, 30)",
                                      "glViewport(-32, 0, 40, 30)", "glViewport(0, -16, 40, 30)",
                                      "glViewport(-16, -16, 40, 30)", "glViewport(-32, -16, 40, 30)",
                                      "glViewport(0, 0, 16, 16)"}));
  EXPECT_EQ(fake::journalOf("glReadPixels(")[2], "glReadPixels(0, 0, 8, 16, 6408, 5121)");
  EXPECT_EQ(fake::journalOf("glReadPixels(")[5], "glReadPixels(0, 0, 8, 14, 6408, 5121)");
  const ReadPng png = readPng(bytesOf("tiles.png"));
  ASSERT_EQ(png.problem, "");
  EXPECT_EQ(png.rgb, tiledPattern(40, 30, 16, 16));
  EXPECT_EQ(fake::journalOf("PostQuitMessage("), std::vector<std::string>{"PostQuitMessage(0)"});
}

}  // namespace
