// A raster opened through GDAL for convert: turned north up (GDALWarp) when
// its georeferencing says it is stored otherwise, a colour image taken by
// its brightness, and what is known of its band: scale, offset and the unit
// of its heights.
#pragma once

#include <gdal.h>

#include <array>
#include <string>
#include <vector>

#include "gdal_dataset.h"
#include "grid_request.h"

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
