// Reading build S's command line: each option and its values checked, the
// first problem named.
#include "explorer_options.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "orbit_camera.h"

namespace {

// An argument in the system's ANSI letters, for a message.
std::string shown(const std::wstring& argument) {
  std::string text(1, '"');
  text += ansiText(argument);
  text += '"';
  return text;
}

// A number of the form strtod reads, nothing before or after it, finite.
bool readNumber(std::wstring_view text, double& number) {
  std::string narrow;
  for (const wchar_t c : text) {
    // Only ASCII goes on, so the narrowing below loses nothing.
    if (c > 0x7F) return false;
    narrow += static_cast<char>(c);
  }
  // strtod would skip leading blanks, and an empty text would pass the end test below as 0, so
  // "3," would read as 3 and 0.
  if (narrow.empty() || narrow.find_first_of(" \t") != std::string::npos) return false;
  char* end = nullptr;
  // runExplorer sets the locale for LC_CTYPE alone, which leaves the decimal point a full stop and
  // the comma free to separate numbers.
  number = std::strtod(narrow.c_str(), &end);
  // Trailing letters leave end short of the terminator, and a number too large for a double comes
  // back infinite; both are refused.
  return *end == '\0' && std::isfinite(number);
}

// Comma-separated numbers, exactly `count` of them.
bool readNumbers(const std::wstring& text, std::size_t count, double* numbers) {
  std::size_t start = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t comma = text.find(L',', start);
    const bool last = n + 1 == count;
    // A comma must follow every number but the last. With count 3, "1,2" fails at the second
    // number, which has no comma after it, and "1,2,3,4" at the third, which has one.
    if (last != (comma == std::wstring::npos)) return false;
    const std::size_t end = last ? text.size() : comma;
    if (!readNumber(std::wstring_view(text).substr(start, end - start), numbers[n])) return false;
    start = end + 1;
  }
  return true;
}

// Like its two neighbours, returns an empty text for success and writes to the options only once
// every value has passed. The azimuth may be any finite number, so -30 is accepted.
std::string readView(const std::wstring& text, ExplorerOptions& options) {
  double numbers[3];
  if (!readNumbers(text, 3, numbers)) {
    return "--view takes AZIMUTH,ELEVATION,DISTANCE (three numbers), not " + shown(text);
  }
  // The message spells the bounds out as literals, as the distance's message and usageText do, so
  // a change to the constants needs those texts changed too.
  if (!(numbers[1] >= LOWEST_ELEVATION && numbers[1] <= HIGHEST_ELEVATION)) {
    return "--view's ELEVATION must be from 3 to 90 degrees, not " + shown(text);
  }
  if (!(numbers[2] >= NEAREST_DISTANCE && numbers[2] <= FARTHEST_DISTANCE)) {
    return "--view's DISTANCE must be from 0.002 to 6 framed distances, not " + shown(text);
  }
  options.viewGiven = true;
  options.azimuth = numbers[0];
  options.elevation = numbers[1];
  options.distance = numbers[2];
  return "";
}

std::string readAt(const std::wstring& text, ExplorerOptions& options) {
  double numbers[2];
  // The numbers are unset when reading fails, so readNumbers has to stay first in the condition.
  // Fractions such as 12.5 pass, and there is no upper bound here, since the terrain's size is not
  // known while the command line is read.
  if (!readNumbers(text, 2, numbers) || !(numbers[0] >= 1) || !(numbers[1] >= 1)) {
    return "--at takes COLUMN,ROW, a grid point counted from 1, not " + shown(text);
  }
  options.atGiven = true;
  options.atColumn = numbers[0];
  options.atRow = numbers[1];
  return "";
}

std::string readSize(const std::wstring& text, ExplorerOptions& options) {
  double numbers[2];
  // 500.5 differs from its floor and is refused, while 500.0 passes. The bounds keep the later
  // conversion to 32 bits exact.
  const auto whole = [](double n) {
    return n == std::floor(n) && n >= SMALLEST_SIZE && n <= LARGEST_SIZE;
  };
  if (!readNumbers(text, 2, numbers) || !whole(numbers[0]) || !whole(numbers[1])) {
    return "--size takes WIDTH,HEIGHT, whole numbers of pixels from 64 to 4096, not " + shown(text);
  }
  options.sizeGiven = true;
  options.width = static_cast<std::int32_t>(numbers[0]);
  options.height = static_cast<std::int32_t>(numbers[1]);
  return "";
}

}  // namespace

// Walks the arguments once and stops at the first problem, which leaves the options partly filled,
// so the caller must look at the problem before using them. An option given twice keeps its last
// value, but a second file name is refused.
ParsedOptions parseExplorerOptions(const std::vector<std::wstring>& arguments) {
  ParsedOptions parsed;
  ExplorerOptions& options = parsed.options;
  std::string& problem = parsed.problem;
  for (std::size_t n = 0; n < arguments.size() && problem.empty(); ++n) {
    const std::wstring& argument = arguments[n];
    const bool takesValue = argument == L"--view" || argument == L"--at" || argument == L"--size" ||
                            argument == L"--shot" || argument == L"--detail";
    // This test comes before the branches that step n onto the value, so none of them reads past
    // the end. A new option with a value must be listed in takesValue as well as given its branch.
    // The value is taken as it stands, even if it starts with a dash, as in "--view -30,20,1".
    if (takesValue && n + 1 == arguments.size()) {
      problem = ansiText(argument) + " needs a value";
    } else if (argument == L"--view") {
      problem = readView(arguments[++n], options);
    } else if (argument == L"--at") {
      problem = readAt(arguments[++n], options);
    } else if (argument == L"--size") {
      problem = readSize(arguments[++n], options);
    } else if (argument == L"--shot") {
      options.shot = arguments[++n];
      // An empty name is what the options hold when no picture is asked for, so it can't also be a
      // picture's name.
      if (options.shot.empty()) problem = "--shot needs the name of the picture to write";
    } else if (argument == L"--detail") {
      const std::wstring& detail = arguments[++n];
      if (detail == L"full" || detail == L"auto") {
        options.fullDetail = detail == L"full";
      } else {
        problem = "--detail takes full or auto, not " + shown(detail);
      }
    } else if (argument == L"--turntable") {
      options.turntable = true;
    } else if (argument == L"--no-legend") {
      // Only a leading "--" marks an option, so a name with a single dash is taken as a file.
      options.legend = false;
    } else if (argument.rfind(L"--", 0) == 0) {
      problem = "unknown option " + shown(argument);
    } else if (!options.file.empty()) {
      problem = "one terrain file at a time: " + shown(options.file) + " and " + shown(argument);
    } else if (argument.empty()) {
      problem = "an empty file name";
    } else {
      options.file = argument;
    }
  }
  return parsed;
}

// The problem goes straight after the program's name, so its text should read on from there and
// bring no line break of its own.
std::string usageText(const std::string& problem) {
  return "haldrun-s.exe: " + problem +
         "\n"
         "usage: haldrun-s.exe [FILE] [--view AZIMUTH,ELEVATION,DISTANCE] [--at COLUMN,ROW]\n"
         "                     [--turntable] [--size WIDTH,HEIGHT] [--shot OUT.png]\n"
         "                     [--no-legend] [--detail full|auto]\n"
         "  FILE         the terrain file to show (myterrain.txt by default)\n"
         "  --view       open at this view, the turntable off: AZIMUTH the compass bearing\n"
         "               of the eye from the landscape's middle in degrees (180: from the\n"
         "               south), ELEVATION its angle above the horizon (3 to 90), DISTANCE\n"
         "               in framed distances (1: the opening view's; 0.002 to 6)\n"
         "  --at         look at this grid point instead of the middle: COLUMN from the\n"
         "               west edge and ROW from the north edge, from 1 (kept within the grid)\n"
         "  --turntable  turn the landscape from the view given\n"
         "  --size       the picture's size in pixels (64 to 4096 each way)\n"
         "  --shot       draw one frame, write it to OUT.png and end (500 x 500 by default)\n"
         "  --no-legend  leave the legend of heights and the north arrow out\n"
         "  --detail     full: every grid point drawn, slowly (a reference picture);\n"
         "               auto (the default): as fine as a pixel shows\n";
}
