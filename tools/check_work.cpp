// check's work: reads a terrain file with the viewer's own reader and
// start-up checks, and says which builds draw it.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "terrain_file.h"
#include "thirty_two_bit_limits.h"
#include "tool_system.h"
#include "tool_work.h"

namespace {

// A build as check names it: "A", "S, shaded".
std::string buildName(const Build& build) {
  std::string name(1, shownLetter(build));
  if (build.look == TerrainLook::SHADED) name += ", shaded";
  return name;
}

// A grid step that reads no heights: the checks then decide the record's
// shape alone (status, list, counts, a list of numbers).
constexpr int SHAPE_ONLY = 0;
constexpr int CTRL_Z = 0x1A;

// The lowest and highest of `count` (at least 1) numbers, in four lanes that
// don't wait on each other: one lane (or std::minmax_element) took a tenth of
// the reader's time on a large file.
std::pair<double, double> heightRange(const double* numbers, std::size_t count) {
  constexpr std::size_t LANES = 4;
  double lowest[LANES];
  double highest[LANES];
  for (std::size_t lane = 0; lane < LANES; ++lane) lowest[lane] = highest[lane] = numbers[0];
  std::size_t k = 0;
  for (; k + LANES <= count; k += LANES) {
    for (std::size_t lane = 0; lane < LANES; ++lane) {
      lowest[lane] = std::min(lowest[lane], numbers[k + lane]);
      highest[lane] = std::max(highest[lane], numbers[k + lane]);
    }
  }
  for (; k < count; ++k) {
    lowest[0] = std::min(lowest[0], numbers[k]);
    highest[0] = std::max(highest[0], numbers[k]);
  }
  return {*std::min_element(lowest, lowest + LANES), *std::max_element(highest, highest + LANES)};
}

// The counts and heights of a record that the checks find of the viewer's
// shape.
std::string summary(const ReadResult& read) {
  const TextValue& terrain = read.value;
  const ValueView heights = terrain.element(6);
  std::string text = numberText(terrain.element(1).number()) + " columns, " +
                     numberText(terrain.element(2).number()) + " rows, " +
                     std::to_string(heights.size()) + (heights.size() == 1 ? " height" : " heights");
  if (heights.size() > 0) {
    const auto [lowest, highest] = heightRange(heights.numbers(), heights.size());
    text += ", lowest " + numberText(lowest) + ", highest " + numberText(highest);
  }
  return text;
}

// Whether the read took the whole file as one value of the notation: none
// (the file is empty as the reader sees it: blanks at most, or a Ctrl+Z
// first), or a value with blanks at most after it. `rest` is the file just
// past the read's look-ahead.
bool readWhole(const ReadResult& read, std::FILE* rest) {
  if (read.status == READ_EOF) return true;
  if (read.status != READ_OK) return false;
  if (read.lookAhead < 0) return true;
  return std::ungetc(read.lookAhead, rest) != EOF && fileText(rest).text == FileText::BLANK;
}

// Whether the file is in the notation, whatever is wrong with it: never a
// raster.
bool inTheNotation(const std::string& path) {
  std::FILE* file = toolSystem.files.open(path, "rb");
  if (file == nullptr) return false;
  const FileText text = fileText(file).text;
  std::fclose(file);
  return inTheNotation(text);
}

// Where the file's first Ctrl+Z stands, as the reader counts lines and
// columns, and whether it splits a number; line 0 when it has none.
struct CtrlZ {
  std::int64_t line = 0;
  std::int64_t column = 0;
  bool inNumber = false;
};

bool isNumberCharacter(int c) { return std::isdigit(c) != 0 || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'; }

CtrlZ firstCtrlZ(const std::string& path) {
  CtrlZ found;
  std::FILE* file = toolSystem.files.open(path, "rb");
  if (file == nullptr) return found;
  std::int64_t line = 1;
  std::int64_t column = 0;
  int before = EOF;
  for (int c = std::fgetc(file); c != EOF; before = c, c = std::fgetc(file)) {
    if (c == CTRL_Z) {
      found = {line, column + 1, isNumberCharacter(before) && isNumberCharacter(std::fgetc(file))};
      break;
    }
    // A CR before a line feed ends its line with it; a lone CR is a character.
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  std::fclose(file);
  return found;
}

// The hint for a read that stopped at a Ctrl+Z, which ends a text file for
// Windows' C runtime and so for every build's reader: an editor or a copy
// may have put it there.
std::string ctrlZHint(const std::string& path, const ReadResult& read) {
  if (read.status == READ_OK) return "";
  const CtrlZ found = firstCtrlZ(path);
  if (found.line == 0 || found.line != read.failure.line || found.column != read.failure.column) return "";
  return "note: " + path + " holds a Ctrl+Z (byte 0x1A) at line " + std::to_string(found.line) + ", column " +
         std::to_string(found.column) + (found.inNumber ? ", inside a number" : "") +
         ": the viewer reads a text file as Windows does, to its first Ctrl+Z; remove it";
}

}  // namespace

std::string buildLetters(bool plainOnly) {
  const auto listed = [plainOnly](const Build& build) { return !plainOnly || build.look == TerrainLook::PLAIN; };
  std::string letters;
  auto left = std::count_if(std::begin(BUILDS), std::end(BUILDS), listed);
  for (const Build& build : BUILDS) {
    if (!listed(build)) continue;
    if (!letters.empty()) letters += left == 1 ? " and " : ", ";
    letters += shownLetter(build);
    --left;
  }
  return letters;
}

ToolResult checkTerrainFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(toolSystem.files.systemPath(path), error)) {
    return badInput(path, "is a folder, not a terrain file");
  }
  // As the viewer opens myterrain.txt: the reader applies text mode's rules.
  std::FILE* file = toolSystem.files.open(path, "rb");
  if (file == nullptr) return badInput(path, "cannot be opened: " + std::string(std::strerror(errno)));
  ReadResult read = readValue(file);
  const bool whole = read.problem == ReadProblem::NONE && readWhole(read, file);
  std::fclose(file);
  if (read.problem == ReadProblem::NO_MEMORY) return badInput(path, NO_MEMORY_MESSAGE);
  if (read.problem == ReadProblem::STREAM_ERROR) {
    const char* reason = read.streamError != 0 ? std::strerror(read.streamError) : "a read error";
    return badInput(path, "cannot be read to its end: " + std::string(reason));
  }

  // All that is said of the read is taken from it before a raster is looked
  // for: GDAL and the read value are never held at once.
  const bool shaped = checkTerrain(read, SHAPE_ONLY).empty();
  const std::string hint = ctrlZHint(path, read);
  const std::string described = shaped ? summary(read) : "";
  bool allDraw = true;
  std::string lines;
  for (const Build& build : BUILDS) {
    const std::string refusal = checkTerrain(read, build);
    lines += "build ";
    lines += buildName(build);
    lines += " (grid step " + std::to_string(build.gridStep) + "): ";
    lines += refusal.empty() ? "draws it" : "refuses it with the error box: " + refusal;
    lines += '\n';
    allDraw = allDraw && refusal.empty();
  }
  const double columns = shaped ? read.value.element(1).number() : 0;
  const double rows = shaped ? read.value.element(2).number() : 0;
  const std::size_t heights = shaped ? read.value.element(6).size() : 0;
  read.value = TextValue();
  // GDAL is asked only about a file that is in no way the notation.
  const bool raster = !shaped && !whole && !inTheNotation(path) && toolSystem.gdal.isRaster(path);
  ToolResult result;
  result.status = allDraw ? 0 : EXIT_BAD_INPUT;
  result.report = path + ": " +
                  (shaped   ? described
                   : raster ? "this is a raster: use `haldrun-terrain convert`"
                            : "no terrain record of the viewer's shape") +
                  "\n" + lines;
  if (const std::string note = allDraw ? thirtyTwoBitNote(heights) : ""; !note.empty()) result.report += note + "\n";
  if (!hint.empty()) result.notes.push_back(hint);
  if (columns != rows) {
    result.notes.push_back("warning: " + path + ": the grid is not square (" + numberText(columns) + " columns, " +
                           numberText(rows) + " rows); builds " + buildLetters(true) +
                           " step through the heights by the row count, so they draw this grid skewed");
  }
  return result;
}
