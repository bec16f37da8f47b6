// Making the grid from the working grid: no-data filled, heights scaled to
// real ones with the cells outside the raster at the lowest, and resampled.
#include "grid_making.h"

#include <gdal_alg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "ground_region.h"
#include "working_grid.h"

namespace {

// A region with more than this share of its cells without data is mostly void.
constexpr double MOSTLY_VOID_PERCENT = 50;

// Fills the covered cells that hold no data from their neighbours, as the
// part [0.5, 0.7] of the progress: "" or what is wrong.
std::string fillNoData(WorkingGrid& working, GDALDatasetH memory, const Progress& progress) {
  if (working.missing == 0) return "";
  // A search as far as the grid reaches, so that every hole is filled.
  const double reach = static_cast<double>(working.width) + static_cast<double>(working.height);
  ProgressStage stage(progress, 0.5, 0.7);
  CPLErrorReset();
  // Its work grids in memory, not in files in the system's temporary
  // folder that an interrupted run would leave there.
  const char* options[] = {"TEMP_FILE_DRIVER=MEM", nullptr};
  if (GDALFillNodata(GDALGetRasterBand(memory, 1), GDALGetRasterBand(memory, 2), reach, 0, 0,
                     const_cast<char**>(options), stage.callback(), stage.data()) != CE_None) {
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

// The note on the covered cells without data, which are filled: how much of
// the region they are (in a raster turned north up, its corners beyond the
// raster's edges too), and when they are most of it, that the landscape is
// then a patch among streaks and how to convert just that patch.
std::string filledNote(double share, bool turned) {
  char part[32];
  // Rounded here, not by printf, whose halves differ between C runtimes.
  std::snprintf(part, sizeof part, "%.1f %%", std::round(share * 10) / 10);
  const std::string amount = share < 0.05 ? std::string("less than 0.1 %") : std::string(part);
  const std::string where = turned ? " once turned north up (beyond its edges, or no-data)" : "";
  if (share > MOSTLY_VOID_PERCENT) {
    return "has no data in " + amount + " of its region" + where +
           ", more than half: those cells are filled from their neighbours, which draws streaks around the part "
           "with data; --bounds-lonlat W S E N converts that part alone";
  }
  return "has no data in " + amount + " of its region" + where + ": those cells are filled from their neighbours";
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
  if (working.missing > 0) {
    const double covered =
        static_cast<double>(working.c1 - working.c0) * static_cast<double>(working.r1 - working.r0);
    const double share = static_cast<double>(working.missing) / covered * 100;
    // A region mostly without data is the first thing to know of it.
    notes.insert(share > MOSTLY_VOID_PERCENT ? notes.begin() : notes.end(),
                 filledNote(share, static_cast<bool>(raster.warped)));
  }
  Dataset memory;
  if (std::string problem = memoryDataset(working, memory); !problem.empty()) return problem;
  if (std::string problem = fillNoData(working, memory.get(), progress); !problem.empty()) return problem;
  realHeights(raster, working);
  if (working.width == request.size && working.height == request.size) {
    // The working grid is the grid: resampling it to its own size would only
    // copy it, and hold a large grid twice.
    memory.reset();
    grid.heights = std::move(working.heights);
  } else if (std::string problem = resample(working, memory.get(), request, progress, grid); !problem.empty()) {
    return problem;
  }
  return groundCellMetres(raster, window, request.size, grid.cellMetres);
}
