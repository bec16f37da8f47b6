// The start-up's checks of the terrain record: before any window opens, a
// terrain that the frame renderer can't draw safely is refused with a
// message that names the file. With the reader, the terrain file's library:
// the viewer's start-up and the host tool use it alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "builds.h"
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

// How many heights the build reads from such a grid: the plain look's
// largest position for its grid step; the shaded look reads the grid as it
// is stored, one height per point (0 when it draws none).
std::uint64_t heightsNeeded(std::uint64_t columnCount, std::uint64_t rowCount, const Build& build);

// What becomes of a terrain read for a build. The library only says so; the
// viewer's start-up turns each status into its end, a tool into its own.
enum class TerrainStatus : std::uint8_t {
  READ,       // the build may draw it
  NO_FILE,    // the file was not open
  NO_MEMORY,  // not enough memory to hold it, or to say what is wrong with it
  REFUSED,    // the build can't draw it safely: the verdict's message says why
};

struct TerrainVerdict {
  TerrainStatus status = TerrainStatus::READ;
  std::string message;  // for REFUSED, the text of the box that refuses it
};

// The fatal reports' texts of the other two ends.
constexpr char NO_FILE_MESSAGE[] = "bad file number (-1)";
constexpr char NO_MEMORY_MESSAGE[] = "not enough memory to hold the terrain";

// The verdict on the terrain read for a build with this grid step; the
// message names TERRAIN_FILE_NAME and what is wrong (a file that could not
// be read to its end is refused with the system's reason).
TerrainVerdict judgeTerrain(const ReadResult& read, int gridStep);
// The verdict for the build: what its look reads decides what it refuses.
TerrainVerdict judgeTerrain(const ReadResult& read, const Build& build);

// The verdict in one text: "" when the build draws it, else the message (for
// NO_FILE and NO_MEMORY, the fatal report's text). For tests and tools that
// have settled the read's problem first.
std::string checkTerrain(const ReadResult& read, int gridStep);
std::string checkTerrain(const ReadResult& read, const Build& build);
