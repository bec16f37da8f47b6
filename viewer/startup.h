// The program's main line: prepare the process, bind the system, set the
// shell's defaults, read and check the terrain, set the scene and hand over
// to the shell's run loop.
#pragma once

#include "terrain_file.h"
#include "scene.h"

// Runs Haldrun as the build says (its grid step and look) and ends the
// program: exit status 0 after the run loop, 1 after any failure.
[[noreturn]] void runHaldrun(const Build& build);

// Moves a checked terrain into the scene state and sets the scene's counts
// and heights from it.
void adoptTerrain(TextValue&& terrain, SceneState& into);
