// haldrun-terrain check: reads a terrain file with the viewer's own reader
// and start-up checks, and says which builds draw it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "terrain_file.h"
#include "command_line.h"
#include "commands.h"
#include "console.h"
#include "gdal_module.h"
#include "option_table.h"
#include "system_files.h"

namespace {

constexpr std::string_view USAGE = "usage: haldrun-terrain check [FILE]\n";

// A build as check names it: "A", "S, shaded".
std::string buildName(const Build& build) {
  std::string name(1, shownLetter(build));
  if (build.look == TerrainLook::SHADED) name += ", shaded";
  return name;
}

// check has no options of its own.
struct CheckOptions {};

// The letters of every build, or of the plain ones only (which draw a grid
// that is not square skewed), as a list: "A, B and C".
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

std::string about() {
  const std::string builds = buildLetters(false);
  return "\n"
         "Reads FILE (myterrain.txt) as the viewer reads myterrain.txt, with the\n"
         "viewer's own reader and start-up checks. Prints its column and row counts\n"
         "and its lowest and highest height, and for builds " + builds + " whether\n"
         "the build draws it or, where it refuses it, the text of its error box.\n"
         "Warns about a grid that is not square, which builds " + buildLetters(true) + " draw\n"
         "skewed. A raster that GDAL reads is named as one, for convert. Exit status\n"
         "0 when every build draws the file, 1 otherwise.\n";
}

// A grid step that reads no heights: the checks then decide the record's
// shape alone (status, list, counts, a list of numbers).
constexpr int SHAPE_ONLY = 0;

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

// Whether the file's first byte after a UTF-8 byte-order mark and blanks is
// "{": a file in the notation, never a raster, whatever is wrong with it.
bool beginsInTheNotation(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  int c = std::fgetc(file);
  if (c == 0xEF && std::fgetc(file) == 0xBB && std::fgetc(file) == 0xBF) c = std::fgetc(file);
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = std::fgetc(file);
  std::fclose(file);
  return c == '{';
}

void printLine(const std::string& line) { writeText(stdout, line + '\n'); }

}  // namespace

int checkCommand(int count, char** arguments) {
  std::string path;
  const std::string text = about();
  CheckOptions options;
  if (const int status = readArguments(ArgumentList{count, arguments}, CommandText{USAGE, text, "FILE"},
                                       OptionTable<CheckOptions>{}, options, path);
      status >= 0) {
    return status;
  }
  if (path.empty()) path = TERRAIN_FILE_NAME;

  std::error_code error;
  if (std::filesystem::is_directory(systemPath(path), error)) return reportBadInput(path, "is a folder, not a terrain file");
  // As the viewer opens myterrain.txt: the reader applies text mode's rules.
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) return reportBadInput(path, "cannot be opened: " + std::string(std::strerror(errno)));
  ReadResult read = readValue(file);
  std::fclose(file);
  if (read.problem == ReadProblem::NO_MEMORY) return reportBadInput(path, NO_MEMORY_MESSAGE);
  if (read.problem == ReadProblem::STREAM_ERROR) {
    const char* reason = read.streamError != 0 ? std::strerror(read.streamError) : "a read error";
    return reportBadInput(path, "cannot be read to its end: " + std::string(reason));
  }

  // All that is said of the read is taken from it before a raster is looked
  // for: GDAL's module and the read value are never held at once.
  const bool shaped = checkTerrain(read, SHAPE_ONLY).empty();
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
  read.value = TextValue();
  const bool raster = !shaped && !beginsInTheNotation(path) && moduleSaysRaster(path.c_str());
  printLine(path + ": " + (shaped   ? described
                           : raster ? "this is a raster: use `haldrun-terrain convert`"
                                    : "no terrain record of the viewer's shape"));
  writeText(stdout, lines);
  if (columns != rows) {
    reportNote("warning: " + path + ": the grid is not square (" + numberText(columns) + " columns, " +
               numberText(rows) + " rows); builds " + buildLetters(true) +
               " step through the heights by the row count, so they draw this grid skewed");
  }
  std::fflush(stdout);
  return allDraw ? 0 : EXIT_BAD_INPUT;
}
