// haldrun-terrain convert: its options read without GDAL, then the
// conversion in the GDAL module, loaded only for a real conversion.
#include "commands.h"
#include "convert_options.h"
#include "gdal_module.h"

int convertCommand(int count, char** arguments) {
  ConvertOptions options;
  if (const int status = readConvertOptions(count, arguments, options); status >= 0) return status;
  return runModuleConvert(options);
}
