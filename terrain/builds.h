// The viewer's builds as C++ knows them, from builds.def: what each reads
// of a terrain decides which terrains the checks refuse for it.
#pragma once

#include <cstdint>
#include <iterator>
#include <numeric>
#include <string_view>

// How a build draws the terrain: lit as the context's lights fall on it, or
// as a shaded, depth-tested surface.
enum class TerrainLook : std::uint8_t { PLAIN, SHADED };

struct Build {
  char letter;  // lower case, as in the program's name haldrun-a.exe
  int gridStep;
  TerrainLook look;
  std::string_view drawn;  // what the version resource says it draws
};

inline constexpr Build BUILDS[] = {
#define HALDRUN_BUILD(letter, step, look, drawn) {#letter[0], step, TerrainLook::look, drawn},
#include "builds.def"
#undef HALDRUN_BUILD
};

// A build's letter as users read it: 'A' for haldrun-a.exe.
constexpr char shownLetter(const Build& build) { return static_cast<char>(build.letter - 'a' + 'A'); }

// The place in BUILDS of the build of that letter; -1 when there is none.
constexpr int buildIndex(char letter) {
  for (int k = 0; k < static_cast<int>(std::size(BUILDS)); ++k) {
    if (BUILDS[k].letter == letter) return k;
  }
  return -1;
}

// The least number of which every build's grid step is a divisor: a grid of
// N points a side is drawn to its last row and column by every build when
// N - 1 is a multiple of it.
constexpr int commonGridMultiple() {
  int multiple = 1;
  for (const Build& build : BUILDS) multiple = std::lcm(multiple, build.gridStep);
  return multiple;
}
