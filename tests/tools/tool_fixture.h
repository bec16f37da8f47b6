// What the terrain tool's tests share: a scratch folder of each test's own,
// the tool run in it as a user runs it or its work run in this process,
// rasters made with GDAL's API, and terrain files read back with the
// viewer's reader and checks.
#pragma once

#include <gdal.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "terrain_file.h"
#include "tool_system.h"

namespace tool_test {

// A fresh folder of the test's own, removed with everything in it at the end.
class ScratchFolder : public test_support::ScratchFolder {
 public:
  ScratchFolder() : test_support::ScratchFolder("haldrun-terrain-test") {}
};

struct ToolRun {
  int status = -1;  // the exit status; -1 when the tool did not exit
  std::string out;
  std::string err;
};

// Runs haldrun-terrain with `arguments` in `folder`, standard input empty;
// its standard error a terminal if asked.
ToolRun runTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                bool errorOnTerminal = false);

// Runs the work of `arguments` ("convert ..." or "sample ...") in this
// process, in `folder`: the front end's reading of the options, the work
// through the system face in use (toolSystem), and what the front end would
// print on standard error for its result. What the work writes to standard
// output (through /dev/stdout) is the run's `out`.
ToolRun runInProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// runInProcess, or under Wine (windowsTool) runTool: the tests of the work
// check the Windows program too.
ToolRun runWork(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// Runs haldrun-terrain as runTool does with its standard output and error
// going to the files at `output` and `error` ("" for the run's own).
ToolRun runToolInto(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                    const std::string& output, const std::string& error);

// The tool that runTool runs is the host's haldrun-terrain, or, when the
// environment's HALDRUN_TERRAIN_EXE names one, that haldrun-terrain.exe
// under Wine: the same tests for both systems. The Windows program's path
// (a Unix path, which Wine takes), or nullptr.
const char* windowsTool();

// Runs the host's haldrun-terrain as runTool does, whichever runTool runs.
ToolRun runHostTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// Runs `program` with `arguments` in `folder`, as runTool runs the tool.
ToolRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, bool errorOnTerminal = false);

// The operating system's face (toolSystem) with GDAL's part in this process
// (the program loads a module for it): what the tests run the work with.
ToolSystem testSystem();

// Runs haldrun-terrain as runTool does, but never as root, so that the
// files' permissions hold for it: as root, as the user nobody (setpriv).
// Nothing when that can't be done here.
std::optional<ToolRun> runToolWithoutRoot(const std::vector<std::string>& arguments,
                                          const std::filesystem::path& folder);

// Copies haldrun-terrain alone to `copy` and runs the copy with `arguments`
// in `folder`: the program without what the build puts beside it.
ToolRun runToolCopy(const std::filesystem::path& copy, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder);

// Starts haldrun-terrain with `arguments` in `folder`, its output thrown
// away; the process id, for the test to end and wait for.
int startTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// A raster of the tests' own: cells row by row from the top row.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<double> cells;
  GDALDataType type = GDT_Int16;
  std::optional<double> noData;
  std::optional<std::array<double, 6>> transform;  // GDAL's geotransform
  int epsg = 0;                                    // 0: no coordinate system
  double scale = 1;                                // the band's scale and offset
  double offset = 0;
  std::string unit;                                // the band's unit ("ft", ...)
  int verticalEpsg = 0;                            // with `epsg`, a compound system: heights in its unit
  std::vector<std::uint8_t> mask;                  // a mask of the dataset (0: no data), when not empty
  // More bands after the first, and the colour of each: a colour image.
  std::vector<std::vector<double>> moreBands;
  std::vector<GDALColorInterp> colours;
  std::vector<std::array<short, 3>> palette;  // a colour table for band 1, when not empty
};

// A `width` × `height` raster of `height(row, column)`.
template <typename Height>
Raster rasterOf(int width, int height, Height heightAt) {
  Raster raster;
  raster.width = width;
  raster.height = height;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) raster.cells.push_back(heightAt(row, column));
  }
  return raster;
}

// Writes the raster with GDAL's `driver` (GTiff, AAIGrid, PNG, SRTMHGT, ...),
// made first as a MEM dataset.
void writeRaster(const Raster& raster, const char* driver, const std::filesystem::path& path);

// A terrain file read with the viewer's reader, checked for every build.
struct Terrain {
  int columns = 0;
  int rows = 0;
  std::vector<double> heights;
};
// Reads and checks `path` (test failures for a file that a build refuses or
// that has a number in a longer form than needed).
Terrain readBack(const std::filesystem::path& path);

// The whole text of a file.
std::string textOf(const std::filesystem::path& path);

}  // namespace tool_test
