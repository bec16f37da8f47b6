// haldrun-terrain sample: writes the built-in 256 × 256 sample landscape.
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "command_line.h"
#include "commands.h"
#include "safe_output.h"
#include "sample_landscape.h"
#include "terrain_check.h"

namespace {

constexpr std::string_view USAGE = "usage: haldrun-terrain sample [-o OUTPUT]\n";

constexpr std::string_view HELP =
    "\n"
    "Writes the built-in sample landscape, a 256 x 256 terrain of hills and a\n"
    "river valley with heights from 0 to 60, to OUTPUT (myterrain.txt); an\n"
    "existing file is replaced only by a complete one.\n";

constexpr int SAMPLE_SIZE = 256;

}  // namespace

int sampleCommand(int count, char** arguments) {
  std::string path = TERRAIN_FILE_NAME;
  ArgumentList list{count, arguments};
  while (!list.done()) {
    const std::string_view argument = list.take();
    if (argument == "--help" || argument == "-h") return printHelp(USAGE, HELP);
    if (argument != "-o") return reportUsageError("unknown argument " + std::string(argument), USAGE);
    if (list.done()) return reportUsageError("-o needs a value", USAGE);
    path = list.take();
  }
  PendingOutput output;
  if (std::string problem = beginOutput(path, output); !problem.empty()) return reportBadInput(path, problem);
  if (!sample_landscape::writeTerrain(output.file, SAMPLE_SIZE)) return reportBadInput(path, cannotBeWritten(errno));
  if (std::string problem = commitOutput(output); !problem.empty()) return reportBadInput(path, problem);
  return 0;
}
