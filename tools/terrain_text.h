// The terrain record in the viewer's notation, {N, N, 0, 0, 0, {heights}},
// one grid row to a line. Each height is written in the fewest decimals that
// the viewer reads back within a millionth of the heights' range: no
// trailing zeros, and a whole number without a fraction.
#pragma once

#include <cpl_progress.h>

#include <cstddef>
#include <cstdio>
#include <vector>

// The decimals that keep every height within `tolerance` (> 0) of its value.
int decimalsWithin(double tolerance);

// A height with at most `decimals` decimals into `text` (room for 32
// characters, not terminated); returns its length.
std::size_t formatHeight(double height, int decimals, char* text);

// Writes a `size` × `size` record of `heights` (finite, row by row); false
// when writing failed. `progress` hears of each row.
bool writeTerrainRecord(std::FILE* out, int size, const std::vector<double>& heights,
                        GDALProgressFunc progress, void* progressData);
