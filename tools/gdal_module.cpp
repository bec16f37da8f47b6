// The GDAL module's one entry: convert, with GDAL's own messages kept for
// the tool's one-line reports.
#include <cpl_error.h>

#include "commands.h"

extern "C" __attribute__((visibility("default"))) int haldrunTerrainConvert(int count, char** arguments) {
  CPLSetErrorHandler(CPLQuietErrorHandler);
  return convertCommand(count, arguments);
}
