// The commands' messages and the reading of option values.
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console.h"

namespace {

// The line is put together first and written in one call, prefix and line end included.
void writeLine(std::string_view text) {
  std::string line = "haldrun-terrain: ";
  line.append(text);
  line.push_back('\n');
  writeText(stderr, line);
}

}  // namespace

int reportBadInput(std::string_view subject, std::string_view problem) {
  std::string text(subject);
  text.append(": ");
  text.append(problem);
  writeLine(text);
  return EXIT_BAD_INPUT;
}

void reportNote(std::string_view text) { writeLine(text); }

int reportUsageError(std::string_view problem, std::string_view usage) {
  writeLine(problem);
  writeText(stderr, usage);
  return EXIT_USAGE;
}

int printHelp(std::string_view usage, std::string_view help) {
  writeText(stdout, usage);
  writeText(stdout, help);
  return 0;
}

std::optional<long long> parseWholeNumber(std::string_view text) {
  const std::string copy(text);
  // Empty text has to be caught here: strtoll would return 0 with `end` on the terminator, as if
  // all had been read. It would also skip a leading space.
  if (copy.empty() || copy.front() == ' ') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  // "12x" stops at the x and is refused; a number too large for long long sets ERANGE, which is
  // why errno is cleared first.
  if (*end != 0 || errno == ERANGE) return std::nullopt;
  return value;
}

std::optional<double> parseNumber(std::string_view text) {
  const std::string copy(text);
  if (copy.empty() || copy.front() == ' ') return std::nullopt;
  char* end = nullptr;
  // "inf", "nan" and an overflowing "1e999" get through as non-finite values, so a caller that
  // needs a finite number must test for it.
  const double value = std::strtod(copy.c_str(), &end);
  if (*end != 0) return std::nullopt;
  return value;
}
