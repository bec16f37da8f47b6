// The progress bar as a run reports to it: begun only after a moment and
// before the end, then completed once to "100 - done." however the run ends.
#include "progress_bar.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Reports {
  const char* name;
  bool longAgo;                  // the run began more than a moment ago
  std::vector<double> reported;  // the parts done that the run reports, in order
  const char* drawn;             // on standard error, after the run's end
};

// What the bar draws on standard error for a run, begun on a terminal.
std::string drawnFor(const Reports& run) {
  std::FILE* captured = std::tmpfile();
  std::fflush(stderr);
  const int saved = dup(fileno(stderr));
  dup2(fileno(captured), fileno(stderr));
  ProgressBar bar;
  bar.wanted = true;
  bar.start = std::chrono::steady_clock::now() - (run.longAgo ? std::chrono::seconds(10) : std::chrono::seconds(0));
  for (double done : run.reported) drawProgress(done, &bar);
  finishProgress(bar);
  std::fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  std::string text;
  std::rewind(captured);
  for (int c; (c = std::fgetc(captured)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(captured);
  return text;
}

constexpr const char* WHOLE_BAR = "0...10...20...30...40...50...60...70...80...90...100 - done.\n";

TEST(ProgressBar, IsDrawnOnceToItsEndWhenItHasBegun) {
  const Reports runs[] = {
      {"Quick", false, {0.3, 0.9, 1}, ""},
      // Its first report after a moment is its end: nothing left to show.
      {"DoneAtTheFirstReport", true, {1}, ""},
      {"ToTheEnd", true, {0.3, 1}, WHOLE_BAR},
      // The run ends at once, part of the way: the bar is completed.
      {"EndsAtOnce", true, {0.3}, WHOLE_BAR},
      {"EndsAtOnceAfterAStart", true, {0}, WHOLE_BAR},
  };
  for (const Reports& run : runs) EXPECT_EQ(drawnFor(run), run.drawn) << run.name;
}

}  // namespace
