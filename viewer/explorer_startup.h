// Build S's start, once the system is bound and the shell has its start
// values: its command line, its terrain file read and closed, its window
// procedure, display hook and run loop, and its end.
#pragma once

#include <string>
#include <vector>

#include "terrain_file.h"

// Runs build S and ends the program: status 0 after the run loop (or a
// picture written), 1 after a failure, USAGE_STATUS for a command line that
// can't be followed.
[[noreturn]] void runExplorer(const Build& build, const std::vector<std::wstring>& arguments);
