// The console on Windows. A console is a character device that
// GetConsoleMode knows: _isatty alone says yes to NUL, which is a character
// device too. Text goes to a console as wide characters: the C runtime's
// text mode would take the UTF-8 bytes for characters of the locale's code
// page and show "HÃ¶he" for "Höhe". A console that no process but this one
// uses was opened for it (a double click, a dropped file).
#include <io.h>

#include <algorithm>
#include <cerrno>

#include "tool_system.h"
#include "windows_text.h"

namespace {

// The console behind a standard stream, or nullptr.
HANDLE consoleOf(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

bool errorIsTerminal() { return _isatty(_fileno(stderr)) != 0 && consoleOf(stderr) != nullptr; }

int writeText(std::FILE* stream, std::string_view text) {
  const HANDLE console = consoleOf(stream);
  if (console == nullptr) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size()) return 0;
    return errno != 0 ? errno : EIO;
  }
  // After what the stream holds, in the order written.
  std::fflush(stream);
  const std::wstring wide = wideOf(std::string(text));
  for (std::size_t done = 0; done < wide.size();) {
    DWORD written = 0;
    const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    if (WriteConsoleW(console, wide.data() + done, part, &written, nullptr) == 0 || written == 0) return EIO;
    done += written;
  }
  return 0;
}

bool isOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

SystemConsole systemConsole() { return SystemConsole{errorIsTerminal, writeText, isOwn}; }
