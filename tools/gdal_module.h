// The GDAL half of haldrun-terrain: convert, in a module beside the program,
// loaded only when convert runs, so that check and sample start without
// GDAL and the hundred libraries it brings.
#pragma once

// The module's file name, beside the executable.
constexpr const char* GDAL_MODULE_FILE = "haldrun-terrain-gdal.so";
// The function that the module exports: convert's arguments in, its exit
// status out.
constexpr const char* GDAL_MODULE_CONVERT = "haldrunTerrainConvert";
using ModuleConvert = int (*)(int count, char** arguments);

// Loads the module and runs its convert; one line naming the module file and
// EXIT_BAD_INPUT when the module can't be loaded.
int runModuleConvert(int count, char** arguments);
