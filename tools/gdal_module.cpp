// The GDAL module's entries: convert, and whether a file is a raster, with
// GDAL's own messages kept for the tool's one-line reports.
#include <cpl_error.h>

#include "commands.h"
#include "raster_grid.h"

extern "C" __attribute__((visibility("default"))) int haldrunTerrainConvert(int count, char** arguments) {
  CPLSetErrorHandler(CPLQuietErrorHandler);
  return convertCommand(count, arguments);
}

extern "C" __attribute__((visibility("default"))) int haldrunTerrainIsRaster(const char* path) {
  CPLSetErrorHandler(CPLQuietErrorHandler);
  return isRaster(path) ? 1 : 0;
}
