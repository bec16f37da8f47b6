// The front end of haldrun-terrain: main hands it the command line; each
// command reads its options, runs its work and says the result. Each takes
// the arguments after its name and returns the exit status: 0,
// EXIT_BAD_INPUT or EXIT_USAGE.
#pragma once

#include <string_view>

#include "command_line.h"
#include "convert_request.h"

// The whole program: `argv[1]` names the command; the exit status, once
// standard output and error are checked (endOfOutput).
int runHaldrunTerrain(int argc, char** argv);

// Whether a lone argument is a command or an option rather than a file.
bool isCommandWord(std::string_view word);

int convertCommand(ArgumentList arguments);
int checkCommand(ArgumentList arguments);
int sampleCommand(ArgumentList arguments);

// convert's work for a request, with the progress bar, said.
int runConversion(const ConvertRequest& request);

// Reads sample's arguments into `output`: -1 when they are good, else the
// exit status (0 after --help, EXIT_USAGE after a usage error), said.
int readSampleOptions(ArgumentList arguments, OutputRequest& output);
