// The front end's messages and the reading of option values.
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tool_system.h"

namespace {

constexpr std::string_view PROGRAM = "haldrun-terrain: ";

// The first error of each standard stream's writes, for the end of the run.
struct StreamFailures {
  int output = 0;
  int error = 0;
};
// Shared by the whole run: writeOutput and writeError fill it and endOfOutput reads it last. 0
// means no failure, anything else is an errno value.
StreamFailures failures;

void write(std::FILE* stream, int& failure, std::string_view text) {
  // A later failure never replaces the first, which is the one whose reason endOfOutput prints.
  // The text is still written after a failure.
  if (const int error = toolSystem.console.write(stream, text); error != 0 && failure == 0) failure = error;
}

std::string line(std::string_view text) {
  std::string line(PROGRAM);
  line.append(text);
  line.push_back('\n');
  return line;
}

// Flushes the stream: its first failure, the one kept (`failure`) or the
// flush's, 0 when none.
int flushed(std::FILE* stream, int failure) {
  // Cleared so that a value left by an earlier call is not taken for the flush's reason; a flush
  // that fails without setting errno counts as EIO.
  errno = 0;
  const bool flushedNow = std::fflush(stream) == 0;
  if (failure == 0 && !flushedNow) failure = errno != 0 ? errno : EIO;
  // The stream's error flag outlasts the write that set it, so it can show a failure although this
  // flush succeeded; its reason is gone by then, hence EIO.
  if (failure == 0 && std::ferror(stream) != 0) failure = EIO;
  return failure;
}

}  // namespace

void writeOutput(std::string_view text) { write(stdout, failures.output, text); }

void writeError(std::string_view text) { write(stderr, failures.error, text); }

std::string errorTextOf(const ToolResult& result, bool quiet) {
  std::string text;
  if (!quiet) {
    for (const std::string& note : result.notes) text += line(note);
  }
  // The problem is added even when quiet, which drops the notes alone.
  if (!result.problem.empty()) {
    text += line(result.subject.empty() ? result.problem : result.subject + ": " + result.problem);
  }
  return text;
}

int sayResult(const ToolResult& result, bool quiet) {
  if (!result.report.empty()) writeOutput(result.report);
  if (const std::string text = errorTextOf(result, quiet); !text.empty()) writeError(text);
  return result.status;
}

int reportUsageError(std::string_view problem, std::string_view usage) {
  writeError(line(problem) + std::string(usage));
  return EXIT_USAGE;
}

int printHelp(std::string_view usage, std::string_view help) {
  writeOutput(std::string(usage) + std::string(help));
  return 0;
}

// Standard output comes first because its failure is told on standard error, which is flushed
// after that. A failure of standard error shows in the status alone. A status other than 0 is
// kept: EXIT_USAGE stays EXIT_USAGE.
int endOfOutput(int status) {
  failures.output = flushed(stdout, failures.output);
  if (failures.output != 0) {
    writeError(line("standard output: " + std::string(std::strerror(failures.output))));
    if (status == 0) status = EXIT_BAD_INPUT;
  }
  failures.error = flushed(stderr, failures.error);
  if (failures.error != 0 && status == 0) status = EXIT_BAD_INPUT;
  return status;
}

std::optional<long long> parseWholeNumber(std::string_view text) {
  const std::string copy(text);
  // strtoll skips leading blanks, and for an empty text it would stop at the terminator and pass
  // as 0.
  if (copy.empty() || copy.front() == ' ') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  // "12x" stops at the x and is refused; a number out of range comes back clamped, with ERANGE as
  // the sign of it.
  if (*end != 0 || errno == ERANGE) return std::nullopt;
  return value;
}

std::optional<double> parseNumber(std::string_view text) {
  const std::string copy(text);
  if (copy.empty() || copy.front() == ' ') return std::nullopt;
  char* end = nullptr;
  // strtod also takes "inf" and "nan", and no range is tested here, so a caller that needs a
  // finite number checks that itself, as convert's options do.
  const double value = std::strtod(copy.c_str(), &end);
  if (*end != 0) return std::nullopt;
  return value;
}
