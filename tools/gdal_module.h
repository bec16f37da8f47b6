// The GDAL half of haldrun-terrain: convert, in a module beside the program,
// loaded only when convert converts (its help and usage errors need none) or
// check meets a file that is no terrain, so that the rest starts without GDAL
// and the hundred libraries it brings.
#pragma once

struct ConvertOptions;

// The module's file name, beside the executable.
constexpr const char* GDAL_MODULE_FILE = "haldrun-terrain-gdal.so";
// The functions that the module exports: convert, its options in and its
// exit status out; and whether GDAL opens a file as a raster (1) or not (0).
// The options cross as a record: the program and its module are built
// together, by one compiler.
constexpr const char* GDAL_MODULE_CONVERT = "haldrunTerrainConvert";
constexpr const char* GDAL_MODULE_IS_RASTER = "haldrunTerrainIsRaster";
using ModuleConvert = int (*)(const ConvertOptions* options);
using ModuleIsRaster = int (*)(const char* path);

// The entries themselves, for a program that links the module's code in.
extern "C" int haldrunTerrainConvert(const ConvertOptions* options);
extern "C" int haldrunTerrainIsRaster(const char* path);

// Loads the module and runs its conversion; one line naming the module file
// and EXIT_BAD_INPUT when the module can't be loaded.
int runModuleConvert(const ConvertOptions& options);

// Whether the module finds the file at `path` a raster; false when the
// module can't be loaded.
bool moduleSaysRaster(const char* path);
