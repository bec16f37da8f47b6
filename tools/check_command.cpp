// haldrun-terrain check: its one operand, then the work and its report.
#include <string>
#include <string_view>

#include "commands.h"
#include "option_table.h"
#include "terrain_file.h"

namespace {

// check has no options of its own.
struct CheckOptions {};

// The help is put together on each call because it takes its build letters from buildLetters,
// which walks BUILDS. The list asked for with true holds the plain builds alone, the same ones
// that checkTerrainFile names in its warning.
CommandText command() {
  const std::string file(TERRAIN_FILE_NAME);
  return {"usage: haldrun-terrain check [FILE]\n",
          "\n"
          "Reads FILE (" + file + ") as the viewer reads " + file + ", with the\n"
          "viewer's own reader and start-up checks. Prints its column and row counts\n"
          "and its lowest and highest height, and for builds " + buildLetters(false) + " whether\n"
          "the build draws it or, where it refuses it, the text of its error box.\n"
          "Warns about a grid that is not square, which builds " + buildLetters(true) + " draw\n"
          "skewed. A raster that GDAL reads is named as one, for convert. Exit status\n"
          "0 when every build draws the file, 1 otherwise.\n",
          "FILE"};
}

}  // namespace

int checkCommand(ArgumentList arguments) {
  std::string path;
  CheckOptions options;
  // A status of 0 or more is already the run's exit status, so no file is read.
  if (const int status = readArguments(arguments, command(), OptionTable<CheckOptions>{}, options, path);
      status >= 0) {
    return status;
  }
  // An empty path selects the default name. Notes are not held back, since check has no quiet
  // option.
  return sayResult(checkTerrainFile(path.empty() ? std::string(TERRAIN_FILE_NAME) : path), false);
}
