// What every GDAL piece of the tool shares: GDAL made ready for the work,
// the owner that closes a dataset, GDAL's last message for a report, and a
// stage of the work's progress as GDAL's progress callback.
#pragma once

#include <gdal.h>

#include <memory>
#include <string>

#include "tool_work.h"

// Registers GDAL's drivers, keeps GDAL's messages for the results instead of
// printing them, and bounds its block cache: the work reads each block of a
// raster once, so a small cache keeps its memory bounded (GDAL's default is
// 5 % of the machine's memory); GDAL_CACHEMAX in the environment still decides.
void prepareGdal();

struct DatasetCloser {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
// The one way a dataset of the tool is closed: when its owner goes.
using Dataset = std::unique_ptr<void, DatasetCloser>;

// GDAL's last error message, on one line, after ": " (or nothing).
std::string gdalDetail();

// One stage of the work as the part [from, to] of its progress: its callback
// and data are GDAL's scaled progress, handed to the GDAL call of the stage.
class ProgressStage {
 public:
  ProgressStage(const Progress& progress, double from, double to);
  ~ProgressStage();
  ProgressStage(const ProgressStage&) = delete;
  ProgressStage& operator=(const ProgressStage&) = delete;

  GDALProgressFunc callback() const { return GDALScaledProgress; }
  void* data() const { return scaled_; }

 private:
  void* scaled_;
};
