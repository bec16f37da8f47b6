// The console the tool writes to, as far as the tool asks: whether its error
// output is a terminal that a person watches (console_posix.cpp,
// console_windows.cpp).
#pragma once

// Standard error is a terminal (on Windows: a console, not a file, a pipe or NUL).
bool errorIsTerminal();
