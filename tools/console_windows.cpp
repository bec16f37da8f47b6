// A console is a character device that GetConsoleMode knows: _isatty alone
// says yes to NUL, which is a character device too. Text goes to a console
// as wide characters: the C runtime's text mode would take the UTF-8 bytes
// for characters of the locale's code page and show "HÃ¶he" for "Höhe".
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "console.h"
#include "wide_text.h"

namespace {

// The console behind a standard stream, or nullptr.
HANDLE consoleOf(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

}  // namespace

bool errorIsTerminal() { return _isatty(_fileno(stderr)) != 0 && consoleOf(stderr) != nullptr; }

void writeText(std::FILE* stream, std::string_view text) {
  const HANDLE console = consoleOf(stream);
  if (console == nullptr) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  // After what the stream holds, in the order written.
  std::fflush(stream);
  const std::wstring wide = wideOf(std::string(text));
  for (std::size_t done = 0; done < wide.size();) {
    DWORD written = 0;
    const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    if (WriteConsoleW(console, wide.data() + done, part, &written, nullptr) == 0 || written == 0) return;
    done += written;
  }
}
