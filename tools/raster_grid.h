// A raster read through GDAL and resampled to the square grid of a terrain:
// the band's no-data cells filled from their neighbours (GDALFillNodata),
// then resampled to N × N cells (GDALTranslate), rows from the raster's top
// row, each from its left column. The cell size on the ground, in metres,
// comes from the raster's georeferencing.
#pragma once

#include <gdal.h>

#include <string>
#include <vector>

#include "progress_bar.h"

// An open raster and the band to read.
struct OpenRaster {
  GDALDatasetH dataset = nullptr;
  GDALRasterBandH band = nullptr;
  int bandNumber = 1;
  int width = 0;
  int height = 0;

  OpenRaster() = default;
  OpenRaster(const OpenRaster&) = delete;
  OpenRaster& operator=(const OpenRaster&) = delete;
  ~OpenRaster();
};

// Opens band `bandNumber` of the raster at `path`: "" or what is wrong with
// the file.
std::string openRaster(const std::string& path, long long bandNumber, OpenRaster& raster);

// The band resampled to `size` × `size` heights with GDAL's `resampling`
// ("average", "bilinear", "cubic" or "nearest"), no-data filled first: ""
// or what is wrong.
std::string resampleRaster(const OpenRaster& raster, int size, const char* resampling,
                           ProgressBar& progress, std::vector<double>& heights);

// A cell of the resampled grid on the ground.
struct GroundCell {
  std::string problem;  // "" when the size is known; else why it isn't
  std::string note;     // what the user should know about how it was found
  double widthMetres = 0;
  double heightMetres = 0;
};

GroundCell groundCell(const OpenRaster& raster, int size);
