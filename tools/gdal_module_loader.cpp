// Finds the GDAL module beside the executable and loads it. This is the POSIX
// loader (dlopen, and /proc/self/exe for the executable's own path); a
// Windows build would use GetModuleFileName and LoadLibrary instead.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "command_line.h"
#include "gdal_module.h"

namespace {

// The directory of the running executable, with its trailing '/'; empty when
// it can't be told, which leaves dlopen to look for the module's bare name
// in the library search path (never in the working directory).
std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string executable(path, static_cast<std::size_t>(length));
  const std::size_t slash = executable.rfind('/');
  return slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
}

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
