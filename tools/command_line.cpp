// The front end's messages and the reading of option values.
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tool_system.h"

namespace {

constexpr std::string_view PROGRAM = "haldrun-terrain: ";

std::string line(std::string_view text) {
  std::string line(PROGRAM);
  line.append(text);
  line.push_back('\n');
  return line;
}

}  // namespace

void writeOutput(std::string_view text) { toolSystem.console.write(stdout, text); }

void writeError(std::string_view text) { toolSystem.console.write(stderr, text); }

std::string errorTextOf(const ToolResult& result, bool quiet) {
  std::string text;
  if (!quiet) {
    for (const std::string& note : result.notes) text += line(note);
  }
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

std::optional<long long> parseWholeNumber(std::string_view text) {
  const std::string copy(text);
  if (copy.empty() || copy.front() == ' ') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (*end != 0 || errno == ERANGE) return std::nullopt;
  return value;
}

std::optional<double> parseNumber(std::string_view text) {
  const std::string copy(text);
  if (copy.empty() || copy.front() == ' ') return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (*end != 0) return std::nullopt;
  return value;
}
