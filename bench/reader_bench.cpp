// reader-bench: the terrain reader on a generated 4097 × 4097 terrain (about
// 100 MB), side by side in one run with a strtod loop and a std::from_chars
// loop over the same bytes in memory, and the reader's peak memory per height
// (measured in a child process, from its high-water mark of resident memory).
//
//   reader-bench [--size N] [--runs N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sample_landscape.h"
#include "terrain_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's high-water mark of resident memory, in bytes.
long long peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

struct Parsed {
  std::size_t count = 0;
  double sum = 0;  // keeps the conversions from being optimised away
};

// Every number in the text, skipping the separators between them.
bool isSeparator(char c) { return c == '{' || c == '}' || c == ',' || c == ' ' || c == '\n'; }

Parsed strtodLoop(const std::string& text) {
  Parsed parsed;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    if (isSeparator(*p)) {
      ++p;
      continue;
    }
    char* next = nullptr;
    parsed.sum += std::strtod(p, &next);
    ++parsed.count;
    p = next > p ? next : p + 1;
  }
  return parsed;
}

Parsed fromCharsLoop(const std::string& text) {
  Parsed parsed;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if (isSeparator(*p)) {
      ++p;
      continue;
    }
    double value = 0;
    const std::from_chars_result result = std::from_chars(p, end, value);
    parsed.sum += value;
    ++parsed.count;
    p = result.ptr > p ? result.ptr : p + 1;
  }
  return parsed;
}

Parsed readerRun(const char* path) {
  Parsed parsed;
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return parsed;
  const ReadResult read = readValue(file);
  std::fclose(file);
  if (read.status != READ_OK || read.value.size() < 6) return parsed;
  const ValueView heights = read.value.element(6);
  parsed.count = heights.size();
  for (std::size_t k = 0; k < heights.size(); k += 4096) parsed.sum += heights.numbers()[k];
  return parsed;
}

// The best time of `runs` runs of `body`, in seconds.
template <typename Body>
double bestSeconds(int runs, Body body, Parsed& parsed) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    parsed = body();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// Reads the file once in a child process and reports its growth of resident
// memory over what it held before: the reader's own peak.
bool measurePeak(const char* path, long long& bytes, std::size_t& heights) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(channel[0]);
    const long long before = peakResidentBytes();
    const Parsed parsed = readerRun(path);
    const long long report[2] = {peakResidentBytes() - before, static_cast<long long>(parsed.count)};
    const ssize_t written = write(channel[1], report, sizeof report);
    _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
  }
  close(channel[1]);
  long long report[2] = {0, 0};
  const ssize_t got = read(channel[0], report, sizeof report);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  bytes = report[0];
  heights = static_cast<std::size_t>(report[1]);
  return got == static_cast<ssize_t>(sizeof report) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 4097;
  int runs = 5;
  for (int n = 1; n + 1 < argc; n += 2) {
    const std::string_view option = argv[n];
    const int value = std::atoi(argv[n + 1]);
    if (option == "--size" && value > 1) {
      size = value;
    } else if (option == "--runs" && value > 0) {
      runs = value;
    } else {
      std::fputs("usage: reader-bench [--size N] [--runs N]\n", stderr);
      return 2;
    }
  }

  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") +
                     "/haldrun-reader-bench-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) {
    std::perror("mkstemp");
    return 1;
  }
  std::FILE* out = fdopen(descriptor, "w");
  const bool written = out != nullptr && sample_landscape::writeTerrain(out, size);
  if (out != nullptr) std::fclose(out);
  if (!written) {
    std::fprintf(stderr, "reader-bench: could not write %s\n", path.c_str());
    std::remove(path.c_str());
    return 1;
  }

  // Memory first, while this process is still small.
  long long peakBytes = 0;
  std::size_t peakHeights = 0;
  const bool peakMeasured = measurePeak(path.c_str(), peakBytes, peakHeights);

  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, got);
    std::fclose(in);
  }
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  const auto heights = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);

  Parsed reader, strtodParsed, fromChars;
  const double readerSeconds = bestSeconds(runs, [&] { return readerRun(path.c_str()); }, reader);
  const double strtodSeconds = bestSeconds(runs, [&] { return strtodLoop(text); }, strtodParsed);
  const double fromCharsSeconds = bestSeconds(runs, [&] { return fromCharsLoop(text); }, fromChars);
  std::remove(path.c_str());

  std::printf("terrain %d x %d: %zu heights, %.1f MB; best of %d runs\n", size, size, heights,
              megabytes, runs);
  std::printf("  readValue (from the file)      %8.1f MB/s  %zu heights\n", megabytes / readerSeconds,
              reader.count);
  std::printf("  strtod loop (in memory)        %8.1f MB/s  %zu numbers\n", megabytes / strtodSeconds,
              strtodParsed.count);
  std::printf("  std::from_chars loop (memory)  %8.1f MB/s  %zu numbers\n",
              megabytes / fromCharsSeconds, fromChars.count);
  std::printf("  readValue / strtod             %8.2fx  (target >= 3)\n", strtodSeconds / readerSeconds);
  std::printf("  readValue / from_chars         %8.2fx  (target >= 1.2)\n",
              fromCharsSeconds / readerSeconds);
  if (peakMeasured) {
    std::printf("  readValue peak memory          %8.2f bytes per height  (target <= 10; %lld bytes)\n",
                static_cast<double>(peakBytes) / static_cast<double>(peakHeights), peakBytes);
  } else {
    std::printf("  readValue peak memory          not measured\n");
  }
  const bool complete = reader.count == heights && peakHeights == heights;
  if (!complete) std::printf("  the reader did not read every height\n");
  return complete ? 0 : 1;
}
