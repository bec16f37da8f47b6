// The terrain file that build S shows, on the fake platform: the Open
// dialog's answers (cancelled, refused, accepted), the file read again, and
// no file held open once it is read.
#include "shown_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "explorer_fixture.h"
#include "explorer_frame.h"

namespace {

using namespace viewer_test;

using ShownFile = ExplorerTest;

const std::string WINDOW = std::to_string(fake::WINDOW);

// The dialog on terrain files, owned by the window, from the shown file's
// folder; cancelled, it changes nothing.
TEST_F(ShownFile, TheOpenDialogCancelledChangesNothing) {
  show();
  const std::int64_t columns = scene.columnCount;
  send(WM_CHAR, 0x0F, 1);  // Ctrl + O
  const std::vector<std::string> dialogs = fake::journalOf("GetOpenFileNameA(");
  ASSERT_EQ(dialogs.size(), 1u);
  // The journal writes a backslash as two.
  std::string start;
  for (const char c : ansiText(folderOf(fullPath(L"hill.txt")))) {
    start.append(c == '\\' ? 2 : 1, c);
  }
  EXPECT_EQ(dialogs[0], "GetOpenFileNameA(" + WINDOW +
                            ", \"Terrain files (*.txt)|*.txt|All files (*.*)|*.*\", 4096, " +
                            (start.empty() ? std::string("0") : "\"" + start + "\"") +
                            ", \"Open a terrain file\", 530444)");
  EXPECT_EQ(scene.columnCount, columns);
  EXPECT_TRUE(fake::journalOf("MessageBoxA(").empty());
  EXPECT_TRUE(fake::journalOf("glNewList(").empty());
}

// A file the build can't draw is refused with the start-up's box, which
// names it; the shown terrain stays and is still drawn.
TEST_F(ShownFile, ARefusedFileGetsTheStartUpsBoxAndTheShownTerrainStays) {
  show();
  struct Case {
    const char* name;
    const char* text;  // nullptr: no such file
    const char* box;
  };
  const Case cases[] = {
      {"short.txt", "{7, 7, 0, 0, 0, {1, 2, 3}}",
       "\"The terrain in short.txt has 7 columns and 7 rows, for which build S needs 49 heights"},
      {"broken.txt", "{7, 7, 0 0",
       "\"The terrain file broken.txt has an error at line 1, column 10"},
      {"missing.txt", nullptr, "\"The terrain file missing.txt can't be opened: "},
  };
  const double* heights = scene.heights;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text != nullptr) writeFile(c.name, c.text);
    fake::openFileAnswer() = c.name;
    fake::clearJournal();
    send(WM_COMMAND, 101, 0);  // File, Open...
    const std::vector<std::string> boxes = fake::journalOf("MessageBoxA(");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("\"Error\", 16)"), std::string::npos) << boxes[0];
    EXPECT_EQ(scene.heights, heights);
    EXPECT_EQ(explorer.shownFile, L"hill.txt");
    EXPECT_EQ(scene.columnCount, 17);
    EXPECT_TRUE(fake::journalOf("glNewList(").empty());
  }
}

// A file accepted replaces the shown one in the same window: its surface
// made under the same list and texture names, the camera framed anew from
// the south, the title naming it.
TEST_F(ShownFile, AnAcceptedFileIsShownInTheSameWindow) {
  show();
  send(WM_KEYDOWN, VK_LEFT, 1);
  writeFile("other.txt", terrainText(5, 3, [](int c, int r) { return c * r; }));
  fake::openFileAnswer() = "other.txt";
  fake::clearJournal();
  send(WM_CHAR, 0x0F, 1);
  EXPECT_EQ(scene.columnCount, 5);
  EXPECT_EQ(scene.rowCount, 3);
  EXPECT_EQ(explorer.shownFile, L"other.txt");
  EXPECT_EQ(explorer.landscape.range.highest, 15);
  EXPECT_EQ(fake::journalOf("gluBuild2DMipmaps("),
            std::vector<std::string>{"gluBuild2DMipmaps(3553, 3, 5, 3, 6407, 5121)"});
  EXPECT_EQ(fake::journalOf("glBindTexture(3553, 1)").size(), 2u) << "made, then bound in the list";
  EXPECT_EQ(fake::journalOf("glNewList("), std::vector<std::string>{"glNewList(1, 4864)"});
  EXPECT_TRUE(fake::journalOf("glGenLists(").empty());
  EXPECT_TRUE(fake::journalOf("glGenTextures(").empty());
  EXPECT_DOUBLE_EQ(explorer.camera.azimuth, 180);
  EXPECT_TRUE(explorer.framed);
  EXPECT_EQ(fake::journalOf("SetWindowTextA("),
            std::vector<std::string>{"SetWindowTextA(" + WINDOW + ", \"ZizodeZezez - other.txt\")"});
  EXPECT_TRUE(fake::journalOf("MessageBoxA(").empty());
}

// A grid of one row or one column draws nothing and need hold no heights:
// it is shown (an empty landscape), turned, zoomed and drawn nearer than
// framed without a height read (the sanitizers would see one).
TEST_F(ShownFile, AGridThatDrawsNothingIsShownWithoutReadingAHeight) {
  show();
  for (const char* text : {"{1000, 1, 0, 0, 0, {}}", "{1, 700, 0, 0, 0, {}}"}) {
    writeFile("line.txt", text);
    fake::openFileAnswer() = "line.txt";
    send(WM_CHAR, 0x0F, 1);
    EXPECT_EQ(explorer.shownFile, L"line.txt") << text;
    EXPECT_EQ(explorer.landscape.range.lowest, 0) << text;
    send(WM_KEYDOWN, VK_LEFT, 1);
    for (int notch = 0; notch < 12; ++notch) send(WM_KEYDOWN, VK_PRIOR, 1);
    drawExplorerFrame();
    EXPECT_TRUE(fake::journalOf("MessageBoxA(").empty()) << text;
  }
}

// The shown file is closed once read: another program may replace it (or
// remove it), and F5 shows what it holds then, the camera where it was.
TEST_F(ShownFile, TheShownFileIsClosedAndF5ReadsItAgain) {
  show();
  EXPECT_EQ(scene.terrainFile, nullptr);
  ASSERT_EQ(std::remove("hill.txt"), 0) << "the file is not held open";
  writeFile("hill.txt", terrainText(17, 17, [](int c, int) { return c; }));
  send(WM_KEYDOWN, VK_RIGHT, 1);
  const OrbitCamera turned = explorer.camera;
  fake::clearJournal();
  send(WM_KEYDOWN, VK_F5, 1);
  EXPECT_EQ(explorer.landscape.range.highest, 17);
  EXPECT_EQ(explorer.camera.azimuth, turned.azimuth);
  EXPECT_EQ(fake::journalOf("glNewList(").size(), 1u);
  // Gone: the box says so, and the terrain stays.
  ASSERT_EQ(std::remove("hill.txt"), 0);
  fake::clearJournal();
  send(WM_COMMAND, 102, 0);  // File, Reload
  ASSERT_EQ(fake::journalOf("MessageBoxA(").size(), 1u);
  EXPECT_EQ(explorer.landscape.range.highest, 17);
}

}  // namespace
