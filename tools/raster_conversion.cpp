// The conversion: an elevation raster that GDAL reads to a terrain file
// that every build draws.
#include "raster_conversion.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "grid_making.h"
#include "progress_bar.h"
#include "safe_output.h"
#include "terrain_file.h"
#include "terrain_heights.h"
#include "terrain_writer.h"

namespace {

void rowsWritten(double done, void* stage) { GDALScaledProgress(done, nullptr, stage); }

}  // namespace

int convertRaster(const ConvertOptions& options) {
  std::vector<std::string> notes;
  const auto tell = [&]() {
    if (!options.quiet) {
      for (const std::string& note : notes) reportNote("note: " + options.input + " " + note);
    }
    notes.clear();
  };

  OpenRaster raster;
  if (std::string problem = openRaster(options.input, options.grid, raster, notes); !problem.empty()) {
    return reportBadInput(options.input, problem);
  }
  if (const std::string option = trueScaleOption(options); !option.empty() && !raster.georeferenced) {
    return reportBadInput(options.input, "has no cell size (it is not georeferenced), which " + option + " needs");
  }
  if (const std::string file = inputFileAt(raster, options.input, options.output); !file.empty()) {
    const std::string what = file == options.input ? "the input " + file : file + ", a file of the input " + options.input;
    return reportBadInput(options.output, "is " + what + "; convert never writes over its input");
  }
  PendingOutput output;
  if (std::string problem = beginOutput(options.output, options.overwrite, output); !problem.empty()) {
    return reportBadInput(options.output, problem);
  }

  ProgressBar progress = startProgress(options.quiet);
  TerrainGrid grid;
  if (std::string problem = makeGrid(raster, options.grid, progress, grid, notes); !problem.empty()) {
    finishProgress(progress);
    return reportBadInput(options.input, problem);
  }
  std::vector<double>& heights = grid.heights;
  if (options.grid.inMetres && grid.cellMetres > 0) {
    double exaggeration = options.exaggeration;
    if (trueScaleOption(options).empty()) {
      exaggeration = proportionalExaggeration(heights, grid.cellMetres, options.grid.size);
      if (exaggeration > 1) notes.push_back(exaggerationNote(exaggeration));
    }
    scaleToTrueScale(heights, grid.cellMetres, exaggeration);
    for (double h : heights) {
      if (!std::isfinite(h)) {
        finishProgress(progress);
        return reportBadInput(options.input, "its heights at this exaggeration are too large for a number");
      }
    }
  } else {
    scaleToRelief(heights, options.relief);
  }

  const int size = options.grid.size;
  int error = 0;
  {
    ProgressStage stage(progress, 0.9, 1);
    const auto heightAt = [&](int row, int column) { return heights[static_cast<std::size_t>(row) * size + column]; };
    error = writeTerrainRecord(output.file, size, size, decimalsWithin(toleranceOf(heights)), heightAt, rowsWritten,
                               stage.data());
  }
  finishProgress(progress);
  tell();
  if (error != 0) return reportBadInput(options.output, cannotBeWritten(error));
  if (std::string problem = commitOutput(output); !problem.empty()) {
    return reportBadInput(options.output, problem);
  }
  return 0;
}
