// The GDAL half of haldrun-terrain: convert, in a module beside the program,
// loaded only when convert runs or check meets a file that is no terrain, so
// that check and sample start without GDAL and the hundred libraries it brings.
#pragma once

// The module's file name, beside the executable.
constexpr const char* GDAL_MODULE_FILE = "haldrun-terrain-gdal.so";
// The functions that the module exports: convert, its arguments in and its
// exit status out; and whether GDAL opens a file as a raster (1) or not (0).
constexpr const char* GDAL_MODULE_CONVERT = "haldrunTerrainConvert";
constexpr const char* GDAL_MODULE_IS_RASTER = "haldrunTerrainIsRaster";
using ModuleConvert = int (*)(int count, char** arguments);
using ModuleIsRaster = int (*)(const char* path);

// Loads the module and runs its convert; one line naming the module file and
// EXIT_BAD_INPUT when the module can't be loaded.
int runModuleConvert(int count, char** arguments);

// Whether the module finds the file at `path` a raster; false when the
// module can't be loaded.
bool moduleSaysRaster(const char* path);
