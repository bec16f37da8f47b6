// The working grid: the region of a raster read at a working resolution a
// few times the grid's, through GDAL's overviews and decimated reads, so that
// memory stays bounded whatever the raster's size; a colour image read as
// its brightness, and each cell marked as holding data or not.
#pragma once

#include <gdal.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdal_dataset.h"
#include "ground_region.h"
#include "raster_open.h"

// The working grid: the region's heights, and which of them hold data.
struct WorkingGrid {
  int width = 0;
  int height = 0;
  std::vector<double> heights;
  std::vector<std::uint8_t> valid;  // 255 valid, 0 no data or outside the raster
  // The cells [c0, c1) × [r0, r1) that the raster covers; with --fit pad the
  // others lie outside it.
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  std::size_t missing = 0;  // covered cells that hold no data
};

// The working grid's cells a side for a grid of `size` points a side, before
// the raster's own pixels cap it: a few times the grid's, up to a limit that
// keeps memory bounded, but never fewer than the grid's.
int workingCellsFor(int size);

// GDAL's resampling for a method (CHOSEN: the mean of the cells).
GDALRIOResampleAlg resamplingAlgorithm(Resampling method);

// Reads the raster's `window` into `working` at a working resolution for a
// grid of `request.size`, as the part [0, 0.5] of the progress: "" or what
// is wrong (no memory, a band that can't be read, or no data at all).
std::string readWorkingGrid(const OpenRaster& raster, const Window& window, const GridRequest& request,
                            const Progress& progress, WorkingGrid& working);

// A memory dataset over the working grid's cells into `dataset`: band 1 the
// heights (double), band 2 their validity. "" or what is wrong, in GDAL's
// words.
std::string memoryDataset(WorkingGrid& working, Dataset& dataset);
