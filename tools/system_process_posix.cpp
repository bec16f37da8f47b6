// The process on a POSIX system: its id and its environment; the tool
// starts no programs here (a file dropped on the program, which starts the
// viewer, is Windows').
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tool_system.h"

namespace {

unsigned long long processId() { return static_cast<unsigned long long>(getpid()); }

std::string startProgram(const std::string& /*path*/, const std::string& /*file*/, const std::string& /*folder*/) {
  return std::strerror(ENOSYS);
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SystemProcess systemProcess() { return SystemProcess{processId, startProgram, environment}; }
