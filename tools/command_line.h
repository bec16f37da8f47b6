// The front end's messages, the one place where haldrun-terrain prints: a
// command's result (its report on standard output, its notes and problem
// on standard error), usage errors and help, and at the end of every run
// the check that standard output and error took all that was written.
// Also the reading of option values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tool_work.h"

constexpr int EXIT_USAGE = 2;

// Writes to standard output or error through the system's console; a
// failure is kept for the end of the run.
void writeOutput(std::string_view text);
void writeError(std::string_view text);

// What a result says on standard error: each note (none when `quiet`), then
// its problem, "haldrun-terrain: SUBJECT: PROBLEM", a line each.
std::string errorTextOf(const ToolResult& result, bool quiet);

// Says the result: its report on standard output, then errorTextOf on
// standard error; returns its exit status.
int sayResult(const ToolResult& result, bool quiet);

// "haldrun-terrain: PROBLEM" and the usage on standard error; returns EXIT_USAGE.
int reportUsageError(std::string_view problem, std::string_view usage);

// The usage and the help on standard output; returns 0.
int printHelp(std::string_view usage, std::string_view help);

// The end of every run: standard output and error flushed and looked at. A
// write that failed is said, "haldrun-terrain: standard output: REASON",
// and a run that had succeeded then ends with EXIT_BAD_INPUT; the exit status.
int endOfOutput(int status);

// A whole number that is all of the text; nothing otherwise (nor beyond
// the range of a long long).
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
