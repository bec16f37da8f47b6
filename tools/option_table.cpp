// The option engine's help lines and usage errors.
#include "option_table.h"

#include <cstdio>

namespace {

// The column where an option's help begins.
constexpr std::size_t HELP_COLUMN = 26;

}  // namespace

std::size_t valueCount(const OptionText& option) {
  if (option.values.empty()) return 0;
  std::size_t count = 1;
  // One more than the spaces, so the names must be parted by single spaces: "A B C" gives 3.
  for (char c : option.values) count += c == ' ' ? 1 : 0;
  return count;
}

std::string wrappedHelp(std::string_view text, std::size_t width) {
  std::string lines;
  std::size_t lineStart = 0;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    if (lines.size() > lineStart) {
      // The 1 is the joining space: "GTiff" and "PNG" need 5 + 1 + 3 = 9, which fits a width of 9
      // but not 8. A word longer than the width gets a line to itself, uncut.
      if (lines.size() - lineStart + 1 + word.size() > width) {
        lines += '\n';
        lineStart = lines.size();
      } else {
        lines += ' ';
      }
    }
    lines += word;
    // The last word has no space after it; npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
  }
  return lines;
}

void appendOptionHelp(std::string& text, const OptionText& option) {
  std::string head = "  ";
  head += option.name;
  if (!option.values.empty()) head.append(" ").append(option.values);
  // "  -o OUTPUT" is 11 characters and is padded by 15; a head of 26 or more takes its own line,
  // since the resize below would cut it.
  if (head.size() >= HELP_COLUMN) {
    text += head + "\n";
    head.clear();
  }
  std::string_view rest = option.help;
  for (std::size_t end = 0; end != std::string_view::npos; rest.remove_prefix(end + 1)) {
    end = rest.find('\n');
    head.resize(HELP_COLUMN, ' ');
    text += head + std::string(rest.substr(0, end)) + "\n";
    head.clear();
    if (end == std::string_view::npos) break;
  }
}

int commandUsageError(const CommandText& command, const std::string& problem) {
  return reportUsageError(problem, command.usage);
}

std::string optionProblem(std::string_view name, const OptionValues& values, const std::string& problem) {
  // The opening word of the problem picks the form, so an option's apply must begin with "needs "
  // or "unknown " to avoid the values being repeated.
  if (problem.rfind("needs ", 0) == 0) return std::string(name) + " " + problem;
  if (problem.rfind("unknown ", 0) == 0) return problem;
  std::string subject(name);
  for (std::string_view value : values) subject.append(" ").append(value);
  return subject + ": " + problem;
}

std::string operandProblem(const CommandText& command, std::string_view argument, std::string& operand) {
  if (command.operand.empty()) return "unknown argument " + std::string(argument);
  // A lone "-" passes as an operand.
  if (!argument.empty() && argument[0] == '-' && argument != "-") return "unknown option " + std::string(argument);
  // The caller hands in the same string for each argument, so text in it means an operand was
  // already taken.
  if (!operand.empty()) return "more than one " + std::string(command.operand);
  operand = argument;
  return "";
}
