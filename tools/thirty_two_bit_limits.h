// What fits in a 32-bit Windows process: the largest square grid that the
// 32-bit viewer builds draw and that the 32-bit haldrun-terrain.exe makes,
// and the words that say so (convert's note, check's report, the refusal).
#pragma once

#include <cstddef>
#include <string>

#include "terrain_heights.h"

// Measured under Wine 8 on Debian 12, with the large-address-aware programs
// of preset mingw-i686 in a win64 prefix. Each of builds A, B, C and S was
// started on square terrains whose N - 1 is a multiple of 15 (4096 to 16381):
// all four showed their first frame at 15001 and ended at 15601 with the
// report that the terrain does not fit in memory, as the reader's heights
// (8 bytes each, in one block) then need more than 2 GB of addresses in
// one piece.
constexpr int LARGEST_DRAWN_ON_32_BIT = 15001;
// The tool converted a 20000² raster with no-data holes (whose filling takes
// the most memory: 2.5 GB at its peak) up to 11101 and failed at 11401; this
// leaves a margin for a Windows that gives a process less room (1.4 GB).
constexpr int LARGEST_MADE_ON_32_BIT = 8191;
static_assert((LARGEST_DRAWN_ON_32_BIT - 1) % GRID_MULTIPLE == 0 && (LARGEST_MADE_ON_32_BIT - 1) % GRID_MULTIPLE == 0,
              "the figures are grids that every build draws whole");

// "" when the 32-bit builds draw a terrain of `heights` heights; else the
// sentence that says how large a grid they draw and that this one needs the
// 64-bit programs.
std::string thirtyTwoBitNote(std::size_t heights);

// "on 32-bit Windows the builds draw grids up to N x N".
std::string thirtyTwoBitFigure();

// The largest grid that a process of `pointerBytes` (this one's by default)
// makes: less in a 32-bit one.
constexpr int largestGridMade(std::size_t pointerBytes = sizeof(void*)) {
  return pointerBytes < 8 ? LARGEST_MADE_ON_32_BIT : LARGEST_GRID;
}

// "" when such a process makes a grid of `size` points a side; else why not,
// naming the size and the limit, and what to do instead.
std::string sizeBeyondThisProcess(int size, std::size_t pointerBytes = sizeof(void*));
