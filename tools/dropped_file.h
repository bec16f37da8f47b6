// haldrun-terrain.exe as Explorer starts it: a raster dropped on the
// program (or opened with it) is converted with the defaults into a terrain
// file of its own name beside the programs (N47E011.hgt into N47E011.txt),
// under the output rule, or, when nobody may write there, into the user's
// %LOCALAPPDATA%\Haldrun; build S is then started on it. A terrain file
// dropped is shown as it is. myterrain.txt is never written by a drop. A
// console of the program's own (a double click, a drop) is held open: with
// the drop's words after a double click, with the message of a failed run,
// and for a few seconds with the notes of a conversion.
#pragma once

#include <string>

// The terrain file that a drop of `input` writes in `folder` (a path with
// its trailing separator): the input's name with .txt for its extension,
// but never the viewer's own TERRAIN_FILE_NAME nor the input itself.
std::string dropOutputPath(const std::string& folder, const std::string& input);

// A file dropped on the program: convert's exit status, or 1 when build S
// can't be started.
int convertDroppedFile(const std::string& input);

// The Windows program's run: no argument (a double click) or files only (a
// drop) in a console of its own, or else the command line; the exit status.
int runWindowsProgram(int argc, char** argv);
