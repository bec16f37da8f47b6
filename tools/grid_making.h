// A raster read through GDAL into the square grid of a terrain: its region
// (ground_region.h) read at a working resolution (working_grid.h), its
// no-data cells filled from their neighbours (GDALFillNodata), the band's
// scale and offset applied, and the result resampled to N × N heights, row 1
// north (the top row) and column 1 west.
#pragma once

#include <string>
#include <vector>

#include "grid_request.h"
#include "raster_open.h"

// The grid made, and the size of its cells on the ground.
struct TerrainGrid {
  std::vector<double> heights;  // size × size, row by row from the north
  double cellMetres = 0;        // the mean of a cell's width and height, 0 when unknown
};

// Reads, fills and resamples the raster into `grid`: "" or what is wrong.
std::string makeGrid(const OpenRaster& raster, const GridRequest& request, const Progress& progress,
                     TerrainGrid& grid, std::vector<std::string>& notes);
