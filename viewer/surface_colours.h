// Build S's colours at the grid's full resolution: a hillshade (light from
// the northwest, 45 degrees up) times a colour that follows the height.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "stored_grid.h"

constexpr double HILLSHADE_ALTITUDE_DEGREES = 45;
constexpr double AMBIENT_FLOOR = 0.25;  // the brightness of a slope facing away from the light

using SurfaceColour = std::array<std::uint8_t, 3>;

// The finite heights' range, which the colour by height spans (0 to 0 when
// there are none).
struct HeightRange {
  double lowest = 0;
  double highest = 0;
};
HeightRange heightRange(const StoredGrid& grid);

// The colour of one grid point, from the heights around it.
SurfaceColour surfaceColourAt(const StoredGrid& grid, HeightRange range, std::int64_t column,
                              std::int64_t row);

// The colour of flat ground at a height: what the legend shows for it.
SurfaceColour flatGroundColour(HeightRange range, double height);

// The mean colour of the points of a block: what the block shows when it is
// smaller than a pixel (of one point, that point's colour).
SurfaceColour blockColour(const StoredGrid& grid, HeightRange range, const Block& block);

// The mean, rounded to the byte, of colourAt(column, row) over a block.
template <typename ColourAt>
SurfaceColour meanColour(const Block& block, const ColourAt& colourAt) {
  std::array<std::uint64_t, 3> sum{};
  for (std::int64_t row = block.firstRow; row <= block.lastRow; ++row) {
    for (std::int64_t column = block.firstColumn; column <= block.lastColumn; ++column) {
      const SurfaceColour colour = colourAt(column, row);
      for (std::size_t k = 0; k < 3; ++k) sum[k] += colour[k];
    }
  }
  const auto count = static_cast<std::uint64_t>((block.lastColumn - block.firstColumn + 1) *
                                                (block.lastRow - block.firstRow + 1));
  SurfaceColour mean{};
  for (std::size_t k = 0; k < 3; ++k) {
    mean[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
  }
  return mean;
}
