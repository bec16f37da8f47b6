// The console the tool writes to, as far as the tool asks: whether its error
// output is a terminal that a person watches, and the writing of its text
// there (console_posix.cpp, console_windows.cpp).
#pragma once

#include <cstdio>
#include <string_view>

// Standard error is a terminal (on Windows: a console, not a file, a pipe or NUL).
bool errorIsTerminal();

// Writes `text` (UTF-8) to standard output or error: its bytes, or on a
// Windows console its characters, whatever code page the console has.
void writeText(std::FILE* stream, std::string_view text);
