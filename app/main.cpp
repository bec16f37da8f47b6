// The program's entry: one build per grid step, chosen when it is built.
#include "platform_types.h"
#include "startup.h"

#ifndef HALDRUN_GRID_STEP
#error "HALDRUN_GRID_STEP must name the build's grid step (3, 5 or 1)"
#endif
// Build S draws the terrain shaded; the others as lit by the context's lights.
#if defined(HALDRUN_SHADED) && HALDRUN_SHADED
constexpr TerrainLook HALDRUN_LOOK = TerrainLook::SHADED;
#else
constexpr TerrainLook HALDRUN_LOOK = TerrainLook::PLAIN;
#endif

// A window program: the command line and the show state are not used.
extern "C" int HALDRUN_API WinMain(void*, void*, char*, int) { runHaldrun(HALDRUN_GRID_STEP, HALDRUN_LOOK); }
