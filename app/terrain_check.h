// The start-up's checks of the terrain record: before any window opens, a
// terrain that the frame renderer can't draw safely is refused with a
// message that names the file. With the reader, the terrain file's library:
// the viewer's start-up and the host tool use it alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "terrain_reader.h"

// The terrain file, in the working directory unless a tool is told another.
constexpr char TERRAIN_FILE_NAME[] = "myterrain.txt";

// The largest column or row count accepted: every whole number up to it is
// an exact double, and products of two counts fit the checks' arithmetic.
constexpr double LARGEST_COUNT = 9007199254740992.0;  // 2^53

// A number in the fewest digits (15 or 17) that give it back exactly.
std::string numberText(double number);

// How many heights the frame renderer reads from a grid of `columnCount` by
// `rowCount` points with this grid step: the largest position it reads
// (0 when it reads none). Saturates at the largest std::uint64_t.
std::uint64_t heightsNeeded(std::uint64_t columnCount, std::uint64_t rowCount, int gridStep);

// "" when the start-up may draw the terrain read; otherwise the text of the
// message box that refuses it, naming TERRAIN_FILE_NAME and what is wrong.
std::string checkTerrain(const ReadResult& read, int gridStep);
