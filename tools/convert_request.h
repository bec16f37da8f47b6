// What convert is asked: the raster to read, the terrain file to write, the
// grid and the heights, as the front end reads them from the command line
// (convert_options.cpp). Free of GDAL.
#pragma once

#include <string>
#include <string_view>

#include "grid_request.h"
#include "safe_output.h"
#include "terrain_heights.h"

// The names of the options that the work's messages name too.
constexpr std::string_view RELIEF_OPTION = "--relief";
constexpr std::string_view TRUE_SCALE_OPTION = "--true-scale";
constexpr std::string_view EXAGGERATION_OPTION = "--exaggeration";

struct ConvertRequest {
  std::string input;
  OutputRequest output;
  GridRequest grid;
  long long requestedSize = 0;  // the size as given, 0 when not: a rounding of it is noted
  double relief = DEFAULT_RELIEF;  // by default, only for a raster without a cell size
  bool reliefGiven = false;
  bool trueScaleGiven = false;
  double exaggeration = 1;
  bool exaggerationGiven = false;
  // The command line's alone: the checks between options, and no notes.
  bool boundsGiven = false;
  bool lonLatGiven = false;
  bool quiet = false;
};

// The option that asks for heights at true scale, which needs a cell size:
// "--true-scale", "--exaggeration" or "" (the default, which falls back to a
// relief when there is no cell size).
inline std::string_view trueScaleOption(const ConvertRequest& request) {
  if (request.trueScaleGiven) return TRUE_SCALE_OPTION;
  if (request.exaggerationGiven) return EXAGGERATION_OPTION;
  return "";
}
