// The process seam: everything that differs between the operating system and
// a test run. The program reaches the loader, the error output, the console
// and the exit only through `processSeam`; tests install the fake platform's.
#pragma once

#include <cstddef>
#include <string_view>

#include "handle_types.h"
// The Windows seam sees <windows.h> instead of the project's own records.
#ifndef HALDRUN_WINDOWS_SEAM
#include "platform_types.h"
#endif

struct ProcessSeam {
  // Loads a library by file name; 0 when it can't be loaded.
  Handle (*loadLibrary)(const char* fileName);
  // Looks an exported name up; nullptr when the library lacks it.
  ProcAddress (*findName)(Handle library, const char* name);
  void (*freeLibrary)(Handle library);
  // The program's module instance handle.
  Handle (*moduleInstance)();
  // Masks all six floating-point exceptions of the processor.
  void (*maskFloatingPointExceptions)();
  // Writes to the error output, opening a console only when the process has none.
  void (*writeErrorOutput)(std::string_view text);
  // Waits for one key press on the standard input; returns at once at its end.
  void (*waitForEnter)();
  // Ends the process with the status; never returns.
  void (*exitProcess)(int status);
};

// The operating system's seam, in use unless a test installs another.
ProcessSeam operatingSystemSeam();
extern ProcessSeam processSeam;

// Ends the program: on a non-zero status "\n\nPress Enter..." and the wait,
// then every loaded library released in load order, then the exit.
[[noreturn]] void endProgram(int status);

// The fatal run-time error report: the error output and "ex.err" in the
// working directory, then endProgram(1).
[[noreturn]] void fatalError(std::string_view message);
