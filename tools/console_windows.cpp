// A console is a character device that GetConsoleMode knows: _isatty alone
// says yes to NUL, which is a character device too.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>

#include <cstdio>

#include "console.h"

bool errorIsTerminal() {
  DWORD mode = 0;
  return _isatty(_fileno(stderr)) != 0 && GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
