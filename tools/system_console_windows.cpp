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

// The console's input events read as they come, so that any key but Enter
// is passed over; standard input that is no console is not waited on.
bool enterWithin(int milliseconds) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || input == nullptr || GetConsoleMode(input, &mode) == 0) {
    Sleep(static_cast<DWORD>(milliseconds));
    return false;
  }
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    if (WaitForSingleObject(input, static_cast<DWORD>(end - now)) != WAIT_OBJECT_0) return false;
    INPUT_RECORD event;
    DWORD read = 0;
    if (ReadConsoleInputW(input, &event, 1, &read) == 0) return false;
    if (read == 1 && event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown != 0 &&
        (event.Event.KeyEvent.wVirtualKeyCode == VK_RETURN || event.Event.KeyEvent.uChar.UnicodeChar == L'\r')) {
      return true;
    }
  }
  return false;
}

}  // namespace

SystemConsole systemConsole() { return SystemConsole{errorIsTerminal, writeText, isOwn, enterWithin}; }
