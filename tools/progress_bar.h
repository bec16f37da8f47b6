// GDAL's progress bar, drawn on standard error, shown only where it helps:
// when standard error is a terminal and the work has already taken more than
// a moment, so that a quick conversion prints nothing.
#pragma once

#include <cpl_progress.h>

#include <chrono>

struct ProgressBar {
  bool wanted = false;  // standard error is a terminal, and --quiet was not given
  bool shown = false;   // the bar has begun
  int ticks = -1;       // the last tick drawn, 0 ("0") to 40 ("100")
  std::chrono::steady_clock::time_point start;
};

// A bar for work that begins now.
ProgressBar startProgress(bool quiet);

// GDAL's progress callback for a ProgressBar; never cancels.
int CPL_STDCALL reportProgress(double complete, const char* message, void* bar);

// Completes a bar that has begun.
void finishProgress(ProgressBar& bar);

// One stage of the work as the part [from, to] of a bar: its callback and
// data are GDAL's scaled progress, handed to the GDAL call of the stage.
class ProgressStage {
 public:
  ProgressStage(ProgressBar& bar, double from, double to);
  ~ProgressStage();
  ProgressStage(const ProgressStage&) = delete;
  ProgressStage& operator=(const ProgressStage&) = delete;

  GDALProgressFunc callback() const { return GDALScaledProgress; }
  void* data() const { return scaled_; }

 private:
  void* scaled_;
};
