// The GDAL module's entries: convert, and whether a file is a raster, with
// GDAL's own messages kept for the tool's one-line reports.
#include <cpl_conv.h>
#include <cpl_error.h>

#include "gdal_module.h"
#include "raster_conversion.h"
#include "raster_open.h"

// The entries are what the module shows of itself; a program that links the
// module's code in (on Windows) calls them directly.
#if defined(__GNUC__) && !defined(_WIN32)
#define MODULE_ENTRY extern "C" __attribute__((visibility("default")))
#else
#define MODULE_ENTRY extern "C"
#endif

MODULE_ENTRY int haldrunTerrainConvert(const ConvertOptions* options) {
  CPLSetErrorHandler(CPLQuietErrorHandler);
  // convert reads each block of a raster once, so a small block cache keeps
  // its memory bounded (GDAL's default is 5 % of the machine's memory);
  // GDAL_CACHEMAX in the environment still decides.
  if (CPLGetConfigOption("GDAL_CACHEMAX", nullptr) == nullptr) CPLSetConfigOption("GDAL_CACHEMAX", "64");
  return convertRaster(*options);
}

MODULE_ENTRY int haldrunTerrainIsRaster(const char* path) {
  CPLSetErrorHandler(CPLQuietErrorHandler);
  return isRaster(path) ? 1 : 0;
}
