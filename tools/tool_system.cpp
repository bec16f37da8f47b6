// The operating system's record of procedures, put together from its parts.
#include "tool_system.h"

#include <cerrno>

int closeWrittenFile(std::FILE* file) {
  errno = 0;
  return std::fclose(file) == 0 ? 0 : errno != 0 ? errno : EIO;
}

ToolSystem operatingSystem() { return ToolSystem{systemFiles(), systemConsole(), systemProcess(), systemGdal()}; }

ToolSystem toolSystem = operatingSystem();
