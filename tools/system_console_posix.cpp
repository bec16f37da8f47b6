// The console on a POSIX system: a terminal is what isatty says, text is
// written as its bytes, and no console is ever the program's own.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "tool_system.h"

namespace {

bool errorIsTerminal() { return isatty(fileno(stderr)) != 0; }

int writeText(std::FILE* stream, std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) == text.size()) return 0;
  return errno != 0 ? errno : EIO;
}

bool isOwn() { return false; }

bool enterWithin(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, milliseconds) != 1) return false;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c == '\n') return true;
  }
  return false;
}

}  // namespace

SystemConsole systemConsole() { return SystemConsole{errorIsTerminal, writeText, isOwn, enterWithin}; }
