// The front end's one option engine: a command's options in a table (name,
// the names of its values, help, and what it does with them), its help text
// made from the table, and its usage errors, for convert, check and sample
// alike. Free of GDAL, so that help and usage errors never load it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

using OptionValues = std::vector<std::string_view>;

// What the help says of an option.
struct OptionText {
  std::string_view name;
  std::string_view values;  // the names of its values, one word each; "" for none
  std::string help;         // lines after the first indented by the help
};

// An option of a command whose options are read into a `Record`; `apply`
// returns "" or what is wrong with the values, a usage error.
template <typename Record>
struct Option {
  OptionText text;
  std::string (*apply)(Record& record, const OptionValues& values);
};

// A command as its help and usage errors name it.
struct CommandText {
  std::string_view usage;    // "usage: haldrun-terrain ...\n"
  std::string about;         // the help's text before the options, from "\n"
  std::string_view operand;  // its one operand ("INPUT", "FILE"); "" when it takes none
};

// How many values an option takes.
std::size_t valueCount(const OptionText& option);

// `text` broken into lines of at most `width` characters at its spaces, for
// an option's help made of words that are not known in advance.
std::string wrappedHelp(std::string_view text, std::size_t width);

// The option's lines of the help, appended to `text`.
void appendOptionHelp(std::string& text, const OptionText& option);

// The problem and the command's usage on standard error; returns EXIT_USAGE.
int commandUsageError(const CommandText& command, const std::string& problem);

// What is wrong with `values` of the option named `name`, as a usage error
// says it: "--size needs a whole number", "unknown resampling X" and
// "--relief 0: must be ..." (the option with its values).
std::string optionProblem(std::string_view name, const OptionValues& values, const std::string& problem);

// What is wrong with an argument that is not an option of the table: "" when
// it is the command's operand, stored in `operand`.
std::string operandProblem(const CommandText& command, std::string_view argument, std::string& operand);

// The command's help: its usage, its text and a line or more per option.
// A table of options: a command without options has an empty one.
template <typename Record>
struct OptionTable {
  const Option<Record>* begin = nullptr;
  const Option<Record>* end = nullptr;
};

template <typename Record, std::size_t N>
constexpr OptionTable<Record> optionTable(const Option<Record> (&options)[N]) {
  return {options, options + N};
}

template <typename Record>
std::string commandHelp(const CommandText& command, OptionTable<Record> table) {
  std::string text(command.about);
  for (const Option<Record>* option = table.begin; option != table.end; ++option) {
    appendOptionHelp(text, option->text);
  }
  return text;
}

// Reads the arguments into `record` and the operand into `operand`: -1 when
// they are good, else the exit status (0 after --help, EXIT_USAGE after a
// usage error on standard error).
template <typename Record>
int readArguments(ArgumentList arguments, const CommandText& command, OptionTable<Record> table, Record& record,
                  std::string& operand) {
  while (!arguments.done()) {
    const std::string_view argument = arguments.take();
    if (argument == "--help" || argument == "-h") return printHelp(command.usage, commandHelp(command, table));
    const Option<Record>* option = nullptr;
    for (const Option<Record>* candidate = table.begin; candidate != table.end; ++candidate) {
      if (candidate->text.name == argument) option = candidate;
    }
    if (option == nullptr) {
      if (std::string problem = operandProblem(command, argument, operand); !problem.empty()) {
        return commandUsageError(command, problem);
      }
      continue;
    }
    OptionValues values;
    const std::size_t count = valueCount(option->text);
    while (values.size() < count) {
      if (arguments.done()) {
        return commandUsageError(command, std::string(argument) + " needs " +
                                              (count == 1 ? "a value" : std::string(option->text.values)));
      }
      values.push_back(arguments.take());
    }
    if (std::string problem = option->apply(record, values); !problem.empty()) {
      return commandUsageError(command, optionProblem(argument, values, problem));
    }
  }
  return -1;
}
