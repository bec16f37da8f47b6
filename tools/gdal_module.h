// The GDAL module of haldrun-terrain on POSIX systems: convert's work and
// check's question "is this a raster?" in a shared object beside the
// program, which the system face (system_gdal_posix.cpp) loads only when one
// of them is asked, so that the rest starts without GDAL and the hundred
// libraries it brings.
#pragma once

#include <string>

struct ConvertRequest;
struct Progress;
struct ToolResult;

// The module's file name, beside the executable.
constexpr const char* GDAL_MODULE_FILE = "haldrun-terrain-gdal.so";
// The functions that the module exports: convert, its request in and its
// result out; and whether GDAL opens a file as a raster (1) or not (0). The
// records cross as they are: the program and its module are built
// together, by one compiler.
constexpr const char* GDAL_MODULE_CONVERT = "haldrunTerrainConvert";
constexpr const char* GDAL_MODULE_IS_RASTER = "haldrunTerrainIsRaster";
using ModuleConvert = void (*)(const ConvertRequest* request, const Progress* progress, ToolResult* result);
using ModuleIsRaster = int (*)(const char* path);
// The raster drivers' short names, each followed by a blank.
constexpr const char* GDAL_MODULE_RASTER_DRIVERS = "haldrunTerrainRasterDrivers";
using ModuleRasterDrivers = void (*)(std::string* names);
