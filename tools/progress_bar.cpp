// The progress bar: GDAL's terminal progress, begun once the work has taken
// longer than a moment.
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr std::chrono::milliseconds MOMENT{400};

}  // namespace

ProgressBar startProgress(bool quiet) {
  ProgressBar bar;
  bar.wanted = !quiet && isatty(fileno(stderr)) != 0;
  bar.start = std::chrono::steady_clock::now();
  return bar;
}

int CPL_STDCALL reportProgress(double complete, const char* message, void* data) {
  auto& bar = *static_cast<ProgressBar*>(data);
  if (!bar.wanted) return TRUE;
  if (!bar.shown) {
    if (std::chrono::steady_clock::now() - bar.start < MOMENT || complete >= 1) return TRUE;
    bar.shown = true;
  }
  GDALTermProgress(complete, message, nullptr);
  return TRUE;  // the tool is ended with Ctrl-C, not from the bar
}

void finishProgress(ProgressBar& bar) {
  if (bar.shown) GDALTermProgress(1, nullptr, nullptr);
  bar.shown = false;
}

ProgressStage::ProgressStage(ProgressBar& bar, double from, double to)
    : scaled_(GDALCreateScaledProgress(from, to, reportProgress, &bar)) {}

ProgressStage::~ProgressStage() { GDALDestroyScaledProgress(scaled_); }
