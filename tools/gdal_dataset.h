// What every GDAL piece of the tool shares: the owner that closes a dataset,
// and GDAL's last message for a report.
#pragma once

#include <gdal.h>

#include <memory>
#include <string>

struct DatasetCloser {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
// The one way a dataset of the tool is closed: when its owner goes.
using Dataset = std::unique_ptr<void, DatasetCloser>;

// GDAL's last error message, on one line, after ": " (or nothing).
std::string gdalDetail();
