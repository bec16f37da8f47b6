// The GDAL module's entries: convert's work, whether a file is a raster,
// and the raster drivers it has.
#include "gdal_module.h"

#include "raster_conversion.h"

// The entries are what the module shows of itself.
#define MODULE_ENTRY extern "C" __attribute__((visibility("default")))

MODULE_ENTRY void haldrunTerrainConvert(const ConvertRequest* request, const Progress* progress, ToolResult* result) {
  *result = convertRaster(*request, *progress);
}

MODULE_ENTRY int haldrunTerrainIsRaster(const char* path) { return isRaster(path) ? 1 : 0; }

MODULE_ENTRY void haldrunTerrainRasterDrivers(std::string* names) { *names = rasterDriverNames(); }
