// haldrun-terrain: turns elevation rasters into terrain files that every
// build of the viewer draws, checks terrain files, and writes the sample.
//
//   haldrun-terrain convert INPUT [-o OUTPUT] [options]
//   haldrun-terrain check [FILE]
//   haldrun-terrain sample [-o OUTPUT] [--overwrite]
//   haldrun-terrain --formats
#include <gdal_version.h>

#include <string>
#include <string_view>

#include "commands.h"
#include "haldrun_version.h"
#include "raster_formats.h"
#include "terrain_file.h"
#include "tool_system.h"

namespace {

constexpr std::string_view USAGE =
    "usage: haldrun-terrain convert INPUT [-o OUTPUT] [options]\n"
    "       haldrun-terrain check [FILE]\n"
    "       haldrun-terrain sample [-o OUTPUT] [--overwrite]\n"
    "       haldrun-terrain --help | --version | --formats\n";

std::string help() {
  return "\n"
         "  convert  turns an elevation raster (GeoTIFF, SRTM .hgt, ESRI ASCII grid,\n"
         "           PNG, ...: --formats lists what it reads) into a terrain file\n"
         "  check    says whether each build of the viewer (A, B, C, S) draws a terrain file\n"
         "  sample   writes the built-in sample landscape\n"
         "\n"
         "A terrain file is " + std::string(TERRAIN_FILE_NAME) + " unless named. `haldrun-terrain COMMAND --help`\n"
         "describes a command. Exit status: 0 on success, 1 for a bad input (one line\n"
         "on standard error names the file and what is wrong), 2 for a usage error.\n";
}

int runCommand(int argc, char** argv) {
  if (argc < 2) return reportUsageError("no command given", USAGE);
  const std::string_view command = argv[1];
  const ArgumentList arguments{argc - 2, argv + 2};
  if (command == "--help" || command == "-h" || command == "help") return printHelp(USAGE, help());
  if (command == "--version") {
    // The GDAL that the convert module is built with, named without loading it.
    writeOutput("haldrun-terrain " HALDRUN_VERSION " (GDAL " GDAL_RELEASE_NAME ")\n");
    return 0;
  }
  if (command == "--formats") {
    const std::string drivers = toolSystem.gdal.rasterDrivers();
    if (drivers.empty()) return sayResult(badInput("GDAL", "cannot be asked for its formats"), false);
    writeOutput(formatsReport(drivers));
    return 0;
  }
  if (command == "convert") return convertCommand(arguments);
  if (command == "check") return checkCommand(arguments);
  if (command == "sample") return sampleCommand(arguments);
  return reportUsageError("unknown command " + std::string(command), USAGE);
}

}  // namespace

int runHaldrunTerrain(int argc, char** argv) { return endOfOutput(runCommand(argc, argv)); }

bool isCommandWord(std::string_view word) {
  return word == "convert" || word == "check" || word == "sample" || word == "help" || word.rfind('-', 0) == 0;
}
