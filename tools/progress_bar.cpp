// The progress bar: GDAL's terminal bar, "0...10...20...", begun once the
// work has taken longer than a moment. GDALTermProgress draws it on standard
// output, which is the tool's report; this draws the same bar on standard
// error, from the work's progress.
#include "progress_bar.h"

#include <cmath>
#include <cstdio>

#include "tool_system.h"

namespace {

constexpr std::chrono::milliseconds MOMENT{400};
constexpr int TICKS = 40;  // a dot every 2.5 %, a number every 10 %

// Draws the ticks after the last one drawn, up to `complete`.
void drawTo(ProgressBar& bar, double complete) {
  const int tick = static_cast<int>(std::floor(std::fmin(std::fmax(complete, 0), 1) * TICKS));
  for (; bar.ticks < tick || bar.ticks < 0; ++bar.ticks) {
    const int next = bar.ticks + 1;
    if (next % 4 == 0) {
      std::fprintf(stderr, "%d", next / 4 * 10);
    } else {
      std::fputc('.', stderr);
    }
  }
  if (tick == TICKS) std::fputs(" - done.\n", stderr);
  std::fflush(stderr);
}

}  // namespace

ProgressBar startProgress(bool quiet) {
  ProgressBar bar;
  bar.wanted = !quiet && toolSystem.console.errorIsTerminal();
  bar.start = std::chrono::steady_clock::now();
  return bar;
}

void drawProgress(double complete, void* data) {
  auto& bar = *static_cast<ProgressBar*>(data);
  if (!bar.wanted || bar.ticks >= TICKS) return;
  if (!bar.shown) {
    if (std::chrono::steady_clock::now() - bar.start < MOMENT || complete >= 1) return;
    bar.shown = true;
  }
  drawTo(bar, complete);
}

Progress progressOf(ProgressBar& bar) { return Progress{drawProgress, &bar}; }

void finishProgress(ProgressBar& bar) {
  if (bar.shown && bar.ticks < TICKS) drawTo(bar, 1);
  bar.shown = false;
}
