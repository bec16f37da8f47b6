// The commands of haldrun-terrain. Each takes the arguments after its name
// and returns the exit status: 0, EXIT_BAD_INPUT or EXIT_USAGE.
#pragma once

#include <string_view>

// The whole program: `argv[1]` names the command; the exit status.
int runHaldrunTerrain(int argc, char** argv);

// Whether a lone argument is a command or an option rather than a file.
bool isCommandWord(std::string_view word);

int convertCommand(int count, char** arguments);
int checkCommand(int count, char** arguments);
int sampleCommand(int count, char** arguments);
