// What convert asks of a raster's grid: its size, band, resampling, region
// and fit. Free of GDAL, so that the options can be read without it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "terrain_heights.h"

// How a region that is not square on the ground becomes a square grid.
enum class Fit { CROP, PAD, STRETCH };

// How the grid's heights are taken from the raster's cells.
enum class Resampling { CHOSEN, AVERAGE, BILINEAR, CUBIC, NEAREST };

// The methods as the options and the help name them, in the help's order.
struct ResamplingName {
  Resampling method;
  std::string_view name;
};
constexpr ResamplingName RESAMPLING_NAMES[] = {{Resampling::AVERAGE, "average"},
                                               {Resampling::BILINEAR, "bilinear"},
                                               {Resampling::CUBIC, "cubic"},
                                               {Resampling::NEAREST, "nearest"}};

// The method chosen when none is given: the mean of the cells where the grid
// shrinks, interpolated where it grows.
constexpr Resampling WHERE_THE_GRID_SHRINKS = Resampling::AVERAGE;
constexpr Resampling WHERE_THE_GRID_GROWS = Resampling::BILINEAR;

// A method's name; "" for CHOSEN.
constexpr std::string_view resamplingName(Resampling method) {
  for (const ResamplingName& entry : RESAMPLING_NAMES) {
    if (entry.method == method) return entry.name;
  }
  return "";
}

// What the grid is made of and how.
struct GridRequest {
  int size = DEFAULT_GRID;
  long long band = 1;
  bool bandGiven = false;  // a colour image is taken by its brightness unless a band is given
  Resampling resampling = Resampling::CHOSEN;
  Fit fit = Fit::CROP;
  std::optional<std::array<double, 4>> bounds;  // west, south, east, north
  bool boundsInLonLat = false;                  // in degrees of WGS 84, not the raster's coordinates
  bool inMetres = true;  // heights into metres from the unit the raster states, unless a relief is asked for
};
