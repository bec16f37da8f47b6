// The front end's progress bar, GDAL's terminal bar "0...10...20..." drawn on
// standard error, shown only where it helps: when standard error is a
// terminal and the work has already taken more than a moment, so that a
// quick conversion prints nothing.
#pragma once

#include <chrono>

#include "tool_work.h"

struct ProgressBar {
  bool wanted = false;  // standard error is a terminal, and --quiet was not given
  bool shown = false;   // the bar has begun
  int ticks = -1;       // the last tick drawn, 0 ("0") to 40 ("100")
  std::chrono::steady_clock::time_point start;
};

// A bar for work that begins now.
ProgressBar startProgress(bool quiet);

// Told by the work that `complete` of it is done (0 to 1); `bar` is the
// ProgressBar.
void drawProgress(double complete, void* bar);

// The work's Progress that draws `bar`.
Progress progressOf(ProgressBar& bar);

// Completes a bar that has begun.
void finishProgress(ProgressBar& bar);
