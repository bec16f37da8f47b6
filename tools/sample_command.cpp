// haldrun-terrain sample: writes the built-in 256 × 256 sample landscape.
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "command_line.h"
#include "commands.h"
#include "option_table.h"
#include "safe_output.h"
#include "terrain_file.h"

namespace {

constexpr CommandText COMMAND{
    "usage: haldrun-terrain sample [-o OUTPUT] [--overwrite]\n",
    "\n"
    "Writes the built-in sample landscape, a 256 x 256 terrain of hills and a\n"
    "river valley with heights from 0 to 60, to OUTPUT (myterrain.txt).\n"
    "\n" OUTPUT_RULE_HELP "\n",
    ""};

struct SampleOptions {
  std::string output = TERRAIN_FILE_NAME;
  bool overwrite = false;  // an OUTPUT that is not a terrain file is replaced too
};

const Option<SampleOptions> OPTIONS[] = {
    {{"-o", "OUTPUT", "the terrain file to write (myterrain.txt)"},
     [](SampleOptions& o, const OptionValues& v) {
       o.output = v[0];
       return std::string();
     }},
    {{"--overwrite", "", "replace OUTPUT even when it is not a terrain file"},
     [](SampleOptions& o, const OptionValues&) {
       o.overwrite = true;
       return std::string();
     }},
};

constexpr int SAMPLE_SIZE = 256;

}  // namespace

int sampleCommand(int count, char** arguments) {
  SampleOptions options;
  std::string none;
  if (const int status = readArguments(ArgumentList{count, arguments}, COMMAND, optionTable(OPTIONS), options, none);
      status >= 0) {
    return status;
  }
  const std::string& path = options.output;
  PendingOutput output;
  if (std::string problem = beginOutput(path, options.overwrite, output); !problem.empty()) return reportBadInput(path, problem);
  if (!sample_landscape::writeTerrain(output.file, SAMPLE_SIZE)) return reportBadInput(path, cannotBeWritten(errno));
  if (std::string problem = commitOutput(output); !problem.empty()) return reportBadInput(path, problem);
  return 0;
}
