// The process seam of a host build: no system libraries to load (the unit
// tests install the fake platform), the C runtime's error output, standard
// input and exit.
#include <cstdio>
#include <cstdlib>

#include "process.h"

namespace {

Handle loadNothing(const char* /*fileName*/) { return 0; }
ProcAddress findNothing(Handle /*library*/, const char* /*name*/) { return nullptr; }
void freeNothing(Handle /*library*/) {}
Handle noInstance() { return 0; }
// The host's floating-point exceptions are masked from the start.
void keepMasks() {}

void writeStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void readOneByte() { static_cast<void>(std::getchar()); }

void exitWith(int status) { std::exit(status); }

}  // namespace

ProcessSeam operatingSystemSeam() {
  return ProcessSeam{loadNothing, findNothing,        freeNothing, noInstance,
                     keepMasks,   writeStandardError, readOneByte, exitWith};
}

ProcessSeam processSeam = operatingSystemSeam();
