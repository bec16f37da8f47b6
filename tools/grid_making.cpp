// Making the grid from the working grid: no-data filled, heights scaled to
// real ones with the cells outside the raster at the lowest, and resampled.
#include "grid_making.h"

#include <gdal_alg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ground_region.h"
#include "working_grid.h"

namespace {

// Fills the covered cells that hold no data from their neighbours, as the
// part [0.5, 0.7] of the progress: "" or what is wrong.
std::string fillNoData(WorkingGrid& working, GDALDatasetH memory, const Progress& progress) {
  if (working.missing == 0) return "";
  // A search as far as the grid reaches, so that every hole is filled.
  const double reach = static_cast<double>(working.width) + static_cast<double>(working.height);
  ProgressStage stage(progress, 0.5, 0.7);
  CPLErrorReset();
  if (GDALFillNodata(GDALGetRasterBand(memory, 1), GDALGetRasterBand(memory, 2), reach, 0, 0, nullptr,
                     stage.callback(), stage.data()) != CE_None) {
    return "its no-data cells cannot be filled" + gdalDetail();
  }
  for (int r = working.r0; r < working.r1; ++r) {
    for (int c = working.c0; c < working.c1; ++c) {
      if (std::isnan(working.heights[static_cast<std::size_t>(r) * working.width + c])) {
        return "its no-data cells cannot all be filled";
      }
    }
  }
  return "";
}

// The note on the covered cells without data in a raster turned north up:
// its corners beyond the raster's edges, with its own no-data if any.
std::string warpedNoDataNote(const WorkingGrid& working) {
  const double covered = static_cast<double>(working.c1 - working.c0) * static_cast<double>(working.r1 - working.r0);
  char part[32];
  std::snprintf(part, sizeof part, "%.1f %%", static_cast<double>(working.missing) / covered * 100);
  return std::string("has no data in ") + part +
         " of its region once turned north up (beyond its edges, or no-data): those cells are filled from their "
         "neighbours";
}

// Real heights: the stored numbers scaled, in metres when asked; the cells
// outside the raster at the lowest.
void realHeights(const OpenRaster& raster, WorkingGrid& working) {
  const double factor = raster.scale * raster.metresPerUnit;
  const double shift = raster.offset * raster.metresPerUnit;
  double lowest = std::numeric_limits<double>::infinity();
  for (int r = working.r0; r < working.r1; ++r) {
    for (int c = working.c0; c < working.c1; ++c) {
      double& h = working.heights[static_cast<std::size_t>(r) * working.width + c];
      h = h * factor + shift;
      lowest = std::min(lowest, h);
    }
  }
  for (int r = 0; r < working.height; ++r) {
    for (int c = 0; c < working.width; ++c) {
      if (r < working.r0 || r >= working.r1 || c < working.c0 || c >= working.c1) {
        working.heights[static_cast<std::size_t>(r) * working.width + c] = lowest;
      }
    }
  }
}

// The grid: averaged where it shrinks, interpolated where it grows, as the
// part [0.7, 0.9] of the progress: "" or what is wrong.
std::string resample(const WorkingGrid& working, GDALDatasetH memory, const GridRequest& request,
                     const Progress& progress, TerrainGrid& grid) {
  const int size = request.size;
  const bool grows = working.width < size || working.height < size;
  const Resampling method = request.resampling != Resampling::CHOSEN ? request.resampling
                            : grows                                   ? WHERE_THE_GRID_GROWS
                                                                      : WHERE_THE_GRID_SHRINKS;
  grid.heights.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  extra.eResampleAlg = resamplingAlgorithm(method);
  ProgressStage stage(progress, 0.7, 0.9);
  extra.pfnProgress = stage.callback();
  extra.pProgressData = stage.data();
  CPLErrorReset();
  if (GDALRasterIOEx(GDALGetRasterBand(memory, 1), GF_Read, 0, 0, working.width, working.height,
                     grid.heights.data(), size, size, GDT_Float64, 0, 0, &extra) != CE_None) {
    return "cannot be resampled" + gdalDetail();
  }
  return "";
}

}  // namespace

std::string makeGrid(const OpenRaster& raster, const GridRequest& request, const Progress& progress,
                     TerrainGrid& grid, std::vector<std::string>& notes) {
  Window window;
  if (std::string problem = groundRegion(raster, request, window, notes); !problem.empty()) return problem;
  WorkingGrid working;
  if (std::string problem = readWorkingGrid(raster, window, request, progress, working); !problem.empty()) {
    return problem;
  }
  if (raster.warped && working.missing > 0) notes.push_back(warpedNoDataNote(working));
  Dataset memory;
  if (std::string problem = memoryDataset(working, memory); !problem.empty()) return problem;
  if (std::string problem = fillNoData(working, memory.get(), progress); !problem.empty()) return problem;
  realHeights(raster, working);
  if (std::string problem = resample(working, memory.get(), request, progress, grid); !problem.empty()) {
    return problem;
  }
  return groundCellMetres(raster, window, request.size, grid.cellMetres);
}
