// A raster dropped on haldrun-terrain.exe (or opened with it): converted
// with the defaults into myterrain.txt in the program's own folder, under
// the output rule, and build S started there on it.
#pragma once

#include <string>

// The exit status: convert's, or 1 when build S can't be started.
int convertDroppedFile(const std::string& input);
