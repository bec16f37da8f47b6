// A terminal is what isatty says.
#include <unistd.h>

#include <cstdio>

#include "console.h"

bool errorIsTerminal() { return isatty(fileno(stderr)) != 0; }
