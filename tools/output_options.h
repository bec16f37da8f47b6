// The options of every command that writes a terrain file, declared once:
// -o OUTPUT and --overwrite, read into the command's `output` (an
// OutputRequest), and the output rule's paragraph of their help.
#pragma once

#include <string>
#include <string_view>

#include "option_table.h"
#include "safe_output.h"
#include "terrain_file.h"

// -o OUTPUT; `more` ends its help.
template <typename Record>
Option<Record> outputOption(std::string_view more) {
  return {{"-o", "OUTPUT", "the terrain file to write (" + std::string(TERRAIN_FILE_NAME) + ")" + std::string(more)},
          [](Record& record, const OptionValues& values) {
            record.output.path = values[0];
            return std::string();
          }};
}

template <typename Record>
Option<Record> overwriteOption() {
  return {{"--overwrite", "", "replace OUTPUT even when it is not a terrain file"},
          [](Record& record, const OptionValues&) {
            record.output.overwrite = true;
            return std::string();
          }};
}

// The output rule (safe_output.h) in two sentences, for the help of the
// commands that write, its streams those of the system the tool runs on.
std::string outputRuleHelp();
