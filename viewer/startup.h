// The program's main line: prepare the process, bind the system, set the
// shell's defaults, read and check the terrain, set the scene and hand over
// to the shell's run loop.
#pragma once

#include <string>
#include <vector>

#include "terrain_file.h"
#include "scene.h"

// The caption of the window until it is shown.
constexpr const char* WINDOW_TITLE = "Korvo Engine (Esc to quit)";

// Runs Haldrun as the build says (its grid step and look) and ends the
// program: exit status 0 after the run loop, 1 after any failure. The
// arguments after the program's name are build S's; builds A, B and C take
// none and look at none.
[[noreturn]] void runHaldrun(const Build& build, const std::vector<std::wstring>& arguments = {});

// Moves a checked terrain into the scene state and sets the scene's counts
// and heights from it.
void adoptTerrain(TextValue&& terrain, SceneState& into);
