// The verdict: one table of files, refused with their message or accepted,
// including the exact number of heights each grid step reads; the largest
// position a plain build reads for a few grids; and which height each look
// reads for a grid point.
#include "terrain_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "text_file.h"

namespace {

using reader_test::TextFile;

// A terrain record with `heights` heights (1, 2, 3, ...).
std::string terrain(const std::string& columns, const std::string& rows, std::size_t heights) {
  std::string text = "{" + columns + ", " + rows + ", 0, 0, 0, {";
  for (std::size_t n = 1; n <= heights; ++n) text += (n > 1 ? ", " : "") + std::to_string(n);
  return text + "}}";
}

ReadResult read(const std::string& text) {
  TextFile file(text);
  return readValue(file.get());
}

const std::string SHAPE =
    "The terrain in myterrain.txt must be a list of at least six elements (column count, row "
    "count, three unused values, heights), but it is ";
const std::string COLUMNS =
    "The column count (element 1) of the terrain in myterrain.txt must be a whole number from 0 "
    "to 9007199254740992, but it is ";
const std::string ROWS =
    "The row count (element 2) of the terrain in myterrain.txt must be a whole number from 0 to "
    "9007199254740992, but it is ";
const std::string HEIGHTS =
    "The heights (element 6) of the terrain in myterrain.txt must be a list of numbers, but it is ";

std::string shortOf(const std::string& grid, const std::string& needed, std::size_t has) {
  return "The terrain in myterrain.txt has " + grid + ", for which the viewer needs " + needed +
         " heights (element 6), but it has " + std::to_string(has) + ".";
}

struct Case {
  std::string text;
  int gridStep;
  std::string message;  // "" accepted
};

TEST(TerrainCheck, RefusesWhatTheBuildCannotDrawAndAcceptsTheRest) {
  const std::vector<Case> cases = {
      // The read itself.
      {"{256, 256 0}", 3,
       "The terrain file myterrain.txt has an error at line 1, column 11: expected \",\" or \"}\"."},
      {"{256, 256,\n 0, 0, 0, {1.5e}}", 3,
       "The terrain file myterrain.txt has an error at line 2, column 16: expected a digit of the "
       "exponent."},
      {"{256, 256,\n", 3,
       "The terrain file myterrain.txt ends at line 2, column 1 before its terrain is complete: "
       "expected a value."},
      {"", 1,
       "The terrain file myterrain.txt ends at line 1, column 1 before its terrain is complete: "
       "expected a value."},
      // A byte the user can't see is named.
      {std::string("{256, 256,\n\0", 13), 3,
       "The terrain file myterrain.txt has an error at line 2, column 1: expected a value, found "
       "byte 0x00."},
      {"\xEF\xBB\xBF{256, 256, 0, 0, 0, {}}", 3,
       "The terrain file myterrain.txt has an error at line 1, column 1: expected a value, found a "
       "UTF-8 byte-order mark."},
      {"{256, 256, \xC3\xA9}", 3,
       "The terrain file myterrain.txt has an error at line 1, column 12: expected a value, found "
       "byte 0xC3."},
      {"{256\x7F}", 3,
       "The terrain file myterrain.txt has an error at line 1, column 5: expected \",\" or \"}\", "
       "found byte 0x7F."},
      {"{256, #\x01}", 3,
       "The terrain file myterrain.txt has an error at line 1, column 8: expected a hexadecimal "
       "digit (0-9 or A-F), found byte 0x01."},
      {"{256, 256\r\n\t\xFF", 3,
       "The terrain file myterrain.txt has an error at line 2, column 2: expected \",\" or \"}\", "
       "found byte 0xFF."},
      {"{256, 256 ~}", 3,
       "The terrain file myterrain.txt has an error at line 1, column 11: expected \",\" or \"}\"."},
      {"{256, 256, \x1a 0}", 3,
       "The terrain file myterrain.txt ends at line 1, column 12 before its terrain is complete: "
       "expected a value."},
      // The record's shape.
      {"7", 3, SHAPE + "7."},
      {"{}", 3, SHAPE + "a list of 0 elements."},
      {"{7}", 3, SHAPE + "a list of 1 element."},
      {"{2, 2, 0, 0, 0}", 3, SHAPE + "a list of 5 elements."},
      // The counts.
      {"{2.5, 2, 0, 0, 0, {1, 2, 3, 4}}", 1, COLUMNS + "2.5."},
      {"{-1, 2, 0, 0, 0, {}}", 1, COLUMNS + "-1."},
      {"{1e400, 2, 0, 0, 0, {}}", 1, COLUMNS + "inf."},
      {"{1e16, 1, 0, 0, 0, {}}", 1, COLUMNS + "1e+16."},
      {"{\"ab\", 2, 0, 0, 0, {}}", 1, COLUMNS + "a list."},
      {"{2, {}, 0, 0, 0, {}}", 1, ROWS + "an empty list."},
      {"{2, 0.5, 0, 0, 0, {}}", 1, ROWS + "0.5."},
      // The heights.
      {"{2, 2, 0, 0, 0, 5}", 1, HEIGHTS + "5."},
      {"{2, 2, 0, 0, 0, {1, 2, {3}, 4}}", 1, HEIGHTS + "a list that holds lists."},
      // Exactly the heights each grid step reads, and one fewer.
      {terrain("256", "256", 65536), 1, ""},
      {terrain("256", "256", 65536), 3, ""},
      {terrain("256", "256", 65536), 5, ""},
      {terrain("256", "256", 65535), 1, shortOf("256 columns and 256 rows", "65536", 65535)},
      {terrain("256", "256", 65535), 3, shortOf("256 columns and 256 rows", "65536", 65535)},
      {terrain("256", "256", 65535), 5, shortOf("256 columns and 256 rows", "65536", 65535)},
      {terrain("4", "4", 16), 3, ""},
      {terrain("4", "4", 15), 3, shortOf("4 columns and 4 rows", "16", 15)},
      {terrain("2", "2", 15), 5, shortOf("2 columns and 2 rows", "16", 15)},
      // rowCount is the stride of a row, even where it isn't the row length.
      {terrain("5", "3", 11), 1, ""},
      {terrain("5", "3", 10), 1, shortOf("5 columns and 3 rows", "11", 10)},
      {terrain("3", "5", 22), 1, shortOf("3 columns and 5 rows", "23", 22)},
      {terrain("9007199254740992", "9007199254740992", 0), 1,
       shortOf("9007199254740992 columns and 9007199254740992 rows",
               "more than 18446744073709551615", 0)},
      // Just below 2^64, counted exactly: no saturation before it is due.
      {terrain("4294967296", "4294967295", 0), 1,
       shortOf("4294967296 columns and 4294967295 rows", "18446744065119617026", 0)},
      {terrain("4294967296", "4294967295", 0), 3,
       shortOf("4294967296 columns and 4294967295 rows", "18446744069414584321", 0)},
      // No row or no column drawn: no height read.
      {terrain("1000", "1", 0), 1, ""},
      {terrain("1", "1000", 0), 5, ""},
      {terrain("0", "0", 0), 3, ""},
      {terrain("-0", "9007199254740992", 0), 1, ""},
      // Elements 3 to 5, and any beyond 6, may be anything; a string is a
      // list of numbers.
      {"{2, 2, \"x\", {1, {2}}, 'c', \"abcd\", {7}, 8}", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60) + " at grid step " + std::to_string(c.gridStep));
    EXPECT_EQ(checkTerrain(read(c.text), c.gridStep), c.message);
  }
}

// A file that could not be read to its end is refused with the system's
// reason, for every build, in the words a tool uses too; the record is not
// looked at.
TEST(TerrainCheck, RefusesAFileThatCouldNotBeReadWithTheReason) {
  for (const int error : {EIO, 0}) {
    ReadResult read;
    read.status = READ_FAIL;
    read.problem = ReadProblem::STREAM_ERROR;
    read.streamError = error;
    const std::string reason = error != 0 ? std::strerror(error) : "a read error";
    EXPECT_EQ(streamErrorText(read), "cannot be read to its end: " + reason);
    for (const Build& build : BUILDS) {
      const TerrainVerdict verdict = judgeTerrain(read, build);
      EXPECT_EQ(verdict.status, TerrainStatus::REFUSED);
      EXPECT_EQ(verdict.message, "The terrain file myterrain.txt cannot be read to its end: " + reason + ".");
    }
  }
}

// The largest position a plain build reads: height(c, r) is element
// (r - 1) × rowCount + c for r > 1, at the corner (last i + S, last j + S).
TEST(TerrainCheck, HeightsNeededIsThePlainBuildsFarthestCorner) {
  struct Need {
    std::uint64_t columns, rows;
    int step;
    std::uint64_t needed;
  };
  const Need needs[] = {
      {256, 256, 1, 65536}, {256, 256, 3, 65536}, {256, 256, 5, 65536}, {257, 257, 3, 66565},
      {4, 4, 3, 16},        {2, 2, 1, 4},         {2, 2, 5, 16},        {5, 3, 1, 11},
      {3, 5, 1, 23},        {2, 1, 1, 0},         {1, 2, 1, 0},         {0, 0, 3, 0},
  };
  for (const Need& n : needs) {
    EXPECT_EQ(heightsNeeded(n.columns, n.rows, n.step), n.needed)
        << n.columns << " x " << n.rows << " at step " << n.step;
  }
}

}  // namespace

namespace {

// Build S reads the grid as it is stored: one height per grid point, so it
// needs columns x rows of them, whichever side is longer; each build's
// verdict follows what it reads.
TEST(TerrainCheck, EachBuildIsCheckedForWhatItReads) {
  const Build& c = BUILDS[buildIndex('c')];
  const Build& s = BUILDS[buildIndex('s')];
  const auto shadedShortOf = [](const std::string& grid, const std::string& needed, std::size_t has) {
    return "The terrain in myterrain.txt has " + grid + ", for which build S needs " + needed +
           " heights (element 6), one per grid point, row after row, but it has " +
           std::to_string(has) + ".";
  };
  struct BuildCase {
    std::string text;
    const Build& build;
    std::string message;
  };
  const BuildCase cases[] = {
      {terrain("5", "3", 15), s, ""},
      {terrain("5", "3", 14), s, shadedShortOf("5 columns and 3 rows", "15", 14)},
      {terrain("5", "3", 11), c, ""},
      {terrain("3", "5", 15), s, ""},
      {terrain("3", "5", 15), c, shortOf("3 columns and 5 rows", "23", 15)},
      {terrain("256", "256", 65535), s, shadedShortOf("256 columns and 256 rows", "65536", 65535)},
      {terrain("1000", "1", 0), s, ""},
      {terrain("9007199254740992", "9007199254740992", 0), s,
       shadedShortOf("9007199254740992 columns and 9007199254740992 rows",
                     "more than 18446744073709551615", 0)},
      {terrain("4294967296", "4294967295", 0), s,
       shadedShortOf("4294967296 columns and 4294967295 rows", "18446744069414584320", 0)},
      // A product that only just fits: (rows - 1) × columns is the largest
      // multiple of the columns below 2^64.
      {terrain("2147483647", "8589934593", 0), s,
       shadedShortOf("2147483647 columns and 8589934593 rows", "18446744067267100671", 0)},
  };
  for (const BuildCase& k : cases) {
    SCOPED_TRACE(k.text.substr(0, 40) + " for build " + k.build.letter);
    EXPECT_EQ(checkTerrain(read(k.text), k.build), k.message);
    EXPECT_EQ(judgeTerrain(read(k.text), k.build).status,
              k.message.empty() ? TerrainStatus::READ : TerrainStatus::REFUSED);
  }
  EXPECT_EQ(heightsNeeded(5, 3, s), 15u);
  EXPECT_EQ(heightsNeeded(5, 3, c), 11u);
  EXPECT_EQ(heightsNeeded(2, 1, s), 0u);
}

}  // namespace

namespace {

// Which height each look reads for a grid point, the one rule that the
// verdict and the drawers share: on heights 1, 2, 3, ... the height read is
// the position. The plain look's first row begins one height in and its
// rows step by the row count; the shaded look's rows by the column count.
TEST(TerrainGrid, EachLookReadsTheHeightOfItsPosition) {
  constexpr TerrainLook PLAIN = TerrainLook::PLAIN;
  constexpr TerrainLook SHADED = TerrainLook::SHADED;
  struct Point {
    TerrainLook look;
    std::int64_t columns, rows, column, row;
    double position;
  };
  const Point points[] = {
      {PLAIN, 3, 3, 1, 1, 2},  {PLAIN, 3, 3, 3, 1, 4},  {PLAIN, 3, 3, 1, 2, 4},  {PLAIN, 3, 3, 3, 3, 9},
      {PLAIN, 5, 3, 5, 3, 11}, {PLAIN, 3, 5, 1, 2, 6},  {PLAIN, 3, 5, 3, 5, 23}, {SHADED, 3, 3, 1, 1, 1},
      {SHADED, 3, 3, 3, 1, 3}, {SHADED, 3, 3, 1, 2, 4}, {SHADED, 5, 3, 5, 3, 15}, {SHADED, 3, 5, 3, 5, 15},
      {SHADED, 3, 5, 2, 4, 11},
  };
  std::vector<double> heights(32);
  for (std::size_t n = 0; n < heights.size(); ++n) heights[n] = static_cast<double>(n + 1);
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(p.look == PLAIN ? "plain " : "shaded ") + std::to_string(p.columns) + " x " +
                 std::to_string(p.rows) + " at (" + std::to_string(p.column) + ", " + std::to_string(p.row) + ")");
    EXPECT_EQ(heightAt(heights.data(), p.look, p.columns, p.rows, p.column, p.row), p.position);
    EXPECT_EQ(heightPosition(p.look, p.columns, p.rows, p.column, p.row), static_cast<std::int64_t>(p.position));
  }
}

}  // namespace
