// The GDAL half of haldrun-terrain on Windows: linked into the program with
// a static GDAL, so nothing is loaded; PROJ's data is the proj.db beside
// the program (proj_data.h) before GDAL is asked anything.
#include "gdal_module.h"
#include "proj_data.h"

int runModuleConvert(const ConvertOptions& options) {
  useProjDataBesideProgram();
  return haldrunTerrainConvert(&options);
}

bool moduleSaysRaster(const char* path) {
  useProjDataBesideProgram();
  return haldrunTerrainIsRaster(path) != 0;
}
