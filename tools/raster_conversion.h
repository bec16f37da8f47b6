// The GDAL part's work: the conversion of a raster to a terrain file, and
// check's question whether a file is a raster. The system face reaches them
// (in the GDAL module on POSIX systems, linked in on Windows).
#pragma once

#include <string>

#include "convert_request.h"
#include "tool_work.h"

// Converts `request.input` into `request.output`, telling `progress` how far
// it has come: the result, with its notes; nothing is printed.
ToolResult convertRaster(const ConvertRequest& request, const Progress& progress);

// Whether GDAL opens the file at `path` as a raster.
bool isRaster(const std::string& path);

// The short names of this GDAL's raster drivers, each followed by a blank.
std::string rasterDriverNames();
