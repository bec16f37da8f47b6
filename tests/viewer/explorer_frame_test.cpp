// Build S's frame on the fake platform: the camera's perspective and view
// with the exaggeration, the surface's list once, the overlay (legend,
// north arrow, hint, help) over it; the turntable by the time; frames only
// while something moves.
#include "explorer_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "explorer_fixture.h"
#include "overlay.h"
#include "render_state.h"

namespace {

using namespace viewer_test;

using ExplorerFrame = ExplorerTest;

std::vector<std::string> frameJournal() {
  fake::clearJournal();
  drawExplorerFrame();
  std::vector<std::string> lines = fake::journal();
  fake::clearJournal();
  return lines;
}

// The texts of a journal's glCallLists, in order.
std::vector<std::string> textsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> texts;
  for (const std::string& line : lines) {
    if (line.rfind("glCallLists(", 0) != 0) continue;
    const std::size_t open = line.find('"');
    texts.push_back(line.substr(open + 1, line.size() - open - 3));
  }
  return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ExplorerFrame, TheViewAndTheSurfaceAsTheCameraSaysThenTheOverlay) {
  show();
  send(WM_CHAR, 'e', 1);  // exaggerated 1.25 times
  send(WM_KEYDOWN, VK_LEFT, 1);
  send(WM_KEYDOWN, VK_PRIOR, 1);  // nearer than framed
  const std::vector<std::string> lines = frameJournal();
  const OrbitView& view = explorerView();
  EXPECT_DOUBLE_EQ(view.exaggeration, 1.25);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "glClear(16640)",
                      "glMatrixMode(5889)",
                      "glLoadIdentity()",
                      "gluPerspective(" + d(FIELD_OF_VIEW_DEGREES) + ", " + d(view.aspect) + ", " + d(view.nearPlane) + ", " +
                          d(view.farPlane) + ")",
                      "glMatrixMode(5888)",
                      "glLoadIdentity()",
                      "gluLookAt(" + d(view.eye[0]) + ", " + d(view.eye[1]) + ", " + d(view.eye[2]) +
                          ", " + d(view.target[0]) + ", " + d(view.target[1]) + ", " +
                          d(view.target[2]) + ", " + d(view.up[0]) + ", " + d(view.up[1]) + ", " +
                          d(view.up[2]) + ")",
                      "glTranslatef(0, " + f(view.base * (1 - 1.25)) + ", 0)",
                  }));
  EXPECT_DOUBLE_EQ(view.aspect, 484.0 / (461 - fake::MENU_BAR_HEIGHT));
  // Moved off the framing: the chunks, compiled at their first frame, their
  // heights holding the scale.
  const auto starting = [&lines](const std::string& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(starting("glScalef("), 0);
  EXPECT_GT(starting("glNewList("), 0);
  EXPECT_EQ(starting("glNewList("), starting("glCallList("));
  // The overlay in window pixels, the state the next frame expects put back.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "glOrtho(0, 484, 0, " + std::to_string(461 - fake::MENU_BAR_HEIGHT) + ", -1, 1)"),
            lines.end());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"glEnable(2896)", "glEnable(3553)", "glEnable(2929)", "glEnable(3042)"}));
  // The legend's heights as the file holds them, the exaggeration, the N.
  const std::vector<std::string> texts = textsOf(lines);
  EXPECT_TRUE(holds(texts, heightLabel(explorer.landscape.range.highest))) << ::testing::PrintToString(texts);
  EXPECT_TRUE(holds(texts, heightLabel(explorer.landscape.range.lowest)));
  EXPECT_TRUE(holds(texts, "heights"));
  EXPECT_TRUE(holds(texts, "x1.25"));
  EXPECT_TRUE(holds(texts, "N"));
}

// Framed, the whole landscape is the shaded surface's one list, scaled by
// the exaggeration after the frame's lift.
// The framed view, and any view from as far as the framing or farther,
// calls the whole surface's list.
class SeenWhole : public ExplorerFrame, public ::testing::WithParamInterface<std::vector<WParam>> {};

TEST_P(SeenWhole, CallsTheWholeSurfacesListScaled) {
  show();
  send(WM_CHAR, 'e', 1);  // the framing stays
  for (const WParam key : GetParam()) send(WM_KEYDOWN, key, 1);
  const std::vector<std::string> lines = frameJournal();
  const auto lift = std::find(lines.begin(), lines.end(),
                              "glTranslatef(0, " + f(explorerView().base * (1 - 1.25)) + ", 0)");
  ASSERT_NE(lift, lines.end());
  EXPECT_EQ(std::vector<std::string>(lift + 1, lift + 3),
            (std::vector<std::string>{"glScalef(1, 1.25, 1)", "glCallList(1)"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "glCallList(1)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Views, SeenWhole,
                         ::testing::Values(std::vector<WParam>{}, std::vector<WParam>{VK_LEFT},
                                           std::vector<WParam>{VK_NEXT, VK_UP}));

// --detail full draws even the framed view as every grid point, sent
// directly, with no list kept.
TEST_F(ExplorerFrame, FullDetailSendsEveryGridPointEvenFramed) {
  explorer.options.fullDetail = true;
  show();
  const std::vector<std::string> lines = frameJournal();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "glCallList(1)"), 0);
  EXPECT_TRUE(fake::journalOf("glNewList(").empty());
  // The hill's 17 x 17 points, each sent once or more.
  const auto vertices = std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("glVertex3f(", 0) == 0; });
  EXPECT_GE(vertices, 17 * 17 + 16 * 17);
}

TEST_F(ExplorerFrame, TheHintShowsUntilTheFirstInputAndF1ShowsTheKeys) {
  show();
  std::vector<std::string> texts = textsOf(frameJournal());
  EXPECT_TRUE(holds(texts, "drag") && holds(texts, "right-drag") && holds(texts, "wheel") &&
              holds(texts, "F1"))
      << ::testing::PrintToString(texts);
  send(WM_MOUSEWHEEL, static_cast<WParam>(WHEEL_DELTA) << 16, 0);
  texts = textsOf(frameJournal());
  EXPECT_FALSE(holds(texts, "right-drag"));
  EXPECT_FALSE(holds(texts, "Ctrl"));
  send(WM_KEYDOWN, VK_F1, 1);
  texts = textsOf(frameJournal());
  EXPECT_TRUE(holds(texts, "Ctrl") && holds(texts, "Esc") && holds(texts, "quit"));
  send(WM_KEYDOWN, VK_F1, 1);
  EXPECT_FALSE(holds(textsOf(frameJournal()), "Esc"));
}

// Where the font's space moves the raster position not at all, it is given
// half an n's width, and each word is placed on its own.
TEST_F(ExplorerFrame, ASpaceThatMovesNothingIsGivenHalfAnN) {
  fake::results().spaceMoves = false;
  show();
  EXPECT_EQ(explorer.font.advance[' ' - FIRST_GLYPH], 4);
  const std::vector<std::string> lines = frameJournal();
  std::vector<float> wordsAt;  // the raster positions of the hint's first words, each after its shadow
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n] == "glCallLists(4, 5121, \"drag\")" || lines[n] == "glCallLists(2, 5121, \"to\")") {
      float x = 0;
      std::sscanf(lines[n - 1].c_str(), "glRasterPos2f(%f", &x);
      wordsAt.push_back(x);
    }
  }
  ASSERT_GE(wordsAt.size(), 4u) << "each word and its shadow";
  EXPECT_EQ(wordsAt[2] - wordsAt[0], 4 * 7 + 4) << "\"drag\" and a space";
}

TEST_F(ExplorerFrame, NoLegendLeavesTheLegendAndTheArrowOut) {
  explorer.options.legend = false;
  explorer.hintShown = false;
  show();
  const std::vector<std::string> lines = frameJournal();
  EXPECT_TRUE(textsOf(lines).empty());
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("glBegin(", 0) == 0; }));
}

// The north arrow points where north shows: up from the south, to the
// right from the east (looking west), down from the north.
TEST_F(ExplorerFrame, TheNorthArrowPointsNorth) {
  show();
  struct Case {
    double azimuth;
    double dx, dy;  // the tip from the middle, in overlay pixels (y up)
  };
  const Case cases[] = {{180, 0, 1}, {90, 1, 0}, {0, 0, -1}, {270, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    placeCamera(explorer.camera, explorer.landscape, c.azimuth, 90, 1);
    const std::vector<std::string> lines = frameJournal();
    const auto triangles = std::find(lines.begin(), lines.end(), "glBegin(4)");
    ASSERT_NE(triangles, lines.end());
    // The first vertex is the tip, the next two the ends of its base.
    const auto point = [](const std::string& line) {
      float x = 0, y = 0;
      std::sscanf(line.c_str(), "glVertex3f(%f, %f", &x, &y);
      return std::pair{x, y};
    };
    const auto tip = point(*(triangles + 2));
    const auto left = point(*(triangles + 3));
    const auto right = point(*(triangles + 4));
    const float middleX = (left.first + right.first) / 2;
    const float middleY = (left.second + right.second) / 2;
    EXPECT_NEAR(tip.first - middleX, 16 * c.dx, 1e-3);
    EXPECT_NEAR(tip.second - middleY, 16 * c.dy, 1e-3);
  }
}

// One turn a minute by the clock, a late frame turning no farther than a
// tenth of a second would; off, the clock is not read.
TEST_F(ExplorerFrame, TheTurntableTurnsByTheTime) {
  show();
  struct Case {
    std::uint32_t time;
    double azimuth;
  };
  const Case cases[] = {{1000, 180}, {1050, 180.3}, {1150, 180.9}, {9000, 181.5}, {9020, 181.62}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    fake::results().time = c.time;
    displayExplorer();
    EXPECT_NEAR(explorer.camera.azimuth, c.azimuth, 1e-9);
  }
  send(WM_KEYDOWN, VK_SPACE, 1);
  fake::clearJournal();
  fake::results().time = 20000;
  displayExplorer();
  EXPECT_TRUE(fake::journalOf("timeGetTime(").empty());
  EXPECT_NEAR(explorer.camera.azimuth, 181.62, 1e-9);
}

// Frames while the turntable turns, a change waits, or a picture is due;
// none while minimised or when nothing moves.
TEST_F(ExplorerFrame, FramesOnlyWhileSomethingMoves) {
  show();
  EXPECT_TRUE(explorerWantsFrames());
  send(WM_KEYDOWN, VK_SPACE, 1);  // the turntable off
  displayExplorer();
  EXPECT_FALSE(explorerWantsFrames());
  send(WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_TRUE(explorerWantsFrames());
  fake::clearJournal();
  displayExplorer();
  EXPECT_EQ(fake::journalOf("SwapBuffers(").size(), 1u);
  EXPECT_FALSE(explorerWantsFrames());
  // A mouse that moves without a button moves nothing.
  send(WM_MOUSEMOVE, 0, at(100, 100));
  EXPECT_FALSE(explorerWantsFrames());
  // Minimised with the turntable on: no frames until it is restored.
  send(WM_KEYDOWN, VK_SPACE, 1);
  fake::results().clientRect = {0, 0, 0, 0};
  send(WM_SIZE, 1, 0);
  EXPECT_FALSE(explorerWantsFrames());
  fake::clearJournal();
  send(WM_PAINT);
  EXPECT_TRUE(fake::journalOf("SwapBuffers(").empty());
  fake::results().clientRect = {0, 0, 300, 200};
  send(WM_SIZE, 0, (200 << 16) | 300);
  EXPECT_TRUE(explorerWantsFrames());
  EXPECT_EQ(explorer.camera.viewportWidth, 300);
}

// Painting draws S's frame and presents it: a window uncovered while
// nothing moves shows its picture.
TEST_F(ExplorerFrame, PaintDrawsTheFrameAndPresentsIt) {
  show();
  const std::vector<std::string> frame = frameJournal();
  send(WM_PAINT);
  std::vector<std::string> expected = {"BeginPaint(8192, " + address(&paint) + ")"};
  append(expected, frame);
  expected.push_back("SwapBuffers(12288)");
  expected.push_back("EndPaint(8192, " + address(&paint) + ")");
  expectJournal(expected);
}

}  // namespace
