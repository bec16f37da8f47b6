// The conversion: an elevation raster that GDAL reads to a terrain file
// that every build draws.
#include "raster_conversion.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gdal_dataset.h"
#include "grid_making.h"
#include "safe_output.h"
#include "terrain_file.h"
#include "terrain_heights.h"
#include "terrain_writer.h"
#include "thirty_two_bit_limits.h"

namespace {

// GDALScaledProgress maps the fraction of rows written onto the span that `stage` was made with:
// in the span 0.9 to 1 below, 0.5 shows as 0.95. Its answer is dropped, so progress can't stop the
// writing here.
void rowsWritten(double done, void* stage) { GDALScaledProgress(done, nullptr, stage); }

// The note on a size that is not one that every build draws whole.
std::string roundedSizeNote(long long requested, int size) {
  return "note: --size " + std::to_string(requested) + " is rounded to " + std::to_string(size) +
         " (every build draws a whole grid of N points only when N - 1 is a multiple of " +
         std::to_string(GRID_MULTIPLE) + ", from " + std::to_string(SMALLEST_GRID) + " to " +
         std::to_string(LARGEST_GRID) + ")";
}

}  // namespace

// The checks that need only the request or the opened raster come before beginOutput, and
// commitOutput is the last step that can fail. Each return in between leaves the pending output
// uncommitted.
ToolResult convertRaster(const ConvertRequest& request, const Progress& progress) {
  const std::string& input = request.input;
  const std::string& outputPath = request.output.path;
  // The result's notes: the one on the request, then those on the raster
  // once its terrain is written; a conversion that fails before tells none
  // of the raster's.
  std::vector<std::string> notes;
  // A requested size of 0 adds no note, nor does one that the grid kept as it was.
  if (request.requestedSize != 0 && request.grid.size != request.requestedSize) {
    notes.push_back(roundedSizeNote(request.requestedSize, request.grid.size));
  }
  // Holds `notes` by reference, so a failure carries whatever has been gathered up to that call.
  const auto failed = [&notes](std::string subject, std::string problem) {
    ToolResult result = badInput(std::move(subject), std::move(problem));
    result.notes = notes;
    return result;
  };
  std::vector<std::string> rasterNotes;
  // Refused before any work, so that nothing is read or written in vain.
  if (std::string problem = sizeBeyondThisProcess(request.grid.size); !problem.empty()) return failed(input, problem);
  prepareGdal();

  OpenRaster raster;
  if (std::string problem = openRaster(input, request.grid, raster, rasterNotes); !problem.empty()) {
    return failed(input, problem);
  }
  if (const std::string_view option = trueScaleOption(request); !option.empty() && !raster.georeferenced) {
    return failed(input, "has no cell size (it is not georeferenced), which " + std::string(option) + " needs");
  }
  // Needs the opened raster, because GDAL lists the files behind it: the source of a virtual
  // raster is refused as an output just like the input itself.
  if (const std::string file = inputFileAt(raster, input, outputPath); !file.empty()) {
    const std::string what = file == input ? "the input " + file : file + ", a file of the input " + input;
    return failed(outputPath, "is " + what + "; convert never writes over its input");
  }
  PendingOutput output;
  if (std::string problem = beginOutput(request.output, output); !problem.empty()) {
    return failed(outputPath, problem);
  }

  TerrainGrid grid;
  if (std::string problem = makeGrid(raster, request.grid, progress, grid, rasterNotes); !problem.empty()) {
    return failed(input, problem);
  }
  std::vector<double>& heights = grid.heights;
  // makeGrid sets cellMetres only for a georeferenced raster; without a cell size, or when metres
  // weren't asked for, the heights are scaled to the relief instead.
  if (request.grid.inMetres && grid.cellMetres > 0) {
    double exaggeration = request.exaggeration;
    // With no true-scale option given, the exaggeration in the request is replaced by one worked
    // out from the heights and the cell size.
    if (trueScaleOption(request).empty()) {
      exaggeration = proportionalExaggeration(heights, grid.cellMetres, request.grid.size);
      if (exaggeration > 1) rasterNotes.push_back(exaggerationNote(exaggeration));
    }
    scaleToTrueScale(heights, grid.cellMetres, exaggeration);
    // A large exaggeration can overflow a double to infinity, so this has to run before
    // toleranceOf and the writer use the heights.
    for (double h : heights) {
      if (!std::isfinite(h)) return failed(input, "its heights at this exaggeration are too large for a number");
    }
  } else {
    scaleToRelief(heights, request.relief);
  }

  const int size = request.grid.size;
  int error = 0;
  {
    ProgressStage stage(progress, 0.9, 1);
    // The row is widened before multiplying: at a size of 65537, row 65536 would start at cell
    // 4295032832, beyond a 32-bit int.
    const auto heightAt = [&](int row, int column) { return heights[static_cast<std::size_t>(row) * size + column]; };
    error = writeTerrainRecord(output.file, size, size, decimalsWithin(toleranceOf(heights)), heightAt, rowsWritten,
                               stage.data());
  }
  for (const std::string& note : rasterNotes) notes.push_back("note: " + input + " " + note);
  if (std::string note = thirtyTwoBitNote(heights.size()); !note.empty()) notes.push_back("note: " + note);
  // A write error has to return before commitOutput, or a partly written file would be committed.
  if (error != 0) return failed(outputPath, cannotBeWritten(error));
  if (std::string problem = commitOutput(output); !problem.empty()) return failed(outputPath, problem);
  ToolResult result;
  result.notes = notes;
  return result;
}
