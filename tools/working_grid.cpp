// Reading the working grid: its size, the cells the raster covers, the
// bands read into it (a colour image's brightness), and its no-data cells.
#include "working_grid.h"

#include <cpl_conv.h>
#include <cpl_error.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

// The working resolution: this many times the grid's cells a side, at most
// WORKING_LIMIT (but never fewer than the grid's), and never more than the
// raster has. Above the limit the working grid is the grid itself, read by
// GDAL's decimated reads straight from the raster's pixels (an 8191 grid
// from 8191² working cells, not from 16381², which would take 2.4 GB).
constexpr int WORKING_FACTOR = 4;
constexpr int WORKING_LIMIT = 4096;
// Brightness from red, green and blue, as television and JPEG weigh them.
constexpr double BRIGHTNESS[] = {0.299, 0.587, 0.114};

// Reads the window (whole pixels within the raster) into the cells [c0, c1) × [r0,
// r1) of the working grid, the bands' brightness for a colour image: "" or
// what is wrong.
std::string readInto(const OpenRaster& raster, const Window& window, int c0, int r0, int c1, int r1,
                     GDALRIOResampleAlg algorithm, ProgressStage& stage, WorkingGrid& grid) {
  const int columns = c1 - c0;
  const int rows = r1 - r0;
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  extra.eResampleAlg = algorithm;
  const int x = static_cast<int>(window.x0);
  const int y = static_cast<int>(window.y0);
  const int xSize = static_cast<int>(window.x1) - x;
  const int ySize = static_cast<int>(window.y1) - y;
  const auto line = static_cast<GSpacing>(grid.width);
  double* const heights = grid.heights.data() + static_cast<std::size_t>(r0) * grid.width + c0;
  std::uint8_t* const valid = grid.valid.data() + static_cast<std::size_t>(r0) * grid.width + c0;
  std::vector<double> band;
  if (raster.bands.size() > 1) band.resize(cells);
  for (std::size_t k = 0; k < raster.bands.size(); ++k) {
    const GDALRasterBandH source = GDALGetRasterBand(raster.dataset, raster.bands[k]);
    const std::string name = "band " + std::to_string(raster.bands[k]);
    extra.pfnProgress = stage.callback();
    extra.pProgressData = stage.data();
    CPLErrorReset();
    const bool one = raster.bands.size() == 1;
    if (GDALRasterIOEx(source, GF_Read, x, y, xSize, ySize, one ? heights : band.data(), columns, rows,
                       GDT_Float64, sizeof(double), (one ? line : columns) * static_cast<GSpacing>(sizeof(double)),
                       &extra) != CE_None) {
      return name + " cannot be read" + gdalDetail();
    }
    if (!one) {
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          double& cell = heights[static_cast<std::size_t>(r * line + c)];
          const double value = band[static_cast<std::size_t>(r) * columns + c];
          cell = (k == 0 ? 0 : cell) + BRIGHTNESS[k] * value;
        }
      }
    }
  }
  // No data: not a finite number, the band's no-data value, or the mask's 0.
  const GDALRasterBandH first = GDALGetRasterBand(raster.dataset, raster.bands[0]);
  const int flags = GDALGetMaskFlags(first);
  int hasNoData = 0;
  const double noData = GDALGetRasterNoDataValue(first, &hasNoData);
  const bool byValue = (flags & GMF_NODATA) != 0 && hasNoData != 0;
  const bool byMask = (flags & (GMF_ALL_VALID | GMF_NODATA)) == 0;
  if (byMask) {
    // A working cell holds data when any of its pixels does.
    extra.eResampleAlg = algorithm == GRIORA_NearestNeighbour ? GRIORA_NearestNeighbour : GRIORA_Average;
    extra.pfnProgress = nullptr;
    CPLErrorReset();
    if (GDALRasterIOEx(GDALGetMaskBand(first), GF_Read, x, y, xSize, ySize, valid, columns, rows, GDT_Byte, 1,
                       line, &extra) != CE_None) {
      return "the mask of band " + std::to_string(raster.bands[0]) + " cannot be read" + gdalDetail();
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t k = static_cast<std::size_t>(r * line + c);
      const bool missing = !std::isfinite(heights[k]) || (byValue && heights[k] == noData) || (byMask && valid[k] == 0);
      valid[k] = missing ? 0 : 255;
    }
  }
  return "";
}

}  // namespace

int workingCellsFor(int size) { return std::max(size, std::min(WORKING_FACTOR * size, WORKING_LIMIT)); }

GDALRIOResampleAlg resamplingAlgorithm(Resampling method) {
  switch (method) {
    case Resampling::BILINEAR:
      return GRIORA_Bilinear;
    case Resampling::CUBIC:
      return GRIORA_Cubic;
    case Resampling::NEAREST:
      return GRIORA_NearestNeighbour;
    case Resampling::AVERAGE:
    case Resampling::CHOSEN:
      break;
  }
  return GRIORA_Average;
}

std::string readWorkingGrid(const OpenRaster& raster, const Window& window, const GridRequest& request,
                            const Progress& progress, WorkingGrid& working) {
  // As many cells as the region has pixels, up to a few times the grid's.
  const int most = workingCellsFor(request.size);
  working.width = std::min(static_cast<int>(window.width()), most);
  working.height = std::min(static_cast<int>(window.height()), most);
  const std::size_t cells = static_cast<std::size_t>(working.width) * static_cast<std::size_t>(working.height);
  try {
    working.heights.assign(cells, 0);
    working.valid.assign(cells, 0);
  } catch (const std::bad_alloc&) {
    return "not enough memory for its " + std::to_string(working.width) + " x " + std::to_string(working.height) +
           " working cells";
  }
  // The cells that the raster covers; with --fit pad the others stay outside.
  const double cellX = window.width() / working.width;
  const double cellY = window.height() / working.height;
  const int c0 = std::clamp(static_cast<int>(std::lround(-window.x0 / cellX)), 0, working.width - 1);
  const int r0 = std::clamp(static_cast<int>(std::lround(-window.y0 / cellY)), 0, working.height - 1);
  const int c1 = std::clamp(static_cast<int>(std::lround((raster.width - window.x0) / cellX)), c0 + 1, working.width);
  const int r1 = std::clamp(static_cast<int>(std::lround((raster.height - window.y0) / cellY)), r0 + 1, working.height);
  Window covered = wholePixels({window.x0 + c0 * cellX, window.y0 + r0 * cellY, window.x0 + c1 * cellX, window.y0 + r1 * cellY});
  covered = {std::max(covered.x0, 0.0), std::max(covered.y0, 0.0), std::min(covered.x1, static_cast<double>(raster.width)),
             std::min(covered.y1, static_cast<double>(raster.height))};
  working.c0 = c0;
  working.r0 = r0;
  working.c1 = c1;
  working.r1 = r1;
  const GDALRIOResampleAlg algorithm = resamplingAlgorithm(request.resampling);
  {
    ProgressStage stage(progress, 0, 0.5);
    if (std::string problem = readInto(raster, covered, c0, r0, c1, r1, algorithm, stage, working); !problem.empty()) {
      return problem;
    }
  }
  working.missing = 0;
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) working.missing += working.valid[static_cast<std::size_t>(r) * working.width + c] == 0 ? 1 : 0;
  }
  if (working.missing == static_cast<std::size_t>(c1 - c0) * static_cast<std::size_t>(r1 - r0)) {
    return "band " + std::to_string(raster.bands[0]) + " holds no data: every cell is no-data";
  }
  return "";
}

std::string memoryDataset(WorkingGrid& working, Dataset& dataset) {
  const std::string refused = "its " + std::to_string(working.width) + " x " + std::to_string(working.height) +
                              " working cells cannot be given to GDAL";
  const GDALDriverH driver = GDALGetDriverByName("MEM");
  if (driver == nullptr) return refused + ": this GDAL has no MEM driver";
  CPLErrorReset();
  dataset.reset(GDALCreate(driver, "", working.width, working.height, 0, GDT_Float64, nullptr));
  if (!dataset) return refused + gdalDetail();
  for (const auto& [type, cells] : {std::pair{GDT_Float64, static_cast<void*>(working.heights.data())},
                                    std::pair{GDT_Byte, static_cast<void*>(working.valid.data())}}) {
    char pointer[64] = {};
    CPLPrintPointer(pointer, cells, static_cast<int>(sizeof pointer) - 1);
    const std::string options[] = {
        std::string("DATAPOINTER=") + pointer, "PIXELOFFSET=" + std::to_string(GDALGetDataTypeSizeBytes(type)),
        "LINEOFFSET=" + std::to_string(static_cast<long long>(working.width) * GDALGetDataTypeSizeBytes(type))};
    const char* list[] = {options[0].c_str(), options[1].c_str(), options[2].c_str(), nullptr};
    CPLErrorReset();
    if (GDALAddBand(dataset.get(), type, const_cast<char**>(list)) != CE_None) {
      dataset.reset();
      return refused + gdalDetail();
    }
  }
  return "";
}
