// GDAL made ready, its last message fit for a one-line report, and the
// progress handed through it.
#include "gdal_dataset.h"

#include <cpl_conv.h>
#include <cpl_error.h>

namespace {

// GDAL's progress callback over the work's Progress; never cancels (the
// tool is ended with Ctrl-C).
int CPL_STDCALL tellProgress(double complete, const char* /*message*/, void* data) {
  const auto* progress = static_cast<const Progress*>(data);
  if (progress->told != nullptr) progress->told(complete, progress->data);
  return TRUE;
}

}  // namespace

void prepareGdal() {
  GDALAllRegister();
  CPLSetErrorHandler(CPLQuietErrorHandler);
  if (CPLGetConfigOption("GDAL_CACHEMAX", nullptr) == nullptr) CPLSetConfigOption("GDAL_CACHEMAX", "64");
}

std::string gdalDetail() {
  std::string message = CPLGetLastErrorMsg();
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return message.empty() ? "" : ": " + message;
}

ProgressStage::ProgressStage(const Progress& progress, double from, double to)
    : scaled_(GDALCreateScaledProgress(from, to, tellProgress, const_cast<Progress*>(&progress))) {}

ProgressStage::~ProgressStage() { GDALDestroyScaledProgress(scaled_); }
