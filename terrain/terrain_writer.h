// The one writer of the terrain record, for every command that writes a
// terrain and for the benchmarks.
#pragma once

#include "terrain_text.h"
