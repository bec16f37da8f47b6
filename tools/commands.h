// The commands of haldrun-terrain. Each takes the arguments after its name
// and returns the exit status: 0, EXIT_BAD_INPUT or EXIT_USAGE.
#pragma once

int convertCommand(int count, char** arguments);
int checkCommand(int count, char** arguments);
int sampleCommand(int count, char** arguments);
