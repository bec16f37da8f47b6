// A terminal is what isatty says.
#include <unistd.h>

#include <cstdio>

#include "console.h"

bool errorIsTerminal() { return isatty(fileno(stderr)) != 0; }

void writeText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }
