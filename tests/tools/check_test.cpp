// haldrun-terrain check: the counts and heights, and for each build whether
// it draws the file or the exact text of its error box, from the viewer's
// own reader and checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "terrain_file.h"
#include "tool_fixture.h"

namespace {

using tool_test::runTool;
using tool_test::ScratchFolder;

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

// The box that the build shows for the file, from the viewer's checks.
std::string boxOf(const std::filesystem::path& path, const Build& build) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  const ReadResult read = readValue(file);
  std::fclose(file);
  return checkTerrain(read, build);
}

std::string drawsOrRefuses(const std::filesystem::path& path, const std::string& name, char letter) {
  const Build& build = BUILDS[buildIndex(letter)];
  const std::string box = boxOf(path, build);
  std::string line = "build ";
  line += name;
  line += " (grid step ";
  line += std::to_string(build.gridStep);
  line += box.empty() ? "): draws it" : "): refuses it with the error box: ";
  line += box;
  line += "\n";
  return line;
}

struct Case {
  const char* name;
  std::string text;
  const char* summary;
  int status;
  const char* warning;  // "" for none
};

class Check : public ::testing::TestWithParam<Case> {};

TEST_P(Check, SaysWhichBuildsDrawTheFile) {
  const Case check = GetParam();
  ScratchFolder folder;
  writeText(folder / "myterrain.txt", check.text);
  const tool_test::ToolRun run = runTool({"check"}, folder.path());
  EXPECT_EQ(run.status, check.status);
  const std::filesystem::path file = folder / "myterrain.txt";
  // Build S, shaded, reads the grid as stored: one height per grid point.
  EXPECT_EQ(run.out, "myterrain.txt: " + std::string(check.summary) + "\n" + drawsOrRefuses(file, "A", 'a') +
                         drawsOrRefuses(file, "B", 'b') + drawsOrRefuses(file, "C", 'c') +
                         drawsOrRefuses(file, "S, shaded", 's'));
  EXPECT_EQ(run.err, check.warning);
}

// A grid of `columns` × `rows` points and `count` heights from -2 to 4.
std::string grid(int columns, int rows, int count) {
  std::string text = "{";
  text += std::to_string(columns);
  text += ", ";
  text += std::to_string(rows);
  text += ", 0, 0, 0, {";
  for (int k = 1; k <= count; ++k) {
    text += std::to_string(k % 7 - 2);
    if (k < count) text += ", ";
  }
  text += "}}\n";
  return text;
}

// A 16 x 16 grid of heights from -2 to 4 and one more, `last`: 257 heights,
// so that the last is none of a block of four.
std::string endingIn(const std::string& last) {
  std::string text = grid(16, 16, 256);
  return text.substr(0, text.size() - 3) + ", " + last + "}}\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, Check,
    ::testing::Values(
        Case{"AllDraw", grid(16, 16, 256), "16 columns, 16 rows, 256 heights, lowest -2, highest 4", 0, ""},
        Case{"OneShort", grid(16, 16, 255), "16 columns, 16 rows, 255 heights, lowest -2, highest 4", 1, ""},
        // 19 x 19: builds A (step 3) and C (step 1) read 361 heights, build B (step 5) more.
        Case{"SomeDraw", grid(19, 19, 361), "19 columns, 19 rows, 361 heights, lowest -2, highest 4", 1, ""},
        // 4 x 3: build C reads 10 heights, build S one per point, 12.
        Case{"ShadedReadsMore", grid(4, 3, 10), "4 columns, 3 rows, 10 heights, lowest -2, highest 4", 1,
             "haldrun-terrain: warning: myterrain.txt: the grid is not square (4 columns, 3 rows); "
             "builds A, B and C step through the heights by the row count, so they draw this grid skewed\n"},
        Case{"SyntaxError", "{16, 16, 0, 0, 0, {1 2}}", "no terrain record of the viewer's shape", 1, ""},
        Case{"Empty", "", "no terrain record of the viewer's shape", 1, ""},
        // The extremes last, so that a scan that stops one short misses them.
        Case{"HighestLast", endingIn("9"), "16 columns, 16 rows, 257 heights, lowest -2, highest 9", 0, ""},
        Case{"LowestLast", endingIn("-4"), "16 columns, 16 rows, 257 heights, lowest -4, highest 4", 0, ""},
        Case{"OneHeight", "{1, 1, 0, 0, 0, {7.5}}", "1 columns, 1 rows, 1 height, lowest 7.5, highest 7.5", 0, ""},
        Case{"NoHeights", "{1, 1, 0, 0, 0, {}}", "1 columns, 1 rows, 0 heights", 0, ""},
        // Heights as exactly as the reader holds them, in the fewest digits
        // that read back as the same double: sixteen here, where fifteen do not.
        Case{"ExactHeights", endingIn("4.0000000000000009"),
             "16 columns, 16 rows, 257 heights, lowest -2, highest 4.000000000000001", 0, ""},
        // A Ctrl+Z ends the file for the reader: where it stopped is told.
        Case{"CtrlZInANumber", "{2, 2, 0, 0, 0, {1, 2\x1A" "3, 4, 5}}", "no terrain record of the viewer's shape", 1,
             "haldrun-terrain: note: myterrain.txt holds a Ctrl+Z (byte 0x1A) at line 1, column 22, inside a number: "
             "the viewer reads a text file as Windows does, to its first Ctrl+Z; remove it\n"},
        Case{"CtrlZOnTheSecondLine", "{2, 2, 0, 0, 0, {1,\r\n 2, \x1A" "4, 5}}", "no terrain record of the viewer's shape",
             1,
             "haldrun-terrain: note: myterrain.txt holds a Ctrl+Z (byte 0x1A) at line 2, column 5: the viewer reads a "
             "text file as Windows does, to its first Ctrl+Z; remove it\n"},
        Case{"HeightsHoldAList", "{2, 2, 0, 0, 0, {1, {2}, 3, 4}}", "no terrain record of the viewer's shape", 1, ""},
        Case{"CountNotWhole", "{2.5, 2, 0, 0, 0, {1, 2, 3, 4}}", "no terrain record of the viewer's shape", 1, ""},
        Case{"ByteOrderMark", "\xEF\xBB\xBF" + grid(16, 16, 256), "no terrain record of the viewer's shape", 1, ""},
        Case{"NotSquare", grid(4, 2, 16), "4 columns, 2 rows, 16 heights, lowest -2, highest 4", 0,
             "haldrun-terrain: warning: myterrain.txt: the grid is not square (4 columns, 2 rows); "
             "builds A, B and C step through the heights by the row count, so they draw this grid skewed\n"},
        // Build B (grid step 5) reads 26 heights of it, so it refuses it.
        Case{"NotSquareTall", grid(2, 4, 16), "2 columns, 4 rows, 16 heights, lowest -2, highest 4", 1,
             "haldrun-terrain: warning: myterrain.txt: the grid is not square (2 columns, 4 rows); "
             "builds A, B and C step through the heights by the row count, so they draw this grid skewed\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(Check, SomeBuildsDrawWhatOthersRefuse) {
  ScratchFolder folder;
  writeText(folder / "t.txt", grid(19, 19, 361));
  const std::string out = runTool({"check", "t.txt"}, folder.path()).out;
  EXPECT_NE(out.find("build A (grid step 3): draws it\n"), std::string::npos) << out;
  EXPECT_NE(out.find("build B (grid step 5): refuses it with the error box: The terrain in myterrain.txt has 19 "
                     "columns and 19 rows"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("build C (grid step 1): draws it\n"), std::string::npos) << out;
  writeText(folder / "t.txt", grid(4, 3, 10));
  const std::string shaded = runTool({"check", "t.txt"}, folder.path()).out;
  EXPECT_NE(shaded.find("build C (grid step 1): draws it\n"), std::string::npos) << shaded;
  EXPECT_NE(shaded.find("build S, shaded (grid step 1): refuses it with the error box: The terrain in myterrain.txt "
                        "has 4 columns and 3 rows, for which build S needs 12 heights"),
            std::string::npos)
      << shaded;
}

TEST(Check, ARasterIsNamedAsOneForConvert) {
  ScratchFolder folder;
  tool_test::writeRaster(tool_test::rasterOf(16, 16, [](int r, int c) { return r + c; }), "GTiff",
                         folder / "myterrain.txt");
  const tool_test::ToolRun run = runTool({"check"}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "myterrain.txt: this is a raster: use `haldrun-terrain convert`");
  EXPECT_NE(run.out.find("build C (grid step 1): refuses it with the error box: "), std::string::npos) << run.out;
}

// Whether a check of `name` in the folder loads the GDAL module, as the
// dynamic loader reports the files it loads (LD_DEBUG, into the folder).
bool checkLoadsGdal(const ScratchFolder& folder, const std::string& name) {
  const std::string log = (folder / "loader").string();
  setenv("LD_DEBUG", "files", 1);
  setenv("LD_DEBUG_OUTPUT", log.c_str(), 1);
  runTool({"check", name}, folder.path());
  unsetenv("LD_DEBUG");
  unsetenv("LD_DEBUG_OUTPUT");
  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().rfind("loader", 0) == 0) loaded += tool_test::textOf(entry.path());
  }
  EXPECT_NE(loaded.find("file="), std::string::npos) << "the loader wrote no log";
  return loaded.find("haldrun-terrain-gdal") != std::string::npos;
}

// A file in the notation, however broken, is never a raster: one that
// begins with "{" (after a byte-order mark and blanks), one that is empty as
// the reader sees it, and one that the reader takes whole as one value.
// check looks for no raster in them, and never loads GDAL for them. Anything
// else may be a raster (an XYZ grid begins with numbers).
TEST(Check, AFileInTheNotationLoadsNoGdal) {
  struct Probe {
    std::string text;
    bool loads;
  };
  const Probe probes[] = {
      {"{2, 2, 0, 0, 0, {1, 2, 3, 4, 5}", false},
      {"\xEF\xBB\xBF \r\n\t{1,", false},
      {"", false},
      {"\xEF\xBB\xBF", false},
      {" \r\n", false},
      {"\x1Ax{", false},  // text mode ends the file at the Ctrl+Z
      {"12", false},
      {" 12\r\n\t", false},
      {"\"ab\"", false},
      {"x{", true},
      {"12x", true},
      {"10 46 1234\n", true},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE("\"" + probe.text + "\"");
    ScratchFolder folder;
    writeText(folder / "t.txt", probe.text);
    EXPECT_EQ(checkLoadsGdal(folder, "t.txt"), probe.loads);
  }
}

// A file that can't be read to its end is no terrain cut short: check names
// the system's reason (reading /proc/self/mem from its start fails with EIO).
TEST(Check, AFailingReadIsABadInput) {
  ScratchFolder folder;
  const tool_test::ToolRun run = runTool({"check", "/proc/self/mem"}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "haldrun-terrain: /proc/self/mem: cannot be read to its end: Input/output error\n");
}

TEST(Check, AMissingFileIsABadInput) {
  ScratchFolder folder;
  const tool_test::ToolRun run = runTool({"check", "gone.txt"}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "haldrun-terrain: gone.txt: cannot be opened: No such file or directory\n");
}

}  // namespace
