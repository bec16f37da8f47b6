// convert's options in the option engine's table, and the checks between
// them.
#include "convert_options.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "option_table.h"
#include "output_options.h"
#include "terrain_heights.h"
#include "thirty_two_bit_limits.h"

namespace {

// The names that the checks between options name too.
constexpr std::string_view BOUNDS = "--bounds";
constexpr std::string_view BOUNDS_LONLAT = "--bounds-lonlat";

// Returns the problem's text, or an empty string when the value is good; `into` keeps its former
// value when the number is refused.
std::string positive(const OptionValues& values, double& into) {
  const auto number = parseNumber(values[0]);
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // as well; infinity passes it and is caught by isfinite.
  if (!number || !(*number > 0) || !std::isfinite(*number)) return "must be a positive finite number";
  into = *number;
  return "";
}

// The four numbers are gathered in a local array and stored once all checks have passed, so a
// refused option leaves the request's bounds as they were.
std::string readBounds(ConvertRequest& request, const OptionValues& values) {
  std::array<double, 4> bounds{};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto number = parseNumber(values[k]);
    if (!number || !std::isfinite(*number)) return "WEST SOUTH EAST NORTH must be four finite numbers";
    bounds[k] = *number;
  }
  // Equal edges are refused too: WEST 10 and EAST 10 would give a region without width.
  if (!(bounds[0] < bounds[2])) return "WEST must be less than EAST";
  if (!(bounds[1] < bounds[3])) return "SOUTH must be less than NORTH";
  request.grid.bounds = bounds;
  return "";
}

std::string number(int value) { return std::to_string(value); }

// The width of an option's help, right of its name.
constexpr std::size_t HELP_WIDTH = 52;

// The resampling methods as the help lists them: "average, bilinear, cubic or nearest".
std::string resamplingList() {
  // The separator goes in front of a name, so the first gets none. With four names, k = 1 and 2
  // get a comma and k = 3, where k + 1 equals the count, gets " or ".
  std::string list;
  const std::size_t count = std::size(RESAMPLING_NAMES);
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) list += k + 1 == count ? " or " : ", ";
    list += RESAMPLING_NAMES[k].name;
  }
  return list;
}

// --size's help: the sizes, and what 32-bit Windows draws and makes.
std::string sizeHelp() {
  // The figure opens a sentence here, so its first character is overwritten with a capital O; its
  // text has to begin with that letter for the help to read right.
  std::string figures = thirtyTwoBitFigure();
  figures[0] = 'O';
  std::string text = "grid points a side (" + number(DEFAULT_GRID) + "); N - 1 must be a multiple of " +
                     number(GRID_MULTIPLE) + ", from " + number(SMALLEST_GRID) + " to " + number(LARGEST_GRID) +
                     "; another N is rounded to the nearest. " + figures +
                     "; a note says when a grid needs the 64-bit programs";
  // Added when this program's own limit lies below the general one; otherwise the range given
  // above says it all.
  if (largestGridMade() < LARGEST_GRID) {
    text += ". This 32-bit program makes grids up to " + number(largestGridMade()) + " x " + number(largestGridMade());
  }
  return wrappedHelp(text, HELP_WIDTH);
}

// Every option of convert, in the order the help lists them.
const Option<ConvertRequest> OPTIONS[] = {
    outputOption<ConvertRequest>("; never the\ninput"),
    overwriteOption<ConvertRequest>(),
    {{"--size", "N", sizeHelp()},
     [](ConvertRequest& o, const OptionValues& v) {
       const auto asked = parseWholeNumber(v[0]);
       // Spelled out as std::string because the lambda's return type is deduced and all its
       // returns must agree; a bare literal would not compile beside them.
       if (!asked) return std::string("needs a whole number");
       // Tested before the rounding, so a size that is too small is an error and is not rounded
       // up. The upper end is not tested here: a larger size goes on to nearestGridSize.
       if (*asked < SMALLEST_GRID) {
         return "the smallest grid is " + number(SMALLEST_GRID) + " x " + number(SMALLEST_GRID);
       }
       o.grid.size = nearestGridSize(*asked);
       o.requestedSize = *asked;
       return std::string();
     }},
    {{"--fit", "crop|pad|stretch", "a region that is not square on the ground: its\nlargest centred square (crop, the default), the whole\nof it with the rest at the lowest height (pad), or\nstretched (stretch)"},
     [](ConvertRequest& o, const OptionValues& v) {
       // The match is exact, case included, and a word that matches none leaves the fit unchanged.
       if (v[0] == "crop") o.grid.fit = Fit::CROP;
       else if (v[0] == "pad") o.grid.fit = Fit::PAD;
       else if (v[0] == "stretch") o.grid.fit = Fit::STRETCH;
       else return std::string("must be crop, pad or stretch");
       return std::string();
     }},
    {{BOUNDS, "WEST SOUTH EAST NORTH", "the region to convert, in the raster's coordinates"},
     [](ConvertRequest& o, const OptionValues& v) {
       // Both bounds options fill the same field, so the flags are what lets readConvertOptions
       // see that both were given.
       o.boundsGiven = true;
       return readBounds(o, v);
     }},
    {{BOUNDS_LONLAT, "WEST SOUTH EAST NORTH", "the region in degrees of longitude and latitude\n(WGS 84), longitudes from -180 or from 0 to 360"},
     [](ConvertRequest& o, const OptionValues& v) {
       std::string problem = readBounds(o, v);
       // Longitudes counted either way round, from -180 or from 0.
       const auto [west, south, east, north] = o.grid.bounds.value_or(std::array<double, 4>{});
       // readBounds' own problem goes first; when it has one, the bounds may be unset and the
       // zeros stand in. As WEST is already less than EAST, one limit on each is enough. 170 to
       // 190 passes, across the 180th meridian; -180 to 360 meets both limits but spans 540
       // degrees and is refused.
       if (problem.empty() && (west < -180 || east > 360 || east - west > 360 || std::fabs(south) > 90 ||
                               std::fabs(north) > 90)) {
         problem = "longitudes must be from -180 to 360, at most 360 apart, and latitudes from -90 to 90";
       }
       // Tells the grid's work that the four numbers in the shared field are degrees, not the
       // raster's coordinates.
       o.grid.boundsInLonLat = true;
       o.lonLatGiven = true;
       return problem;
     }},
    {{RELIEF_OPTION, "H",
      "heights from 0 (the lowest) to H (the highest); by\ndefault heights are at true scale, exaggerated (up to\n" +
          numberText(MOST_EXAGGERATION) + " times) until the relief is " + RELIEF_SHARE_WORDS +
          " of the grid's\nwidth, or from 0 to " + numberText(DEFAULT_RELIEF) + " when the raster has no cell\nsize"},
     [](ConvertRequest& o, const OptionValues& v) {
       // The value alone can't show that the option was given, since H may equal the default
       // relief.
       o.reliefGiven = true;
       o.grid.inMetres = false;
       return positive(v, o.relief);
     }},
    {{TRUE_SCALE_OPTION, "", "heights in proportion to the grid spacing: metres\n(from feet where the raster says so) divided by the\nresampled cell size in metres, never exaggerated"},
     [](ConvertRequest& o, const OptionValues&) {
       // The exaggeration is left alone, so this option may stand together with --exaggeration;
       // both exclude --relief.
       o.trueScaleGiven = true;
       return std::string();
     }},
    {{EXAGGERATION_OPTION, "K", "true-scale heights times K"},
     [](ConvertRequest& o, const OptionValues& v) {
       o.exaggerationGiven = true;
       // A factor below 1 is accepted as well: 0.5 halves the heights.
       return positive(v, o.exaggeration);
     }},
    {{"--band", "B", "the raster band to read (1; of a colour image: its\nbrightness)"},
     [](ConvertRequest& o, const OptionValues& v) {
       const auto band = parseWholeNumber(v[0]);
       if (!band) return std::string("needs a whole number");
       if (*band < 1) return std::string("bands are numbered from 1");
       o.grid.band = *band;
       // Keeps "--band 1" apart from the default, which for a colour image means its brightness
       // and not its first band.
       o.grid.bandGiven = true;
       return std::string();
     }},
    {{"--resampling", "METHOD",
      resamplingList() + " (" + std::string(resamplingName(WHERE_THE_GRID_SHRINKS)) + " where\nthe grid shrinks, " +
          std::string(resamplingName(WHERE_THE_GRID_GROWS)) + " where it grows)"},
     [](ConvertRequest& o, const OptionValues& v) {
       // Walks the same table that resamplingList prints, so a method added there is both listed
       // and accepted.
       for (const ResamplingName& entry : RESAMPLING_NAMES) {
         if (v[0] == entry.name) {
           o.grid.resampling = entry.method;
           return std::string();
         }
       }
       return "unknown resampling " + std::string(v[0]);
     }},
    {{"--quiet", "", "no notes and no progress bar"},
     [](ConvertRequest& o, const OptionValues&) {
       o.quiet = true;
       return std::string();
     }},
};

// Kept apart from the help because the usage errors below print it alone.
constexpr std::string_view USAGE = "usage: haldrun-terrain convert INPUT [options]\n";

CommandText command() {
  return {USAGE,
          "\n"
          "Turns an elevation raster that GDAL reads (GeoTIFF, SRTM .hgt, ESRI ASCII\n"
          "grid, 8- or 16-bit PNG, ...) into a terrain file that every build draws\n"
          "whole: N x N heights, row 1 north (the raster's top row), column 1 west.\n"
          "No-data cells are filled from their neighbours before resampling. Notes on\n"
          "standard error say what was left out, added, stretched or assumed.\n"
          "\n" +
              outputRuleHelp() + "\n",
          "INPUT"};
}

// Two options that can't be given together: the usage error, or -1.
int excluding(bool one, std::string_view oneName, bool other, std::string_view otherName) {
  // -1 lets the checks go on, as in readConvertOptions; the two names appear in the message in the
  // order they are passed.
  if (!(one && other)) return -1;
  return reportUsageError(std::string(oneName) + " and " + std::string(otherName) + " exclude each other", USAGE);
}

}  // namespace

int readConvertOptions(ArgumentList arguments, ConvertRequest& request) {
  // Fills the request option by option; the checks between options have to wait for it, as options
  // may come in any order.
  if (const int status = readArguments(arguments, command(), optionTable(OPTIONS), request, request.input);
      status >= 0) {
    return status;
  }
  // The checks stop at the first problem, so a command line with several mistakes is told one of
  // them.
  if (request.input.empty()) return reportUsageError("no INPUT given", USAGE);
  if (const int status = excluding(request.reliefGiven, RELIEF_OPTION, request.trueScaleGiven, TRUE_SCALE_OPTION);
      status >= 0) {
    return status;
  }
  if (const int status =
          excluding(request.reliefGiven, RELIEF_OPTION, request.exaggerationGiven, EXAGGERATION_OPTION);
      status >= 0) {
    return status;
  }
  // The last check's result is the function's own: -1 when the request is good, else EXIT_USAGE.
  return excluding(request.boundsGiven, BOUNDS, request.lonLatGiven, BOUNDS_LONLAT);
}
