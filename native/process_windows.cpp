// The operating system's process seam on Windows: the loader (LoadLibraryA,
// GetProcAddress, FreeLibrary), the module instance, the floating-point
// masks, the error output with a console opened only when the process has
// none, the wait for Enter and the exit. The only file that includes
// <windows.h>.
#include <float.h>
#include <windows.h>

#define HALDRUN_WINDOWS_SEAM
#include "process.h"

namespace {

// The error output and the input of the wait, found on the first write.
struct ConsoleState {
  HANDLE errorOutput = nullptr;
  HANDLE input = nullptr;
  bool resolved = false;
  bool consoleOpened = false;
};
ConsoleState console;

bool isValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A redirected error output (or Wine's for a program started with 2>file) is
// used as it is; a process without one opens a console once and writes there.
void resolveConsole() {
  if (console.resolved) return;
  console.resolved = true;
  const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
  if (isValid(standardError)) {
    console.errorOutput = standardError;
    return;
  }
  if (AllocConsole() == 0) return;
  console.consoleOpened = true;
  console.errorOutput = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  console.input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

Handle loadLibrary(const char* fileName) {
  return reinterpret_cast<Handle>(LoadLibraryA(fileName));
}

// A library that failed to load exports nothing (GetProcAddress would look
// in the program's own module instead).
ProcAddress findName(Handle library, const char* name) {
  if (library == 0) return nullptr;
  return reinterpret_cast<ProcAddress>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

void freeLibrary(Handle library) { FreeLibrary(reinterpret_cast<HMODULE>(library)); }

Handle moduleInstance() { return reinterpret_cast<Handle>(GetModuleHandleA(nullptr)); }

// Invalid, denormal, zero-divide, overflow, underflow and inexact: all six
// masked, on the x87 and the SSE control words alike.
void maskFloatingPointExceptions() { _controlfp(_MCW_EM, _MCW_EM); }

void writeErrorOutput(std::string_view text) {
  resolveConsole();
  if (!isValid(console.errorOutput)) return;
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = left > 0x10000 ? 0x10000u : static_cast<DWORD>(left);
    if (WriteFile(console.errorOutput, next, chunk, &written, nullptr) == 0 || written == 0) return;
    next += written;
    left -= written;
  }
}

// One byte of the standard input, or of the console opened for the error
// output; at the end of the input or on an error it returns at once.
void waitForEnter() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!isValid(input)) input = console.consoleOpened ? console.input : nullptr;
  if (!isValid(input)) return;
  char byte = 0;
  DWORD read = 0;
  ReadFile(input, &byte, 1, &read, nullptr);
}

void exitProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace

ProcessSeam operatingSystemSeam() {
  return ProcessSeam{
      loadLibrary,      findName,     freeLibrary, moduleInstance, maskFloatingPointExceptions,
      writeErrorOutput, waitForEnter, exitProcess};
}

ProcessSeam processSeam = operatingSystemSeam();
