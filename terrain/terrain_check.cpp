// The verdict: the read status, the record's shape, the two counts, and the
// heights list and its length against the largest position that the build
// reads for its grid.
#include "terrain_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

#include "terrain_input.h"

namespace {

constexpr std::string_view FILE_NAME = TERRAIN_FILE_NAME;
constexpr std::uint64_t SATURATED = std::numeric_limits<std::uint64_t>::max();

// A count that stops at SATURATED instead of wrapping round: the verdict's
// arithmetic for the position that a build reads, whatever the counts.
struct SaturatingCount {
  std::uint64_t value;

  constexpr explicit SaturatingCount(std::uint64_t count) : value(count) {}
  friend constexpr bool operator==(SaturatingCount a, SaturatingCount b) { return a.value == b.value; }
  friend constexpr SaturatingCount operator+(SaturatingCount a, SaturatingCount b) {
    return SaturatingCount(b.value > SATURATED - a.value ? SATURATED : a.value + b.value);
  }
  // Precondition: a >= b (a row less the first row, from 1).
  friend constexpr SaturatingCount operator-(SaturatingCount a, SaturatingCount b) {
    return SaturatingCount(a.value - b.value);
  }
  friend constexpr SaturatingCount operator*(SaturatingCount a, SaturatingCount b) {
    return SaturatingCount(a.value != 0 && b.value > SATURATED / a.value ? SATURATED : a.value * b.value);
  }
};

// The position (from 1) that a build of this look reads for grid point
// (column, row), saturated.
std::uint64_t positionRead(TerrainLook look, std::uint64_t columns, std::uint64_t rows, std::uint64_t column,
                           std::uint64_t row) {
  return heightPosition(look, SaturatingCount(columns), SaturatingCount(rows), SaturatingCount(column),
                        SaturatingCount(row))
      .value;
}

// The last of 1, 1 + step, 1 + 2·step, ... that is at most count - 1
// (precondition: count >= 2).
std::uint64_t lastStart(std::uint64_t count, std::uint64_t step) {
  return 1 + (count - 2) / step * step;
}

// What a value is, in words, for a message that says what it should be.
std::string describe(ValueView value) {
  if (value.isNumber()) {
    return numberText(value.number());
  }
  return value.size() == 0 ? "an empty list" : "a list";
}

bool isCount(ValueView value) {
  double number = value.number();
  return value.isNumber() && number >= 0 && number <= LARGEST_COUNT && std::floor(number) == number;
}

// The pieces of a message, one after another.
std::string join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) {
    text.append(piece);
  }
  return text;
}

// What was found at a failure, where the user can't see it: a control
// byte other than tab, line feed and carriage return, DEL, or any byte
// above 0x7F. "" for the rest.
std::string unseenByte(const ReadResult& read) {
  const int c = read.lookAhead;
  if (read.failure.byteOrderMark) {
    return ", found a UTF-8 byte-order mark";
  }
  if (c < 0 || (c >= ' ' && c < 0x7F) || isBlank(c)) {
    return "";
  }
  char text[24];
  std::snprintf(text, sizeof text, ", found byte 0x%02X", static_cast<unsigned>(c));
  return text;
}

// A read that could not reach the file's end, in the box.
std::string streamProblem(const ReadResult& read) {
  return join({"The terrain file ", FILE_NAME, " ", streamErrorText(read), "."});
}

std::string readProblem(const ReadResult& read) {
  const std::string line = std::to_string(read.failure.line);
  const std::string column = std::to_string(read.failure.column);
  if (read.status == READ_EOF) {
    return join({"The terrain file ", FILE_NAME, " ends at line ", line, ", column ", column,
                 " before its terrain is complete: expected ", read.failure.expected, "."});
  }
  return join({"The terrain file ", FILE_NAME, " has an error at line ", line, ", column ", column,
               ": expected ", read.failure.expected, unseenByte(read), "."});
}

}  // namespace

std::string streamErrorText(const ReadResult& read) {
  const std::string reason = read.streamError != 0 ? std::strerror(read.streamError) : "a read error";
  return "cannot be read to its end: " + reason;
}

std::string numberText(double number) {
  // The fewest significant digits that read back as the same double.
  char text[32];
  for (int digits = 15; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, number);
    if (std::strtod(text, nullptr) == number) return text;
  }
  std::snprintf(text, sizeof text, "%.17g", number);
  return text;
}

std::uint64_t heightsNeeded(std::uint64_t columnCount, std::uint64_t rowCount, int gridStep) {
  if (columnCount <= 1 || rowCount <= 1 || gridStep < 1) {
    return 0;
  }
  // The farthest corner read is (last column + step, last row + step), in
  // a row past the first.
  const auto step = static_cast<std::uint64_t>(gridStep);
  const std::uint64_t farRow = lastStart(rowCount, step) + step;
  const std::uint64_t farColumn = lastStart(columnCount, step) + step;
  return positionRead(TerrainLook::PLAIN, columnCount, rowCount, farColumn, farRow);
}

std::uint64_t heightsNeeded(std::uint64_t columnCount, std::uint64_t rowCount, const Build& build) {
  if (build.look == TerrainLook::PLAIN) return heightsNeeded(columnCount, rowCount, build.gridStep);
  if (columnCount <= 1 || rowCount <= 1) return 0;
  // The last point as stored, the southeast corner.
  return positionRead(TerrainLook::SHADED, columnCount, rowCount, columnCount, rowCount);
}

namespace {

// A plain build of that grid step.
Build plainBuild(int gridStep) { return {'?', gridStep, TerrainLook::PLAIN, ""}; }

// Who needs the heights, in a message.
std::string reader(const Build& build) {
  if (build.look == TerrainLook::PLAIN) return "the viewer needs ";
  const char letter[] = {shownLetter(build), '\0'};
  return join({"build ", letter, " needs "});
}

std::string checkRecord(const ReadResult& read, const Build& build) {
  if (read.status != READ_OK) {
    return readProblem(read);
  }
  const TextValue& terrain = read.value;
  if (!terrain.isList() || terrain.size() < 6) {
    const std::string count = std::to_string(terrain.size());
    const std::string what =
        terrain.isList() ? join({"a list of ", count, terrain.size() == 1 ? " element" : " elements"})
                         : describe(terrain.view());
    return join({"The terrain in ", FILE_NAME,
                 " must be a list of at least six elements (column count, row count, three unused "
                 "values, heights), but it is ",
                 what, "."});
  }
  const std::string countRule = " must be a whole number from 0 to " + numberText(LARGEST_COUNT) + ", but it is ";
  if (!isCount(terrain.element(1))) {
    return join({"The column count (element 1) of the terrain in ", FILE_NAME, countRule,
                 describe(terrain.element(1)), "."});
  }
  if (!isCount(terrain.element(2))) {
    return join({"The row count (element 2) of the terrain in ", FILE_NAME, countRule,
                 describe(terrain.element(2)), "."});
  }
  const ValueView heights = terrain.element(6);
  if (!heights.isNumberList()) {
    const std::string what = heights.isList() ? "a list that holds lists" : describe(heights);
    return join({"The heights (element 6) of the terrain in ", FILE_NAME,
                 " must be a list of numbers, but it is ", what, "."});
  }
  const auto columnCount = static_cast<std::uint64_t>(terrain.element(1).number());
  const auto rowCount = static_cast<std::uint64_t>(terrain.element(2).number());
  const std::uint64_t needed = heightsNeeded(columnCount, rowCount, build);
  if (heights.size() < needed) {
    const bool shaded = build.look == TerrainLook::SHADED;
    return join({"The terrain in ", FILE_NAME, " has ", std::to_string(columnCount),
                 " columns and ", std::to_string(rowCount), " rows, for which ", reader(build),
                 needed == SATURATED ? "more than " : "", std::to_string(needed),
                 " heights (element 6)", shaded ? ", one per grid point, row after row" : "",
                 ", but it has ", std::to_string(heights.size()), "."});
  }
  return "";
}

}  // namespace

// The messages are built in strings; running out of memory for them is
// running out as the reader does.
TerrainVerdict judgeTerrain(const ReadResult& read, int gridStep) {
  return judgeTerrain(read, plainBuild(gridStep));
}

TerrainVerdict judgeTerrain(const ReadResult& read, const Build& build) {
  TerrainVerdict verdict;
  switch (read.problem) {
    case ReadProblem::NO_FILE: verdict.status = TerrainStatus::NO_FILE; return verdict;
    case ReadProblem::NO_MEMORY: verdict.status = TerrainStatus::NO_MEMORY; return verdict;
    case ReadProblem::STREAM_ERROR:
    case ReadProblem::NONE: break;
  }
  try {
    verdict.message = read.problem == ReadProblem::STREAM_ERROR ? streamProblem(read) : checkRecord(read, build);
  } catch (const std::bad_alloc&) {
    verdict.status = TerrainStatus::NO_MEMORY;
    return verdict;
  }
  if (!verdict.message.empty()) verdict.status = TerrainStatus::REFUSED;
  return verdict;
}

std::string checkTerrain(const ReadResult& read, int gridStep) {
  return checkTerrain(read, plainBuild(gridStep));
}

std::string checkTerrain(const ReadResult& read, const Build& build) {
  TerrainVerdict verdict = judgeTerrain(read, build);
  switch (verdict.status) {
    case TerrainStatus::NO_FILE: return NO_FILE_MESSAGE;
    case TerrainStatus::NO_MEMORY: return NO_MEMORY_MESSAGE;
    case TerrainStatus::READ:
    case TerrainStatus::REFUSED: break;
  }
  return std::move(verdict.message);
}
