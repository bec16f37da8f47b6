// haldrun-terrain.exe as Explorer starts it: a raster dropped on the
// program (or opened with it) is converted with the defaults into
// myterrain.txt in the program's own folder, under the output rule, and
// build S is started there on it; and the console of a failed run is held
// open when it is the program's own, so that its message can be read.
#pragma once

#include <string>

// A file dropped on the program: convert's exit status, or 1 when build S
// can't be started.
int convertDroppedFile(const std::string& input);

// The Windows program's run: a lone argument that is no command is a
// dropped file, anything else the command line; the exit status.
int runWindowsProgram(int argc, char** argv);
