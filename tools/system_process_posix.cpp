// The process on a POSIX system: its id; the tool starts no programs here
// (a file dropped on the program, which starts the viewer, is Windows').
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tool_system.h"

namespace {

unsigned long long processId() { return static_cast<unsigned long long>(getpid()); }

std::string startProgram(const std::string& /*path*/, const std::string& /*folder*/) { return std::strerror(ENOSYS); }

}  // namespace

SystemProcess systemProcess() { return SystemProcess{processId, startProgram}; }
