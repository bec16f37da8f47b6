// The conversion of a raster to a terrain file, the work of convert once its
// options are read: in the GDAL module.
#pragma once

#include "convert_options.h"

// Converts `options.input` into `options.output`: the exit status, 0 or
// EXIT_BAD_INPUT after one line on standard error.
int convertRaster(const ConvertOptions& options);
