// Build S's colours at the grid's full resolution: a hillshade (light from
// the northwest, 45 degrees up) times a colour that follows the height.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// Every grid point's colour, worked out once when a terrain is adopted, for
// both of build S's surfaces: the framed surface's texture and the chunks'
// tiles. The grid's heights must stay where they are while it is used.
struct GridColours {
  StoredGrid grid;
  HeightRange range;
  std::vector<SurfaceColour> colours;  // row after row; none for a grid that draws nothing
};
GridColours gridColours(const StoredGrid& grid, HeightRange range);

inline const SurfaceColour& colourOf(const GridColours& colours, std::int64_t column, std::int64_t row) {
  return colours.colours[static_cast<std::size_t>((row - 1) * colours.grid.columns + (column - 1))];
}

// The colour of flat ground at a height: what the legend shows for it.
SurfaceColour flatGroundColour(HeightRange range, double height);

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

// The mean colour of a block of grid points: what the block shows when it
// is smaller than a pixel (of one point, that point's colour).
inline SurfaceColour meanColourOf(const GridColours& colours, const Block& block) {
  return meanColour(block, [&colours](std::int64_t column, std::int64_t row) { return colourOf(colours, column, row); });
}
