// What convert asks of a raster's grid: its size, band, resampling, region
// and fit. Free of GDAL, so that the options can be read without it.
#pragma once

#include <array>
#include <optional>
#include <string>

// How a region that is not square on the ground becomes a square grid.
enum class Fit { CROP, PAD, STRETCH };

// What the grid is made of and how.
struct GridRequest {
  int size = 256;
  long long band = 1;
  bool bandGiven = false;  // a colour image is taken by its brightness unless a band is given
  std::string resampling;  // average, bilinear, cubic or nearest; "": chosen by the grid's growth
  Fit fit = Fit::CROP;
  std::optional<std::array<double, 4>> bounds;  // west, south, east, north
  bool boundsInLonLat = false;                  // in degrees of WGS 84, not the raster's coordinates
  bool inMetres = true;  // heights into metres from the unit the raster states, unless a relief is asked for
};
