// A raster read through GDAL into the square grid of a terrain. The raster is
// first turned north up (GDALWarp) when its georeferencing says it is stored
// otherwise, and a colour image is taken by its brightness. The region of the
// grid (the bounds asked for, then fitted to a square on the ground) is read
// at a working resolution a few times the grid's, through GDAL's overviews
// and decimated reads, so that memory stays bounded whatever the raster's
// size; its no-data cells are filled from their neighbours (GDALFillNodata)
// at that resolution, the band's scale and offset applied, and the result
// resampled to N × N heights, row 1 north (the top row) and column 1 west.
#pragma once

#include <gdal.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress_bar.h"

struct DatasetCloser {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
// The one way a dataset of the tool is closed: when its owner goes.
using Dataset = std::unique_ptr<void, DatasetCloser>;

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
  bool inMetres = false;                        // heights into metres from the unit the raster states
};

// An open raster, north up, and what is known of its band.
struct OpenRaster {
  Dataset source;    // the file as opened, whose files are the input's
  Dataset expanded;  // a palette image's colours as red, green and blue bands
  Dataset warped;    // the raster turned north up, when it is not
  GDALDatasetH dataset = nullptr;  // the one read: warped, expanded or source
  std::vector<int> bands;          // the bands read: one, or red, green and blue
  int width = 0;
  int height = 0;
  bool georeferenced = false;
  std::array<double, 6> transform{0, 1, 0, 0, 0, 1};  // north up when georeferenced
  double scale = 1;                                     // of the band's stored numbers
  double offset = 0;
  double metresPerUnit = 1;  // of the heights, once scaled
};

// Opens the raster at `path` for `request`: "" or what is wrong with the
// file. `notes` gains what the user should know about how it is read.
std::string openRaster(const std::string& path, const GridRequest& request, OpenRaster& raster,
                       std::vector<std::string>& notes);

// The input's file that `output` is (the same path, a hard or symbolic link
// to it, or one of the dataset's other files such as its .aux.xml); "" when
// it is none of them.
std::string inputFileAt(const OpenRaster& raster, const std::string& input, const std::string& output);

// The grid made, and the size of its cells on the ground.
struct TerrainGrid {
  std::vector<double> heights;  // size × size, row by row from the north
  double cellMetres = 0;        // the mean of a cell's width and height, 0 when unknown
};

// Reads, fills and resamples the raster into `grid`: "" or what is wrong.
std::string makeGrid(const OpenRaster& raster, const GridRequest& request, ProgressBar& progress,
                     TerrainGrid& grid, std::vector<std::string>& notes);

// Whether GDAL opens the file at `path` as a raster.
bool isRaster(const char* path);
