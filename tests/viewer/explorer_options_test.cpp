// Build S's command line: a table of argument lists, each read to its
// options or refused with what is wrong.
#include "explorer_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row goes through parseExplorerOptions. A refused row is checked by how its problem begins,
// a sound one by its options field by field. The rows need no window or terrain file.
TEST(ExplorerOptions, ArgumentLists) {
  struct Case {
    std::vector<std::wstring> arguments;
    // Only a prefix, so one row can pin the full wording and its neighbours just enough to tell
    // which option was refused.
    const char* problem;  // the start of the problem; "" when the line is sound
    ExplorerOptions options;
  };
  // Starts from default options and sets only what --view should change, so the comparison below
  // also catches a parser that disturbs another field.
  const auto view = [](double a, double e, double d) {
    ExplorerOptions o;
    o.viewGiven = true;
    o.azimuth = a;
    o.elevation = e;
    o.distance = d;
    return o;
  };
  ExplorerOptions file;
  file.file = L"N47E011.txt";
  ExplorerOptions everything = view(135, 35, 1);
  // The name mixes a space, a German and a Cyrillic letter, and must come back as the same wide
  // string.
  everything.file = L"C:\\Karten\\Zugspitze m\u00fcnchen \u0444.txt";
  everything.turntable = true;
  everything.sizeGiven = true;
  everything.width = 640;
  everything.height = 480;
  everything.shot = L"out.png";
  everything.legend = false;
  everything.fullDetail = true;
  ExplorerOptions full;
  full.fullDetail = true;
  // The lowest column accepted, with a fractional row: --at takes points between grid points,
  // while 0.5 is refused below for lying under 1.
  ExplorerOptions corner;
  corner.atGiven = true;
  corner.atColumn = 1;
  corner.atRow = 4096.5;
  // The limits are tried from both sides: elevations 3 and 90 pass while 2.9 and 91 fail,
  // distances 0.002 and 6 pass while 0 and 7 fail. Where --detail is given twice the later one
  // counts, so full followed by auto gives the defaults again.
  const Case cases[] = {
      {{}, "", {}},
      {{L"N47E011.txt"}, "", file},
      {{L"--view", L"180,90,1"}, "", view(180, 90, 1)},
      {{L"--view", L"-90.5,3,0.002"}, "", view(-90.5, 3, 0.002)},
      {{L"--view", L"1e2,9e1,6"}, "", view(100, 90, 6)},
      {{everything.file, L"--view", L"135,35,1", L"--turntable", L"--size", L"640,480", L"--shot",
        L"out.png", L"--no-legend", L"--detail", L"full"},
       "",
       everything},
      {{L"--view"}, "--view needs a value", {}},
      {{L"--view", L"180,35"}, "--view takes AZIMUTH,ELEVATION,DISTANCE", {}},
      {{L"--view", L"180,35,1,2"}, "--view takes", {}},
      {{L"--view", L"180,35,x"}, "--view takes", {}},
      {{L"--view", L"180, 35,1"}, "--view takes", {}},
      {{L"--view", L"nan,35,1"}, "--view takes", {}},
      {{L"--view", L"180,2.9,1"}, "--view's ELEVATION must be from 3 to 90 degrees", {}},
      {{L"--view", L"180,91,1"}, "--view's ELEVATION", {}},
      {{L"--view", L"180,35,0"}, "--view's DISTANCE must be from 0.002 to 6", {}},
      {{L"--view", L"180,35,7"}, "--view's DISTANCE", {}},
      {{L"--size", L"640"}, "--size takes WIDTH,HEIGHT", {}},
      {{L"--size", L"63,100"}, "--size takes", {}},
      {{L"--size", L"100,4097"}, "--size takes", {}},
      {{L"--size", L"100.5,100"}, "--size takes", {}},
      {{L"--at", L"1,4096.5"}, "", corner},
      {{L"--at", L"0.5,10"}, "--at takes COLUMN,ROW, a grid point counted from 1, not \"0.5,10\"", {}},
      {{L"--at", L"10"}, "--at takes", {}},
      {{L"--at"}, "--at needs a value", {}},
      {{L"--shot"}, "--shot needs a value", {}},
      {{L"--shot", L""}, "--shot needs the name", {}},
      {{L"--detail", L"full"}, "", full},
      {{L"--detail", L"full", L"--detail", L"auto"}, "", {}},
      {{L"--detail"}, "--detail needs a value", {}},
      {{L"--detail", L"Full"}, "--detail takes full or auto, not \"Full\"", {}},
      {{L"--detail", L""}, "--detail takes full or auto", {}},
      {{L"--frame"}, "unknown option \"--frame\"", {}},
      {{L"a.txt", L"b.txt"}, "one terrain file at a time: \"a.txt\" and \"b.txt\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const ParsedOptions parsed = parseExplorerOptions(c.arguments);
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a matching prefix and npos otherwise.
    EXPECT_EQ(parsed.problem.rfind(c.problem, 0), 0u) << parsed.problem;
    // A refused line's options are not compared; the {} in those rows only fills the field.
    if (*c.problem != '\0') continue;
    const ExplorerOptions& o = parsed.options;
    // Numbers are compared exactly, so text such as 0.002 must be read to the same double as the
    // literal. A field added to ExplorerOptions needs its own line here to be covered.
    EXPECT_EQ(o.file, c.options.file);
    EXPECT_EQ(o.viewGiven, c.options.viewGiven);
    EXPECT_EQ(o.azimuth, c.options.azimuth);
    EXPECT_EQ(o.elevation, c.options.elevation);
    EXPECT_EQ(o.distance, c.options.distance);
    EXPECT_EQ(o.atGiven, c.options.atGiven);
    EXPECT_EQ(o.atColumn, c.options.atColumn);
    EXPECT_EQ(o.atRow, c.options.atRow);
    EXPECT_EQ(o.turntable, c.options.turntable);
    EXPECT_EQ(o.sizeGiven, c.options.sizeGiven);
    EXPECT_EQ(o.width, c.options.width);
    EXPECT_EQ(o.height, c.options.height);
    EXPECT_EQ(o.shot, c.options.shot);
    EXPECT_EQ(o.legend, c.options.legend);
    EXPECT_EQ(o.fullDetail, c.options.fullDetail);
  }
}

// The problem comes first, after the program's name, and the usage line follows on the next line.
TEST(ExplorerOptions, TheUsageNamesTheProblemAndEveryOption) {
  const std::string usage = usageText("unknown option \"--x\"");
  EXPECT_EQ(usage.rfind("haldrun-s.exe: unknown option \"--x\"\nusage: haldrun-s.exe [FILE]", 0), 0u);
  // The list is kept by hand: a new option is checked only once it is added here.
  for (const char* option : {"--view", "--at", "--turntable", "--size", "--shot", "--no-legend", "--detail"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
