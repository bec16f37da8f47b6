// Finds the GDAL module beside the executable and loads it: the POSIX loader
// (dlopen). On Windows the module's code is linked into the program
// (gdal_module_linked_windows.cpp).
#include <dlfcn.h>

#include <string>

#include "command_line.h"
#include "gdal_module.h"
#include "system_files.h"

namespace {

// The program's folder; when it can't be told, dlopen looks for the module's
// bare name in the library search path (never in the working directory).
std::string executableDirectory() { return programFolder(); }

// The module; never closed: GDAL keeps threads and handlers of its own until
// the process ends. Bound lazily, as programs are: binding the hundred
// libraries' symbols at once took a fifth of a quick conversion.
void* loadModule(const std::string& module) { return dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL); }

}  // namespace

int runModuleConvert(const ConvertOptions& options) {
  const std::string module = executableDirectory() + GDAL_MODULE_FILE;
  void* handle = loadModule(module);
  if (handle == nullptr) {
    // dlerror's text begins with the file's name, which the report names already.
    std::string reason = dlerror();
    if (reason.rfind(module + ": ", 0) == 0) reason.erase(0, module.size() + 2);
    return reportBadInput(module, "can't load convert's GDAL module: " + reason);
  }
  const auto convert = reinterpret_cast<ModuleConvert>(dlsym(handle, GDAL_MODULE_CONVERT));
  if (convert == nullptr) return reportBadInput(module, "is not haldrun-terrain's GDAL module");
  return convert(&options);
}

bool moduleSaysRaster(const char* path) {
  void* handle = loadModule(executableDirectory() + GDAL_MODULE_FILE);
  if (handle == nullptr) return false;
  const auto isRaster = reinterpret_cast<ModuleIsRaster>(dlsym(handle, GDAL_MODULE_IS_RASTER));
  return isRaster != nullptr && isRaster(path) != 0;
}
