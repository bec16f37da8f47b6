// GDAL on a POSIX system: the system's GDAL 3, in the module beside the
// program (gdal_module.h), loaded by dlopen on the first call; PROJ finds its
// database in its own installation.
#include <dlfcn.h>

#include <string>

#include "gdal_module.h"
#include "tool_system.h"
#include "tool_work.h"

namespace {

// The module's path: in the program's folder; when that can't be told,
// dlopen looks for the module's bare name in the library search path (never
// in the working directory).
std::string modulePath() { return toolSystem.files.programFolder() + GDAL_MODULE_FILE; }

// The module; never closed: GDAL keeps threads and handlers of its own until
// the process ends. Bound lazily, as programs are: binding the hundred
// libraries' symbols at once took a fifth of a quick conversion.
void* loadModule(const std::string& module) { return dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL); }

ToolResult convertInModule(const ConvertRequest& request, const Progress& progress) {
  const std::string module = modulePath();
  void* handle = loadModule(module);
  if (handle == nullptr) {
    // dlerror's text begins with the file's name, which the report names already.
    std::string reason = dlerror();
    if (reason.rfind(module + ": ", 0) == 0) reason.erase(0, module.size() + 2);
    return badInput(module, "can't load convert's GDAL module: " + reason);
  }
  const auto convert = reinterpret_cast<ModuleConvert>(dlsym(handle, GDAL_MODULE_CONVERT));
  if (convert == nullptr) return badInput(module, "is not haldrun-terrain's GDAL module");
  ToolResult result;
  convert(&request, &progress, &result);
  return result;
}

bool isRasterInModule(const std::string& path) {
  void* handle = loadModule(modulePath());
  if (handle == nullptr) return false;
  const auto isRaster = reinterpret_cast<ModuleIsRaster>(dlsym(handle, GDAL_MODULE_IS_RASTER));
  return isRaster != nullptr && isRaster(path.c_str()) != 0;
}

std::string projDataProblem() { return ""; }

std::string rasterDriversInModule() {
  void* handle = loadModule(modulePath());
  if (handle == nullptr) return "";
  const auto drivers = reinterpret_cast<ModuleRasterDrivers>(dlsym(handle, GDAL_MODULE_RASTER_DRIVERS));
  std::string names;
  if (drivers != nullptr) drivers(&names);
  return names;
}

}  // namespace

SystemGdal systemGdal() { return SystemGdal{convertInModule, isRasterInModule, projDataProblem, rasterDriversInModule}; }
