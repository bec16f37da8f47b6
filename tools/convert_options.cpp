// convert's options in the option engine's table, and the checks between
// them.
#include "convert_options.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "option_table.h"
#include "safe_output.h"
#include "terrain_heights.h"

namespace {

// The names that the checks between options name too.
constexpr std::string_view RELIEF = "--relief";
constexpr std::string_view TRUE_SCALE = "--true-scale";
constexpr std::string_view EXAGGERATION = "--exaggeration";
constexpr std::string_view BOUNDS = "--bounds";
constexpr std::string_view BOUNDS_LONLAT = "--bounds-lonlat";

// Returns the problem as text, or an empty string once the number is stored; `into` keeps its old
// value when the text is refused.
std::string positive(const OptionValues& values, double& into) {
  const auto number = parseNumber(values[0]);
  // Written as !(x > 0) so that a NaN, for which each comparison is false, is refused together
  // with zero and negative numbers.
  if (!number || !(*number > 0) || !std::isfinite(*number)) return "must be a positive finite number";
  into = *number;
  return "";
}

// Shared by both bounds options. The four numbers are collected in a local array and reach the
// options only after all checks, so a refused region leaves grid.bounds as it was.
std::string readBounds(ConvertOptions& options, const OptionValues& values) {
  std::array<double, 4> bounds{};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto number = parseNumber(values[k]);
    if (!number || !std::isfinite(*number)) return "WEST SOUTH EAST NORTH must be four finite numbers";
    bounds[k] = *number;
  }
  // The comparison is strict, so a region without width is refused. A region across the 180th
  // meridian has to be given as 170 to 190, since 170 to -170 fails here.
  if (!(bounds[0] < bounds[2])) return "WEST must be less than EAST";
  if (!(bounds[1] < bounds[3])) return "SOUTH must be less than NORTH";
  options.grid.bounds = bounds;
  return "";
}

// Every option of convert, in the order the help lists them.
const Option<ConvertOptions> OPTIONS[] = {
    {{"-o", "OUTPUT", "the terrain file to write (myterrain.txt); never the\ninput"},
     [](ConvertOptions& o, const OptionValues& v) {
       o.output = v[0];
       return std::string();
     }},
    {{"--overwrite", "", "replace OUTPUT even when it is not a terrain file"},
     [](ConvertOptions& o, const OptionValues&) {
       o.overwrite = true;
       return std::string();
     }},
    {{"--size", "N", "grid points a side (256); N - 1 must be a multiple\nof 15, from 16 to 4096; another N is rounded to the\nnearest"},
     [](ConvertOptions& o, const OptionValues& v) {
       const auto number = parseWholeNumber(v[0]);
       if (!number) return std::string("needs a whole number");
       if (*number < SMALLEST_GRID) return std::string("the smallest grid is 16 x 16");
       // Both sizes are kept: the rounded one for the grid and the one asked for, so that
       // readConvertOptions can report the difference. For 300, 299 is not a multiple of 15 but
       // 300 is, so the grid becomes 301.
       o.grid.size = nearestGridSize(*number);
       o.requestedSize = *number;
       return std::string();
     }},
    {{"--fit", "crop|pad|stretch", "a region that is not square on the ground: its\nlargest centred square (crop, the default), the whole\nof it with the rest at the lowest height (pad), or\nstretched (stretch)"},
     [](ConvertOptions& o, const OptionValues& v) {
       if (v[0] == "crop") o.grid.fit = Fit::CROP;
       else if (v[0] == "pad") o.grid.fit = Fit::PAD;
       else if (v[0] == "stretch") o.grid.fit = Fit::STRETCH;
       else return std::string("must be crop, pad or stretch");
       return std::string();
     }},
    {{BOUNDS, "WEST SOUTH EAST NORTH", "the region to convert, in the raster's coordinates"},
     [](ConvertOptions& o, const OptionValues& v) {
       // Both bounds options write the same grid.bounds, so only these flags can later show that
       // both were given.
       o.boundsGiven = true;
       return readBounds(o, v);
     }},
    {{BOUNDS_LONLAT, "WEST SOUTH EAST NORTH", "the region in degrees of longitude and latitude\n(WGS 84), longitudes from -180 or from 0 to 360"},
     [](ConvertOptions& o, const OptionValues& v) {
       std::string problem = readBounds(o, v);
       // Longitudes counted either way round, from -180 or from 0.
       const auto [west, south, east, north] = o.grid.bounds.value_or(std::array<double, 4>{});
       // The zeros of value_or only stand in when readBounds failed, and its problem is then kept.
       // As west is below east, one limit for each is enough: -10 to 10 and 350 to 360 pass, 350
       // to 370 exceeds 360, and -180 to 360 spans 540 degrees and is refused.
       if (problem.empty() && (west < -180 || east > 360 || east - west > 360 || std::fabs(south) > 90 ||
                               std::fabs(north) > 90)) {
         problem = "longitudes must be from -180 to 360, at most 360 apart, and latitudes from -90 to 90";
       }
       o.grid.boundsInLonLat = true;
       o.lonLatGiven = true;
       return problem;
     }},
    {{RELIEF, "H", "heights from 0 (the lowest) to H (the highest); by\ndefault heights are at true scale, exaggerated (up to\n10 times) until the relief is a tenth of the grid's\nwidth, or from 0 to 64 when the raster has no cell\nsize"},
     [](ConvertOptions& o, const OptionValues& v) {
       // The flag records that the option was given, which the value alone would not tell; the
       // checks between options rest on it.
       o.reliefGiven = true;
       return positive(v, o.relief);
     }},
    {{TRUE_SCALE, "", "heights in proportion to the grid spacing: metres\n(from feet where the raster says so) divided by the\nresampled cell size in metres, never exaggerated"},
     [](ConvertOptions& o, const OptionValues&) {
       o.trueScaleGiven = true;
       return std::string();
     }},
    {{EXAGGERATION, "K", "true-scale heights times K"},
     [](ConvertOptions& o, const OptionValues& v) {
       // This implies true scale without --true-scale: the two may be given together, and only
       // --relief excludes it.
       o.exaggerationGiven = true;
       return positive(v, o.exaggeration);
     }},
    {{"--band", "B", "the raster band to read (1; of a colour image: its\nbrightness)"},
     [](ConvertOptions& o, const OptionValues& v) {
       const auto number = parseWholeNumber(v[0]);
       if (!number) return std::string("needs a whole number");
       // Only the lower limit can be tested here, because the raster, and so its number of bands,
       // is not known while options are read.
       if (*number < 1) return std::string("bands are numbered from 1");
       o.grid.band = *number;
       o.grid.bandGiven = true;
       return std::string();
     }},
    {{"--resampling", "METHOD", "average, bilinear, cubic or nearest (average where\nthe grid shrinks, bilinear where it grows)"},
     [](ConvertOptions& o, const OptionValues& v) {
       // A wrong name is refused while the options are read, before the GDAL module is asked to
       // convert anything.
       if (v[0] != "average" && v[0] != "bilinear" && v[0] != "cubic" && v[0] != "nearest") {
         return "unknown resampling " + std::string(v[0]);
       }
       o.grid.resampling = v[0];
       return std::string();
     }},
    {{"--quiet", "", "no notes and no progress bar"},
     [](ConvertOptions& o, const OptionValues&) {
       o.quiet = true;
       return std::string();
     }},
};

constexpr CommandText COMMAND{
    "usage: haldrun-terrain convert INPUT [options]\n",
    "\n"
    "Turns an elevation raster that GDAL reads (GeoTIFF, SRTM .hgt, ESRI ASCII\n"
    "grid, 8- or 16-bit PNG, ...) into a terrain file that every build draws\n"
    "whole: N x N heights, row 1 north (the raster's top row), column 1 west.\n"
    "No-data cells are filled from their neighbours before resampling. Notes on\n"
    "standard error say what was left out, added, stretched or assumed.\n"
    "\n" OUTPUT_RULE_HELP "\n",
    "INPUT"};

// Ties this command's usage text to the error, so the checks below pass only the problem.
int usageError(const std::string& problem) { return commandUsageError(COMMAND, problem); }

}  // namespace

// Returns -1 when the conversion should go on and an exit status of 0 or more when the command is
// finished; convertCommand tests for exactly that. The options may be partly filled in when a
// status is returned.
int readConvertOptions(int count, char** arguments, ConvertOptions& options) {
  if (const int status = readArguments(ArgumentList{count, arguments}, COMMAND, optionTable(OPTIONS), options,
                                       options.input);
      status >= 0) {
    return status;
  }
  if (options.input.empty()) return usageError("no INPUT given");
  // Conflicts are looked for after all arguments are read, so the order of the options on the
  // command line makes no difference.
  if (options.reliefGiven && options.trueScaleGiven) {
    return usageError(std::string(RELIEF) + " and " + std::string(TRUE_SCALE) + " exclude each other");
  }
  if (options.reliefGiven && options.exaggerationGiven) {
    return usageError(std::string(RELIEF) + " and " + std::string(EXAGGERATION) + " exclude each other");
  }
  // Heights in metres unless a relief is asked for.
  options.grid.inMetres = !options.reliefGiven;
  // Without this check the later of the two would silently replace the region of the earlier one,
  // and its numbers could be taken for the wrong coordinates.
  if (options.boundsGiven && options.lonLatGiven) {
    return usageError(std::string(BOUNDS) + " and " + std::string(BOUNDS_LONLAT) + " exclude each other");
  }
  // A requested size of 0 means that --size was not given, since smaller sizes than the smallest
  // grid are refused. This is a note, not an error: the conversion goes on with the rounded size.
  // It comes after the conflict checks, so a refused command prints only its error.
  if (options.requestedSize != 0 && options.grid.size != options.requestedSize && !options.quiet) {
    reportNote("note: --size " + std::to_string(options.requestedSize) + " is rounded to " +
               std::to_string(options.grid.size) +
               " (every build draws a whole grid of N points only when N - 1 is a multiple of "
               "15, from 16 to 4096)");
  }
  return -1;
}

// Names the option by which true scale was asked for, --true-scale first when both were given. The
// result is empty when neither was, which covers both --relief and the default heights.
std::string trueScaleOption(const ConvertOptions& options) {
  if (options.trueScaleGiven) return std::string(TRUE_SCALE);
  if (options.exaggerationGiven) return std::string(EXAGGERATION);
  return "";
}
