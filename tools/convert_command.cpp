// haldrun-terrain convert: an elevation raster that GDAL reads to a terrain
// file that every build draws.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "fatal_report.h"
#include "progress_bar.h"
#include "raster_grid.h"
#include "safe_output.h"
#include "terrain_heights.h"
#include "terrain_text.h"

namespace {

constexpr std::string_view USAGE =
    "usage: haldrun-terrain convert INPUT [-o OUTPUT] [--size N]\n"
    "           [--relief H | --true-scale [--exaggeration K]] [--band B]\n"
    "           [--resampling average|bilinear|cubic|nearest] [--quiet]\n";

constexpr std::string_view HELP =
    "\n"
    "Turns an elevation raster that GDAL reads (GeoTIFF, SRTM .hgt, ESRI ASCII\n"
    "grid, 8- or 16-bit PNG, ...) into a terrain file that builds A, B and C draw\n"
    "whole: N x N heights, row 1 the raster's top row, column 1 its left column.\n"
    "No-data cells are filled from their neighbours before resampling.\n"
    "\n"
    "  -o OUTPUT            the terrain file to write (myterrain.txt); it is\n"
    "                       replaced only by a complete file\n"
    "  --size N             grid points a side (256); N - 1 must be a multiple of\n"
    "                       15, from 16 to 4096; another N is rounded to the nearest\n"
    "  --relief H           heights from 0 (the lowest) to H (the highest) (64)\n"
    "  --true-scale         heights in proportion to the grid spacing: metres\n"
    "                       divided by the resampled cell size in metres\n"
    "  --exaggeration K     true-scale heights times K (1)\n"
    "  --band B             the raster band to read (1)\n"
    "  --resampling METHOD  average (the default), bilinear, cubic or nearest\n"
    "  --quiet              no notes and no progress bar\n";

struct ConvertOptions {
  std::string input;
  std::string output = "myterrain.txt";
  int size = DEFAULT_GRID;
  bool trueScale = false;
  double relief = 64;
  double exaggeration = 1;
  long long band = 1;
  std::string resampling = "average";
  bool quiet = false;
};

bool isResampling(std::string_view name) {
  return name == "average" || name == "bilinear" || name == "cubic" || name == "nearest";
}

// Reads the options into `options`: -1 when they are good, else the exit
// status (0 after --help).
int readOptions(ArgumentList arguments, ConvertOptions& options) {
  bool reliefGiven = false;
  bool exaggerationGiven = false;
  long long requestedSize = 0;  // as given; 0 when not
  while (!arguments.done()) {
    const std::string_view argument = arguments.take();
    if (argument == "--help" || argument == "-h") return printHelp(USAGE, HELP);
    if (argument == "--true-scale") {
      options.trueScale = true;
      continue;
    }
    if (argument == "--quiet") {
      options.quiet = true;
      continue;
    }
    const bool takesValue = argument == "-o" || argument == "--size" || argument == "--relief" ||
                            argument == "--exaggeration" || argument == "--band" ||
                            argument == "--resampling";
    if (takesValue) {
      if (arguments.done()) return reportUsageError(std::string(argument) + " needs a value", USAGE);
      const std::string_view value = arguments.take();
      const std::string subject = std::string(argument) + " " + std::string(value);
      if (argument == "-o") {
        options.output = value;
      } else if (argument == "--resampling") {
        if (!isResampling(value)) return reportUsageError("unknown resampling " + std::string(value), USAGE);
        options.resampling = value;
      } else if (argument == "--size" || argument == "--band") {
        const auto number = parseWholeNumber(value);
        if (!number) return reportUsageError(std::string(argument) + " needs a whole number", USAGE);
        if (argument == "--band") {
          if (*number < 1) return reportBadInput(subject, "bands are numbered from 1");
          options.band = *number;
        } else {
          if (*number < SMALLEST_GRID) return reportBadInput(subject, "the smallest grid is 16 x 16");
          options.size = nearestGridSize(*number);
          requestedSize = *number;
        }
      } else {
        const auto number = parseNumber(value);
        if (!number || !(*number > 0) || !std::isfinite(*number)) {
          return reportBadInput(subject, "must be a positive finite number");
        }
        (argument == "--relief" ? options.relief : options.exaggeration) = *number;
        (argument == "--relief" ? reliefGiven : exaggerationGiven) = true;
      }
      continue;
    }
    if (!argument.empty() && argument[0] == '-' && argument != "-") {
      return reportUsageError("unknown option " + std::string(argument), USAGE);
    }
    if (!options.input.empty()) return reportUsageError("more than one INPUT", USAGE);
    options.input = argument;
  }
  if (options.input.empty()) return reportUsageError("no INPUT given", USAGE);
  if (reliefGiven && options.trueScale) {
    return reportUsageError("--relief and --true-scale exclude each other", USAGE);
  }
  if (exaggerationGiven && !options.trueScale) {
    return reportUsageError("--exaggeration needs --true-scale", USAGE);
  }
  if (requestedSize != 0 && options.size != requestedSize && !options.quiet) {
    reportNote("note: --size " + std::to_string(requestedSize) + " is rounded to " + std::to_string(options.size) +
               " (builds A, B and C draw a whole grid of N points only when N - 1 is a multiple of "
               "15, from 16 to 4096)");
  }
  return -1;
}

}  // namespace

int convertCommand(int count, char** arguments) {
  ConvertOptions options;
  if (const int status = readOptions(ArgumentList{count, arguments}, options); status >= 0) return status;
  setFatalReportSubject(options.input);

  OpenRaster raster;
  if (std::string problem = openRaster(options.input, options.band, raster); !problem.empty()) {
    return reportBadInput(options.input, problem);
  }
  GroundCell cell;
  if (options.trueScale) {
    cell = groundCell(raster, options.size);
    if (!cell.problem.empty()) return reportBadInput(options.input, cell.problem);
    if (!cell.note.empty() && !options.quiet) reportNote("note: " + options.input + " " + cell.note);
  }
  PendingOutput output;
  if (std::string problem = beginOutput(options.output, output); !problem.empty()) {
    return reportBadInput(options.output, problem);
  }

  ProgressBar progress = startProgress(options.quiet);
  std::vector<double> heights;
  if (std::string problem =
          resampleRaster(raster, options.size, options.resampling.c_str(), progress, heights);
      !problem.empty()) {
    finishProgress(progress);
    return reportBadInput(options.input, problem);
  }
  if (options.trueScale) {
    scaleToTrueScale(heights, (cell.widthMetres + cell.heightMetres) / 2, options.exaggeration);
    for (double h : heights) {
      if (!std::isfinite(h)) {
        finishProgress(progress);
        return reportBadInput(options.input, "its heights at this exaggeration are too large for a number");
      }
    }
  } else {
    scaleToRelief(heights, options.relief);
  }

  bool written = false;
  {
    ProgressStage stage(progress, 0.9, 1);
    written = writeTerrainRecord(output.file, options.size, heights, stage.callback(), stage.data());
  }
  finishProgress(progress);
  if (!written) return reportBadInput(options.output, "cannot be written");
  if (std::string problem = commitOutput(output); !problem.empty()) {
    return reportBadInput(options.output, problem);
  }
  return 0;
}
