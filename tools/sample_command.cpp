// haldrun-terrain sample: the built-in landscape, to OUTPUT by the output rule.
#include <string>

#include "commands.h"
#include "option_table.h"
#include "output_options.h"
#include "terrain_file.h"

namespace {

// Turns the arguments into an OutputRequest, then has writeSample write the landscape there. A
// reading status of zero or more ends the command as its exit status before anything is written; a
// negative one lets it go on.
struct SampleOptions {
  OutputRequest output;
};

const Option<SampleOptions> OPTIONS[] = {outputOption<SampleOptions>(""), overwriteOption<SampleOptions>()};

CommandText command() {
  // From the constant that writeSample passes to writeTerrain, so the help can't name another
  // size.
  const std::string size = std::to_string(SAMPLE_SIZE);
  return {"usage: haldrun-terrain sample [-o OUTPUT] [--overwrite]\n",
          "\n"
          "Writes the built-in sample landscape, a " + size + " x " + size + " terrain of hills and a\n"
          "river valley with heights from 0 to 60, to OUTPUT (" + std::string(TERRAIN_FILE_NAME) + ").\n"
          "\n" + outputRuleHelp() + "\n",
          ""};
}

}  // namespace

int readSampleOptions(ArgumentList arguments, OutputRequest& output) {
  SampleOptions options;
  std::string none;
  const int status = readArguments(arguments, command(), optionTable(OPTIONS), options, none);
  // Copied whatever the status is, so a caller checks the status before using it.
  output = options.output;
  return status;
}

int sampleCommand(ArgumentList arguments) {
  OutputRequest output;
  if (const int status = readSampleOptions(arguments, output); status >= 0) return status;
  return sayResult(writeSample(output), false);
}
