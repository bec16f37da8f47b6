// convert's options: the record they are read into, and their reading, help
// and usage errors through the option engine. Free of GDAL: help and usage
// errors need no GDAL module.
#pragma once

#include <string>

#include "grid_request.h"
#include "terrain_file.h"

struct ConvertOptions {
  std::string input;
  std::string output = TERRAIN_FILE_NAME;
  GridRequest grid;
  long long requestedSize = 0;  // as given; 0 when not
  double relief = 64;  // by default, only for a raster without a cell size
  bool reliefGiven = false;
  bool trueScaleGiven = false;
  double exaggeration = 1;
  bool exaggerationGiven = false;
  bool boundsGiven = false;
  bool lonLatGiven = false;
  bool overwrite = false;  // an OUTPUT that is not a terrain file is replaced too
  bool quiet = false;
};

// Reads convert's arguments into `options`: -1 when they are good, else the
// exit status (0 after --help, EXIT_USAGE after a usage error).
int readConvertOptions(int count, char** arguments, ConvertOptions& options);

// The option that asks for heights at true scale, which needs a cell size:
// "--true-scale", "--exaggeration" or "" (the default, which falls back to a
// relief when there is no cell size).
std::string trueScaleOption(const ConvertOptions& options);
