// What the commands of haldrun-terrain share: their messages (one line for a
// bad input, the usage for a usage error) and the reading of option values.
#pragma once

#include <optional>
#include <string_view>

constexpr int EXIT_BAD_INPUT = 1;
constexpr int EXIT_USAGE = 2;

// "haldrun-terrain: SUBJECT: PROBLEM" on standard error; returns EXIT_BAD_INPUT.
// The subject is the file or the option that is wrong.
int reportBadInput(std::string_view subject, std::string_view problem);
// "haldrun-terrain: TEXT" on standard error: a note or a warning.
void reportNote(std::string_view text);
// "haldrun-terrain: PROBLEM" and the usage on standard error; returns EXIT_USAGE.
int reportUsageError(std::string_view problem, std::string_view usage);

// The usage and the help on standard output; returns 0.
int printHelp(std::string_view usage, std::string_view help);

// A whole number that is all of the text; nothing otherwise.
std::optional<long long> parseWholeNumber(std::string_view text);
// A number in strtod's notation that is all of the text; nothing otherwise.
std::optional<double> parseNumber(std::string_view text);

// A command's arguments, walked from the first.
struct ArgumentList {
  int count = 0;
  char** values = nullptr;
  int next = 0;

  bool done() const { return next >= count; }
  std::string_view take() { return values[next++]; }
};
