// haldrun-terrain convert: an elevation raster that GDAL reads to a terrain
// file that every build draws.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "progress_bar.h"
#include "grid_making.h"
#include "safe_output.h"
#include "terrain_check.h"
#include "terrain_heights.h"
#include "terrain_text.h"

namespace {

struct ConvertOptions {
  std::string input;
  std::string output = TERRAIN_FILE_NAME;
  GridRequest grid;
  long long requestedSize = 0;  // as given; 0 when not
  double relief = 64;
  bool reliefGiven = false;
  double exaggeration = 1;
  bool exaggerationGiven = false;
  bool boundsGiven = false;
  bool lonLatGiven = false;
  bool quiet = false;
};

// The names that the checks between options name too.
constexpr std::string_view RELIEF = "--relief";
constexpr std::string_view TRUE_SCALE = "--true-scale";
constexpr std::string_view EXAGGERATION = "--exaggeration";
constexpr std::string_view BOUNDS = "--bounds";
constexpr std::string_view BOUNDS_LONLAT = "--bounds-lonlat";
constexpr std::string_view HELP_OPTION = "--help";

using Values = std::vector<std::string_view>;
// What an option does with its values: "" or what is wrong with them, a
// usage error.
using Apply = std::string (*)(ConvertOptions& options, const Values& values);

std::string positive(const Values& values, double& into) {
  const auto number = parseNumber(values[0]);
  if (!number || !(*number > 0) || !std::isfinite(*number)) return "must be a positive finite number";
  into = *number;
  return "";
}

std::string readBounds(ConvertOptions& options, const Values& values) {
  std::array<double, 4> bounds{};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto number = parseNumber(values[k]);
    if (!number || !std::isfinite(*number)) return "WEST SOUTH EAST NORTH must be four finite numbers";
    bounds[k] = *number;
  }
  if (!(bounds[0] < bounds[2])) return "WEST must be less than EAST";
  if (!(bounds[1] < bounds[3])) return "SOUTH must be less than NORTH";
  options.grid.bounds = bounds;
  return "";
}

struct Option {
  std::string_view name;
  std::string_view values;  // the names of its values, one word each; "" for none
  std::string_view help;    // lines after the first indented by the help
  Apply apply;
};

// Every option of convert, in the order the help lists them.
const Option OPTIONS[] = {
    {"-o", "OUTPUT", "the terrain file to write (myterrain.txt); it is\nreplaced only by a complete file, and never is the\ninput",
     [](ConvertOptions& o, const Values& v) {
       o.output = v[0];
       return std::string();
     }},
    {"--size", "N", "grid points a side (256); N - 1 must be a multiple\nof 15, from 16 to 4096; another N is rounded to the\nnearest",
     [](ConvertOptions& o, const Values& v) {
       const auto number = parseWholeNumber(v[0]);
       if (!number) return std::string("needs a whole number");
       if (*number < SMALLEST_GRID) return std::string("the smallest grid is 16 x 16");
       o.grid.size = nearestGridSize(*number);
       o.requestedSize = *number;
       return std::string();
     }},
    {"--fit", "crop|pad|stretch", "a region that is not square on the ground: its\nlargest centred square (crop, the default), the whole\nof it with the rest at the lowest height (pad), or\nstretched (stretch)",
     [](ConvertOptions& o, const Values& v) {
       if (v[0] == "crop") o.grid.fit = Fit::CROP;
       else if (v[0] == "pad") o.grid.fit = Fit::PAD;
       else if (v[0] == "stretch") o.grid.fit = Fit::STRETCH;
       else return std::string("must be crop, pad or stretch");
       return std::string();
     }},
    {BOUNDS, "WEST SOUTH EAST NORTH", "the region to convert, in the raster's coordinates",
     [](ConvertOptions& o, const Values& v) {
       o.boundsGiven = true;
       return readBounds(o, v);
     }},
    {BOUNDS_LONLAT, "WEST SOUTH EAST NORTH", "the region in degrees of longitude and latitude\n(WGS 84)",
     [](ConvertOptions& o, const Values& v) {
       std::string problem = readBounds(o, v);
       if (problem.empty() && (std::fabs((*o.grid.bounds)[0]) > 180 || std::fabs((*o.grid.bounds)[2]) > 180 ||
                               std::fabs((*o.grid.bounds)[1]) > 90 || std::fabs((*o.grid.bounds)[3]) > 90)) {
         problem = "longitudes must be from -180 to 180 and latitudes from -90 to 90";
       }
       o.grid.boundsInLonLat = true;
       o.lonLatGiven = true;
       return problem;
     }},
    {RELIEF, "H", "heights from 0 (the lowest) to H (the highest) (64)",
     [](ConvertOptions& o, const Values& v) {
       o.reliefGiven = true;
       return positive(v, o.relief);
     }},
    {TRUE_SCALE, "", "heights in proportion to the grid spacing: metres\n(from feet where the raster says so) divided by the\nresampled cell size in metres",
     [](ConvertOptions& o, const Values&) {
       o.grid.inMetres = true;
       return std::string();
     }},
    {EXAGGERATION, "K", "true-scale heights times K (1)",
     [](ConvertOptions& o, const Values& v) {
       o.exaggerationGiven = true;
       return positive(v, o.exaggeration);
     }},
    {"--band", "B", "the raster band to read (1; of a colour image: its\nbrightness)",
     [](ConvertOptions& o, const Values& v) {
       const auto number = parseWholeNumber(v[0]);
       if (!number) return std::string("needs a whole number");
       if (*number < 1) return std::string("bands are numbered from 1");
       o.grid.band = *number;
       o.grid.bandGiven = true;
       return std::string();
     }},
    {"--resampling", "METHOD", "average, bilinear, cubic or nearest (average where\nthe grid shrinks, bilinear where it grows)",
     [](ConvertOptions& o, const Values& v) {
       if (v[0] != "average" && v[0] != "bilinear" && v[0] != "cubic" && v[0] != "nearest") {
         return "unknown resampling " + std::string(v[0]);
       }
       o.grid.resampling = v[0];
       return std::string();
     }},
    {"--quiet", "", "no notes and no progress bar",
     [](ConvertOptions& o, const Values&) {
       o.quiet = true;
       return std::string();
     }},
};

std::size_t valueCount(const Option& option) {
  if (option.values.empty()) return 0;
  std::size_t count = 1;
  for (char c : option.values) count += c == ' ' ? 1 : 0;
  return count;
}

std::string usage() { return "usage: haldrun-terrain convert INPUT [options]\n"; }

std::string help() {
  std::string text =
      "\n"
      "Turns an elevation raster that GDAL reads (GeoTIFF, SRTM .hgt, ESRI ASCII\n"
      "grid, 8- or 16-bit PNG, ...) into a terrain file that every build draws\n"
      "whole: N x N heights, row 1 north (the raster's top row), column 1 west.\n"
      "No-data cells are filled from their neighbours before resampling. Notes on\n"
      "standard error say what was left out, added, stretched or assumed.\n"
      "\n";
  constexpr std::size_t COLUMN = 26;
  for (const Option& option : OPTIONS) {
    std::string head = "  ";
    head += option.name;
    if (!option.values.empty()) head.append(" ").append(option.values);
    if (head.size() >= COLUMN) {
      text += head + "\n";
      head.clear();
    }
    std::string_view rest = option.help;
    for (std::size_t end = 0; end != std::string_view::npos; rest.remove_prefix(end + 1)) {
      end = rest.find('\n');
      head.resize(COLUMN, ' ');
      text += head + std::string(rest.substr(0, end)) + "\n";
      head.clear();
      if (end == std::string_view::npos) break;
    }
  }
  return text;
}

// "--size needs a whole number" and "unknown resampling X" say what they
// are about; a value out of range is named with its option.
std::string usageProblem(std::string_view name, const std::string& subject, const std::string& problem) {
  if (problem.rfind("needs ", 0) == 0) return std::string(name) + " " + problem;
  if (problem.rfind("unknown ", 0) == 0) return problem;
  return subject + ": " + problem;
}

int usageError(const std::string& problem) { return reportUsageError(problem, usage()); }

// Reads the options into `options`: -1 when they are good, else the exit
// status (0 after --help).
int readOptions(ArgumentList arguments, ConvertOptions& options) {
  while (!arguments.done()) {
    const std::string_view argument = arguments.take();
    if (argument == HELP_OPTION || argument == "-h") return printHelp(usage(), help());
    const Option* option = nullptr;
    for (const Option& candidate : OPTIONS) option = candidate.name == argument ? &candidate : option;
    if (option != nullptr) {
      Values values;
      std::string subject(argument);
      const std::size_t count = valueCount(*option);
      while (values.size() < count) {
        if (arguments.done()) {
          return usageError(subject.append(" needs ").append(count == 1 ? "a value" : option->values));
        }
        values.push_back(arguments.take());
      }
      for (std::string_view value : values) subject.append(" ").append(value);
      if (std::string problem = option->apply(options, values); !problem.empty()) {
        return usageError(usageProblem(argument, subject, problem));
      }
      continue;
    }
    if (!argument.empty() && argument[0] == '-' && argument != "-") {
      return usageError("unknown option " + std::string(argument));
    }
    if (!options.input.empty()) return usageError("more than one INPUT");
    options.input = argument;
  }
  if (options.input.empty()) return usageError("no INPUT given");
  if (options.reliefGiven && options.grid.inMetres) {
    return usageError(std::string(RELIEF) + " and " + std::string(TRUE_SCALE) + " exclude each other");
  }
  if (options.exaggerationGiven && !options.grid.inMetres) {
    return usageError(std::string(EXAGGERATION) + " needs " + std::string(TRUE_SCALE));
  }
  if (options.boundsGiven && options.lonLatGiven) {
    return usageError(std::string(BOUNDS) + " and " + std::string(BOUNDS_LONLAT) + " exclude each other");
  }
  if (options.requestedSize != 0 && options.grid.size != options.requestedSize && !options.quiet) {
    reportNote("note: --size " + std::to_string(options.requestedSize) + " is rounded to " +
               std::to_string(options.grid.size) +
               " (every build draws a whole grid of N points only when N - 1 is a multiple of "
               "15, from 16 to 4096)");
  }
  return -1;
}

void rowsWritten(double done, void* stage) { GDALScaledProgress(done, nullptr, stage); }

}  // namespace

int convertCommand(int count, char** arguments) {
  ConvertOptions options;
  if (const int status = readOptions(ArgumentList{count, arguments}, options); status >= 0) return status;
  std::vector<std::string> notes;
  const auto tell = [&]() {
    if (!options.quiet) {
      for (const std::string& note : notes) reportNote("note: " + options.input + " " + note);
    }
    notes.clear();
  };

  OpenRaster raster;
  if (std::string problem = openRaster(options.input, options.grid, raster, notes); !problem.empty()) {
    return reportBadInput(options.input, problem);
  }
  if (const std::string file = inputFileAt(raster, options.input, options.output); !file.empty()) {
    const std::string what = file == options.input ? "the input " + file : file + ", a file of the input " + options.input;
    return reportBadInput(options.output, "is " + what + "; convert never writes over its input");
  }
  PendingOutput output;
  if (std::string problem = beginOutput(options.output, output); !problem.empty()) {
    return reportBadInput(options.output, problem);
  }

  ProgressBar progress = startProgress(options.quiet);
  TerrainGrid grid;
  if (std::string problem = makeGrid(raster, options.grid, progress, grid, notes); !problem.empty()) {
    finishProgress(progress);
    return reportBadInput(options.input, problem);
  }
  std::vector<double>& heights = grid.heights;
  if (options.grid.inMetres) {
    scaleToTrueScale(heights, grid.cellMetres, options.exaggeration);
    for (double h : heights) {
      if (!std::isfinite(h)) {
        finishProgress(progress);
        return reportBadInput(options.input, "its heights at this exaggeration are too large for a number");
      }
    }
  } else {
    scaleToRelief(heights, options.relief);
  }

  const int size = options.grid.size;
  int error = 0;
  {
    ProgressStage stage(progress, 0.9, 1);
    const auto heightAt = [&](int row, int column) { return heights[static_cast<std::size_t>(row) * size + column]; };
    error = writeTerrainRecord(output.file, size, size, decimalsWithin(toleranceOf(heights)), heightAt, rowsWritten,
                               stage.data());
  }
  finishProgress(progress);
  tell();
  if (error != 0) return reportBadInput(options.output, cannotBeWritten(error));
  if (std::string problem = commitOutput(output); !problem.empty()) {
    return reportBadInput(options.output, problem);
  }
  return 0;
}
