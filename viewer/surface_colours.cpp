// The hillshade and the colour by height of build S's surface.
#include "surface_colours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "terrain_file.h"

namespace {

// Colour by height, lowland to summit, all of one luminance (0.75) so that
// the brightness of the picture is the hillshade's alone.
struct TintStop {
  double at;
  double red, green, blue;
};
constexpr TintStop TINT[] = {
    {0.0, 0.62, 0.86, 0.49},  // lowland green
    {0.5, 0.90, 0.72, 0.50},  // brown
    {1.0, 0.75, 0.75, 0.75},  // pale grey
};

// The slope along one grid direction at a point, in height per grid unit
// (the framing scales both alike): central differences inside, one-sided at
// the edges.
double slope(std::int64_t at, std::int64_t count, double lower, double here, double upper) {
  if (at == 1) return upper - here;
  if (at == count) return here - lower;
  return (upper - lower) / 2;
}

// From the northwest (-x, -z); unit length.
struct Light {
  double x, y, z;
};
Light hillshadeLight() {
  const double altitude = HILLSHADE_ALTITUDE_DEGREES * std::numbers::pi / 180;
  const double across = std::cos(altitude) / std::sqrt(2.0);
  return {-across, std::sin(altitude), -across};
}

// Brightness from the ambient floor up to 1; a NaN or an infinity in the
// heights around gives the floor.
double hillshade(double slopeX, double slopeZ) {
  static const Light light = hillshadeLight();
  const double length = std::sqrt(slopeX * slopeX + 1 + slopeZ * slopeZ);
  const double facing = (-slopeX * light.x + light.y - slopeZ * light.z) / length;
  const double lit = facing > 0 ? std::min(facing, 1.0) : 0;
  return AMBIENT_FLOOR + (1 - AMBIENT_FLOOR) * lit;
}

// A fraction 0 to 1 as a byte; anything else, NaN too, at the nearer end.
std::uint8_t toByte(double fraction) {
  if (!(fraction > 0)) return 0;
  if (!(fraction < 1)) return 255;
  return static_cast<std::uint8_t>(fraction * 255 + 0.5);
}

SurfaceColour colourOf(HeightRange range, double height, double brightness) {
  const double span = range.highest - range.lowest;
  double t = span > 0 ? (height - range.lowest) / span : 0;
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  const TintStop* upper = &TINT[1];
  if (t > upper->at) upper = &TINT[2];
  const TintStop* lower = upper - 1;
  const double w = (t - lower->at) / (upper->at - lower->at);
  const auto mix = [w](double a, double b) { return a + (b - a) * w; };
  return {toByte(brightness * mix(lower->red, upper->red)),
          toByte(brightness * mix(lower->green, upper->green)),
          toByte(brightness * mix(lower->blue, upper->blue))};
}

}  // namespace

HeightRange heightRange(const StoredGrid& grid) {
  HeightRange range;
  // A grid that draws nothing need not hold a height for each point.
  if (!drawsAnything(grid)) return range;
  bool any = false;
  for (std::int64_t row = 1; row <= grid.rows; ++row) {
    for (std::int64_t column = 1; column <= grid.columns; ++column) {
      const double height = heightAt(grid.heights, TerrainLook::SHADED, grid.columns, grid.rows, column, row);
      if (!std::isfinite(height)) continue;
      if (!any || height < range.lowest) range.lowest = height;
      if (!any || height > range.highest) range.highest = height;
      any = true;
    }
  }
  return range;
}

SurfaceColour surfaceColourAt(const StoredGrid& grid, HeightRange range, std::int64_t column,
                              std::int64_t row) {
  const auto at = [&grid](std::int64_t c, std::int64_t r) {
    return heightAt(grid.heights, TerrainLook::SHADED, grid.columns, grid.rows, c, r);
  };
  const double here = at(column, row);
  const double west = column > 1 ? at(column - 1, row) : here;
  const double east = column < grid.columns ? at(column + 1, row) : here;
  const double north = row > 1 ? at(column, row - 1) : here;
  const double south = row < grid.rows ? at(column, row + 1) : here;
  const double brightness = hillshade(slope(column, grid.columns, west, here, east),
                                      slope(row, grid.rows, north, here, south));
  return colourOf(range, here, brightness);
}

SurfaceColour flatGroundColour(HeightRange range, double height) {
  return colourOf(range, height, hillshade(0, 0));
}

GridColours gridColours(const StoredGrid& grid, HeightRange range) {
  GridColours colours{grid, range, {}};
  if (!drawsAnything(grid)) return colours;
  colours.colours.reserve(static_cast<std::size_t>(grid.columns * grid.rows));
  for (std::int64_t row = 1; row <= grid.rows; ++row) {
    for (std::int64_t column = 1; column <= grid.columns; ++column) {
      colours.colours.push_back(surfaceColourAt(grid, range, column, row));
    }
  }
  return colours;
}
