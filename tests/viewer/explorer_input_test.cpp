// Build S's window procedure on the fake platform: the first show (menu,
// font, framing), drags with the mouse captured, the wheel at the cursor,
// the keys and the menu's commands, and what it hands to WndProc.
#include "explorer_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "explorer_fixture.h"
#include "explorer_menu.h"

namespace {

using namespace viewer_test;

using ExplorerInput = ExplorerTest;

const std::string WINDOW = std::to_string(fake::WINDOW);

OrbitView viewNow() { return orbitView(explorer.camera, explorer.landscape); }

TEST_F(ExplorerInput, TheFirstShowSetsTheMenuTheFontAndTheFramedCamera) {
  fake::results().clientRect = {0, 0, 484, 461};
  EXPECT_EQ(send(WM_SHOWWINDOW, 1, 0), 0);
  // The menu bar: three menus, the Turntable item checked, then the bar set,
  // which takes its height off the client area.
  EXPECT_EQ(fake::journalOf("CreateMenu(").size(), 1u);
  EXPECT_EQ(fake::journalOf("CreatePopupMenu(").size(), 3u);
  const std::vector<std::string> bar = fake::journalOf("AppendMenuA(32768, ");
  EXPECT_EQ(bar, (std::vector<std::string>{"AppendMenuA(32768, 16, 32769, \"&File\")",
                                           "AppendMenuA(32768, 16, 32770, \"&View\")",
                                           "AppendMenuA(32768, 16, 32771, \"&Help\")"}));
  EXPECT_EQ(fake::journalOf("CheckMenuItem("), std::vector<std::string>{"CheckMenuItem(32770, 202, 8)"});
  EXPECT_EQ(fake::journalOf("SetMenu("), std::vector<std::string>{"SetMenu(" + WINDOW + ", 32768)"});
  EXPECT_EQ(explorer.camera.viewportHeight, 461 - fake::MENU_BAR_HEIGHT);
  // The font's 224 characters, measured.
  EXPECT_EQ(fake::journalOf("wglUseFontBitmapsA("),
            std::vector<std::string>{"wglUseFontBitmapsA(12288, 32, 224, 1)"});
  EXPECT_TRUE(explorer.font.ready);
  EXPECT_EQ(explorer.font.advance['m' - FIRST_GLYPH], 7);
  // Framed from the south at 35 degrees, the turntable on, the title named.
  EXPECT_DOUBLE_EQ(explorer.camera.azimuth, 180);
  EXPECT_DOUBLE_EQ(explorer.camera.elevation, 35);
  EXPECT_DOUBLE_EQ(explorer.camera.distance,
                   framedDistance(explorer.landscape, 1, 35, 484.0 / (461 - fake::MENU_BAR_HEIGHT)));
  EXPECT_TRUE(explorer.turntable);
  EXPECT_EQ(fake::journalOf("SetWindowTextA(").back(), "SetWindowTextA(" + WINDOW + ", \"ZizodeZezez - hill.txt\")");
  // Shown again: the title and a frame, nothing made twice.
  fake::clearJournal();
  send(WM_SHOWWINDOW, 1, 0);
  EXPECT_TRUE(fake::journalOf("CreateMenu(").empty());
  EXPECT_TRUE(fake::journalOf("wglUseFontBitmapsA(").empty());
}

// A left-drag turns: across about the vertical, up and down the elevation;
// the mouse is captured from the press to the release, so a drag that
// leaves the window goes on, and a move after the release turns nothing.
TEST_F(ExplorerInput, ALeftDragTurnsWithTheMouseCaptured) {
  show();
  EXPECT_EQ(send(WM_LBUTTONDOWN, MK_LBUTTON, at(250, 200)), 0);
  EXPECT_EQ(fake::journal(), (std::vector<std::string>{"CheckMenuItem(32770, 202, 0)",
                                                        "SetCapture(" + WINDOW + ")"}));
  EXPECT_FALSE(explorer.turntable) << "the first input stops the turntable";
  EXPECT_FALSE(explorer.hintShown);
  send(WM_MOUSEMOVE, MK_LBUTTON, at(300, 200));
  EXPECT_DOUBLE_EQ(explorer.camera.azimuth, 200);  // 50 pixels, 0.4 degrees each
  send(WM_MOUSEMOVE, MK_LBUTTON, at(300, 225));
  EXPECT_DOUBLE_EQ(explorer.camera.elevation, 45);
  // Out of the window, to the left and far below: the drag goes on.
  send(WM_MOUSEMOVE, MK_LBUTTON, at(-100, 900));
  EXPECT_DOUBLE_EQ(explorer.camera.azimuth, 40);
  EXPECT_DOUBLE_EQ(explorer.camera.elevation, 90);
  fake::clearJournal();
  send(WM_LBUTTONUP, 0, at(-100, 900));
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"ReleaseCapture()"});
  send(WM_MOUSEMOVE, 0, at(10, 10));
  EXPECT_DOUBLE_EQ(explorer.camera.azimuth, 40);
  // Capture taken away mid-drag (another window took it): the drag ends
  // without a release of its own.
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(250, 200));
  fake::clearJournal();
  send(WM_CAPTURECHANGED, 0, 0);
  send(WM_LBUTTONUP, 0, at(250, 200));
  send(WM_MOUSEMOVE, 0, at(280, 200));
  EXPECT_TRUE(fake::journalOf("ReleaseCapture(").empty());
  EXPECT_DOUBLE_EQ(explorer.camera.azimuth, 40);
}

// A right-drag, and a left-drag with Shift, move the landscape: the ground
// point grabbed stays under the cursor. The other button's release does not
// end the drag.
TEST_F(ExplorerInput, RightDragAndShiftLeftDragKeepTheGroundPointUnderTheCursor) {
  struct Case {
    const char* what;
    std::uint32_t down, up;
    WParam buttons;
  };
  const Case cases[] = {{"right", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
                        {"Shift + left", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show();
    Point3 grabbed{};
    ASSERT_TRUE(groundAt(explorer.camera, explorer.landscape, {240.5, 230.5}, grabbed));
    send(c.down, c.buttons, at(240, 230));
    send(c.down == WM_RBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, c.buttons, at(240, 230));
    for (const auto& [x, y] : {std::pair{250, 240}, std::pair{275, 236}, std::pair{290, 250}}) {
      send(WM_MOUSEMOVE, c.buttons, at(x, y));
      Pixel shown;
      ASSERT_TRUE(projectPoint(viewNow(), grabbed, shown));
      EXPECT_NEAR(shown.x, x + 0.5, 1e-6);
      EXPECT_NEAR(shown.y, y + 0.5, 1e-6);
    }
    fake::clearJournal();
    send(c.up, 0, at(290, 250));
    EXPECT_EQ(fake::journal(), std::vector<std::string>{"ReleaseCapture()"});
    EXPECT_EQ(explorer.drag, Drag::NONE);
    // The target settled where the line of sight meets the ground: the
    // picture unchanged.
    Pixel shown;
    ASSERT_TRUE(projectPoint(viewNow(), grabbed, shown));
    EXPECT_NEAR(shown.x, 290.5, 1e-6);
    EXPECT_NEAR(shown.y, 250.5, 1e-6);
    frameLandscape(explorer.camera, explorer.landscape);
  }
}

// The wheel zooms at the last place the mouse moved to (its message gives
// the screen's coordinates), 1.2 times a notch; the point there stays.
TEST_F(ExplorerInput, TheWheelZoomsAtTheCursor) {
  show();
  send(WM_MOUSEMOVE, 0, at(200, 260));
  Point3 under{};
  ASSERT_TRUE(groundAt(explorer.camera, explorer.landscape, {200.5, 260.5}, under));
  const OrbitView before = viewNow();
  const auto reach = [&under](const OrbitView& view) {
    return std::hypot(view.eye[0] - under[0], view.eye[1] - under[1], view.eye[2] - under[2]);
  };
  // Up (away from the user): in; a screen position that is not the window's.
  send(WM_MOUSEWHEEL, static_cast<WParam>(WHEEL_DELTA) << 16, at(900, 900));
  EXPECT_NEAR(reach(viewNow()), reach(before) / 1.2, 1e-9);
  Pixel shown;
  ASSERT_TRUE(projectPoint(viewNow(), under, shown));
  EXPECT_NEAR(shown.x, 200.5, 1e-6);
  EXPECT_NEAR(shown.y, 260.5, 1e-6);
  // Two notches down at once: out by 1.2 squared.
  send(WM_MOUSEWHEEL, static_cast<WParam>(static_cast<std::uint16_t>(-2 * WHEEL_DELTA)) << 16, 0);
  EXPECT_NEAR(reach(viewNow()), reach(before) * 1.2, 1e-9);
  EXPECT_FALSE(explorer.turntable);
}

TEST_F(ExplorerInput, DoubleClickFramesAgain) {
  show();
  const OrbitCamera framed = explorer.camera;
  send(WM_LBUTTONDOWN, MK_LBUTTON, at(100, 100));
  send(WM_MOUSEMOVE, MK_LBUTTON, at(160, 150));
  send(WM_LBUTTONUP, 0, at(160, 150));
  send(WM_MOUSEWHEEL, static_cast<WParam>(WHEEL_DELTA) << 16, 0);
  EXPECT_NE(explorer.camera.distance, framed.distance);
  send(WM_LBUTTONDBLCLK, MK_LBUTTON, at(160, 150));
  send(WM_LBUTTONUP, 0, at(160, 150));
  EXPECT_EQ(explorer.camera.target, framed.target);
  EXPECT_DOUBLE_EQ(explorer.camera.distance,
                   framedDistance(explorer.landscape, 1, explorer.camera.elevation,
                                  static_cast<double>(explorer.camera.viewportWidth) /
                                      explorer.camera.viewportHeight));
  EXPECT_TRUE(explorer.framed);
}

// The camera that the options ask for, placed in the viewport's shape as
// the first show places it: framed without --view or --at, else at the view
// (its distance in framed units) and aimed at the grid point, no longer framed.
TEST_F(ExplorerInput, TheCameraPlacedAsTheOptionsAsk) {
  struct Case {
    const char* name;
    ExplorerOptions options;
    bool framed;
    double azimuth, elevation, distanceInUnits;
    double column, row;  // the grid point looked at; 0: the framing's target
  };
  ExplorerOptions view;
  view.viewGiven = true;
  view.azimuth = 225;
  view.elevation = 20;
  view.distance = 0.5;
  ExplorerOptions at;
  at.atGiven = true;
  at.atColumn = 5;
  at.atRow = 13;
  ExplorerOptions both = view;
  both.atGiven = true;
  both.atColumn = 5;
  both.atRow = 13;
  const Case cases[] = {
      {"none", {}, true, 180, 35, 0, 0, 0},
      {"view", view, false, 225, 20, 0.5, 0, 0},
      {"at", at, false, 180, 35, 0, 5, 13},
      {"view and at", both, false, 225, 20, 0.5, 5, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    explorer.options = c.options;
    explorer.camera = OrbitCamera{};
    explorer.camera.viewportWidth = 500;
    explorer.camera.viewportHeight = 400;
    explorer.framed = !c.framed;
    placeCameraAsAsked();
    const OrbitCamera& camera = explorer.camera;
    EXPECT_EQ(explorer.framed, c.framed);
    EXPECT_DOUBLE_EQ(camera.azimuth, c.azimuth);
    EXPECT_DOUBLE_EQ(camera.elevation, c.elevation);
    const double unit = framedUnit(explorer.landscape, 500.0 / 400);
    if (c.distanceInUnits > 0) {
      EXPECT_NEAR(camera.distance, c.distanceInUnits * unit, 1e-9);
    } else {
      EXPECT_NEAR(camera.distance, framedDistance(explorer.landscape, 1, c.elevation, 500.0 / 400), 1e-9);
    }
    // The 17 x 17 hill spans 255 units: 255 / 16 a grid step, column 9 in the middle.
    const double step = 255.0 / 16;
    EXPECT_NEAR(camera.target[0], c.column > 0 ? (c.column - 9) * step : 0, 1e-9);
    EXPECT_NEAR(camera.target[2], c.row > 0 ? (c.row - 9) * step : 0, 1e-9);
  }
}

// Keys by their codes (WM_KEYDOWN) and by the characters they type
// (WM_CHAR): each one's effect; the keys of builds A, B and C do nothing.
TEST_F(ExplorerInput, KeyTable) {
  struct Case {
    const char* what;
    std::uint32_t message;
    WParam key;
    double azimuth, elevation;
    double distanceFactor;  // of the eye's distance to the ground at the window's middle
    double exaggeration;
    bool turntable, help;
  };
  const Case cases[] = {
      {"Left", WM_KEYDOWN, VK_LEFT, 175, 35, 1, 1, false, false},
      {"Right", WM_KEYDOWN, VK_RIGHT, 185, 35, 1, 1, false, false},
      {"Up", WM_KEYDOWN, VK_UP, 180, 40, 1, 1, false, false},
      {"Down", WM_KEYDOWN, VK_DOWN, 180, 30, 1, 1, false, false},
      {"PgUp", WM_KEYDOWN, VK_PRIOR, 180, 35, 1 / 1.2, 1, false, false},
      {"PgDn", WM_KEYDOWN, VK_NEXT, 180, 35, 1.2, 1, false, false},
      {"+", WM_CHAR, '+', 180, 35, 1 / 1.2, 1, false, false},
      {"=", WM_CHAR, '=', 180, 35, 1 / 1.2, 1, false, false},
      {"-", WM_CHAR, '-', 180, 35, 1.2, 1, false, false},
      {"Home", WM_KEYDOWN, VK_HOME, 180, 35, 1, 1, false, false},
      {"Space", WM_KEYDOWN, VK_SPACE, 180, 35, 1, 1, false, false},
      {"F1", WM_KEYDOWN, VK_F1, 180, 35, 1, 1, false, true},
      {"e", WM_CHAR, 'e', 180, 35, 1, 1.25, false, false},
      {"E", WM_CHAR, 'E', 180, 35, 1, 0.8, false, false},
      {"Z of builds A, B and C", WM_KEYDOWN, 'Z', 180, 35, 1, 1, false, false},
      {"W", WM_KEYDOWN, 'W', 180, 35, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    explorer.windowPrepared = false;
    explorer.inputSeen = false;
    explorer.turntable = true;
    explorer.helpShown = false;
    explorer.exaggerationStep = 0;
    explorer.camera = OrbitCamera{};
    show();
    const double framed = explorer.camera.distance;
    const Pixel middle{explorer.camera.viewportWidth / 2.0, explorer.camera.viewportHeight / 2.0};
    Point3 aim = explorer.camera.target;
    groundAt(explorer.camera, explorer.landscape, middle, aim);
    const auto reach = [&aim](const OrbitView& view) {
      return std::hypot(view.eye[0] - aim[0], view.eye[1] - aim[1], view.eye[2] - aim[2]);
    };
    const double before = reach(viewNow());
    EXPECT_EQ(send(c.message, c.key, 1), 0);
    EXPECT_DOUBLE_EQ(explorer.camera.azimuth, c.azimuth);
    EXPECT_DOUBLE_EQ(explorer.camera.elevation, c.elevation);
    EXPECT_DOUBLE_EQ(explorer.camera.exaggeration, c.exaggeration);
    EXPECT_EQ(explorer.turntable, c.turntable);
    EXPECT_EQ(explorer.helpShown, c.help);
    if (c.distanceFactor != 1) {
      EXPECT_NEAR(reach(viewNow()) / before, c.distanceFactor, 1e-9);
    } else if (c.exaggeration == 1) {
      EXPECT_DOUBLE_EQ(explorer.camera.distance, framed);
    }
    EXPECT_TRUE(fake::journalOf("glTranslatef(").empty());
    EXPECT_TRUE(fake::journalOf("PostMessageA(").empty());
  }
}

TEST_F(ExplorerInput, SpaceTurnsTheTurntableOnAndOffAndChecksItsMenuItem) {
  show();
  send(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_FALSE(explorer.turntable);
  send(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(explorer.turntable);
  send(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(fake::journalOf("CheckMenuItem("),
            (std::vector<std::string>{"CheckMenuItem(32770, 202, 0)", "CheckMenuItem(32770, 202, 8)",
                                      "CheckMenuItem(32770, 202, 0)"}));
  // A turn stops it again; E does not.
  send(WM_KEYDOWN, VK_SPACE, 1);
  send(WM_CHAR, 'e', 1);
  EXPECT_TRUE(explorer.turntable);
  send(WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_FALSE(explorer.turntable);
}

// The exaggeration goes by 1.25 a press from an eighth to eight times, and
// back to exactly 1.
TEST_F(ExplorerInput, ExaggerationStepsAndItsBounds) {
  show();
  struct Case {
    char key;
    int presses;
    double exaggeration;
  };
  const Case cases[] = {{'e', 3, 1.953125}, {'E', 3, 1}, {'e', 20, 8}, {'E', 1, std::pow(1.25, 9)},
                        {'E', 40, 0.125}, {'e', 10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.presses) + " presses of " + c.key);
    for (int n = 0; n < c.presses; ++n) send(WM_CHAR, static_cast<WParam>(c.key), 1);
    EXPECT_DOUBLE_EQ(explorer.camera.exaggeration, c.exaggeration);
  }
}

TEST_F(ExplorerInput, EscAndCloseGoToWndProc) {
  show();
  EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE, 0x00010001), 0);
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"PostMessageA(" + WINDOW + ", 2, 27, 65537)"});
  fake::clearJournal();
  send(WM_CLOSE);
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"PostQuitMessage(0)"});
  fake::clearJournal();
  send(0x0104, 0x73, 0);  // WM_SYSKEYDOWN of Alt + F4, which the system handles
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"DefWindowProcA(" + WINDOW + ", 260, 115, 0)"});
}

// The menu's commands do what their keys do; Exit posts the quit message.
TEST_F(ExplorerInput, MenuCommands) {
  show();
  const auto command = [this](MenuCommand c) {
    fake::clearJournal();
    send(WM_COMMAND, static_cast<WParam>(c), 0);
  };
  command(MenuCommand::TURNTABLE);
  EXPECT_FALSE(explorer.turntable);
  command(MenuCommand::EXAGGERATE_MORE);
  EXPECT_DOUBLE_EQ(explorer.camera.exaggeration, 1.25);
  command(MenuCommand::EXAGGERATE_LESS);
  EXPECT_DOUBLE_EQ(explorer.camera.exaggeration, 1);
  command(MenuCommand::KEYS);
  EXPECT_TRUE(explorer.helpShown);
  send(WM_KEYDOWN, VK_LEFT, 1);
  command(MenuCommand::FRAME);
  EXPECT_TRUE(explorer.framed);
  command(MenuCommand::EXIT);
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"PostQuitMessage(0)"});
  command(MenuCommand::OPEN);
  EXPECT_EQ(fake::journalOf("GetOpenFileNameA(").size(), 1u);
}

}  // namespace
