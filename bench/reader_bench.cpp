// reader-bench: the terrain reader against a strtod loop and a
// std::from_chars loop over the same bytes in memory, side by side in one
// run, and the reader's peak memory (the growth of the process's peak
// resident size over the read, taken before the loops load the text). On
// the host and, cross-built, under Wine.
//
//   reader-bench [--size N] [--runs N]   a generated N x N terrain (4097)
//   reader-bench [--runs N] --json FILE...
//
// With --json each FILE is read and one JSON object per file is printed:
//   {"file": ..., "bytes": N, "numbers": N, "reader_s": X, "strtod_s": X,
//    "from_chars_s": X, "peak_bytes": N}
// where peak_bytes is the process's peak resident size after reading the
// file, before the loops load its text (one process per file gives a clean
// figure), and "heights" counts the heights that the reader read. Where the
// text does not fit in memory beside the process, the loops are not run and
// their times are -1.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "terrain_file.h"

#ifdef _WIN32
// kernel32's process memory figures, declared here as the program declares
// what it uses of the platform (<windows.h> does not mix with its headers).
struct ProcessMemoryCounters {
  unsigned long size;
  unsigned long pageFaultCount;
  std::size_t peakWorkingSetSize;
  std::size_t rest[7];
};
extern "C" __declspec(dllimport) void* __stdcall GetCurrentProcess();
extern "C" __declspec(dllimport) int __stdcall K32GetProcessMemoryInfo(void* process,
                                                                        ProcessMemoryCounters* counters,
                                                                        unsigned long size);
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The process's high-water mark of resident memory, in bytes.
long long peakResidentBytes() {
#ifdef _WIN32
  ProcessMemoryCounters counters{};
  counters.size = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.peakWorkingSetSize);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<long long>(usage.ru_maxrss) * 1024;
#endif
}

struct Parsed {
  std::size_t count = 0;
  double sum = 0;  // keeps the conversions from being optimised away
};

// Every number in the text, skipping the separators between them.
bool isSeparator(char c) {
  return c == '{' || c == '}' || c == ',' || c == ' ' || c == '\n' || c == '\r';
}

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

// Reads the file as the viewer does; the count of its heights (element 6).
Parsed readerRun(const std::string& path) {
  Parsed parsed;
  std::FILE* file = std::fopen(path.c_str(), "rb");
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

// The file's bytes in memory; empty where they don't fit (a 32-bit process
// that has just held a large terrain).
std::string fileText(const std::string& path) {
  std::string text;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    try {
      text.resize(error ? 0 : static_cast<std::size_t>(size));
      text.resize(std::fread(text.data(), 1, text.size(), in));
    } catch (const std::bad_alloc&) {
      text.clear();
    }
    std::fclose(in);
  }
  return text;
}

// The reader first, while the process holds nothing else; then the loops.
struct Figures {
  Parsed reader, strtodParsed, fromChars;
  double readerSeconds = 0, strtodSeconds = 0, fromCharsSeconds = 0;
  long long peakBytes = 0;      // the growth over the read
  long long peakAfterRead = 0;  // the process's peak after it
  std::size_t bytes = 0;
};

Figures measure(const std::string& path, int runs) {
  Figures f;
  const long long before = peakResidentBytes();
  f.readerSeconds = bestSeconds(runs, [&] { return readerRun(path); }, f.reader);
  f.peakAfterRead = peakResidentBytes();
  f.peakBytes = f.peakAfterRead - before;
  std::error_code error;
  f.bytes = static_cast<std::size_t>(std::filesystem::file_size(path, error));
  const std::string text = fileText(path);
  if (text.empty()) {
    f.strtodSeconds = f.fromCharsSeconds = -1;  // not measured
    return f;
  }
  f.strtodSeconds = bestSeconds(runs, [&] { return strtodLoop(text); }, f.strtodParsed);
  f.fromCharsSeconds = bestSeconds(runs, [&] { return fromCharsLoop(text); }, f.fromChars);
  return f;
}

// A string as a JSON string (file names: quotes and backslashes escaped).
std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

int jsonReport(const std::vector<std::string>& files, int runs) {
  for (const std::string& path : files) {
    const Figures f = measure(path, runs);
    std::printf(
        "{\"file\": %s, \"bytes\": %zu, \"numbers\": %zu, \"reader_s\": %.6f, \"strtod_s\": %.6f, "
        "\"from_chars_s\": %.6f, \"peak_bytes\": %lld, \"heights\": %zu}\n",
        jsonString(path).c_str(), f.bytes, f.strtodParsed.count, f.readerSeconds, f.strtodSeconds,
        f.fromCharsSeconds, f.peakAfterRead, f.reader.count);
    std::fflush(stdout);
  }
  return 0;
}

int generatedReport(int size, int runs) {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string path =
      (fs::temp_directory_path(error) / ("haldrun-reader-bench-" + std::to_string(size) + "-" +
                                         std::to_string(Clock::now().time_since_epoch().count()) +
                                         ".txt"))
          .string();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  const bool written = out != nullptr && sample_landscape::writeTerrain(out, size);
  if (out != nullptr) std::fclose(out);
  if (!written) {
    std::fprintf(stderr, "reader-bench: could not write %s\n", path.c_str());
    std::remove(path.c_str());
    return 1;
  }
  const Figures f = measure(path, runs);
  std::remove(path.c_str());

  const double megabytes = static_cast<double>(f.bytes) / 1e6;
  const auto heights = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  std::printf("terrain %d x %d: %zu heights, %.1f MB; best of %d runs\n", size, size, heights,
              megabytes, runs);
  std::printf("  readValue (from the file)      %8.1f MB/s  %zu heights\n",
              megabytes / f.readerSeconds, f.reader.count);
  std::printf("  strtod loop (in memory)        %8.1f MB/s  %zu numbers\n",
              megabytes / f.strtodSeconds, f.strtodParsed.count);
  std::printf("  std::from_chars loop (memory)  %8.1f MB/s  %zu numbers\n",
              megabytes / f.fromCharsSeconds, f.fromChars.count);
  std::printf("  readValue / strtod             %8.2fx  (target >= 3)\n",
              f.strtodSeconds / f.readerSeconds);
  std::printf("  readValue / from_chars         %8.2fx  (target >= 1.2)\n",
              f.fromCharsSeconds / f.readerSeconds);
  std::printf("  readValue peak memory          %8.2f bytes per height  (target <= 10; %lld bytes)\n",
              static_cast<double>(f.peakBytes) / static_cast<double>(heights), f.peakBytes);
  const bool complete = f.reader.count == heights;
  if (!complete) std::printf("  the reader did not read every height\n");
  return complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 4097;
  int runs = 0;
  std::vector<std::string> files;
  bool json = false;
  for (int n = 1; n < argc; ++n) {
    const std::string_view option = argv[n];
    const int value = n + 1 < argc ? std::atoi(argv[n + 1]) : 0;
    if (json) {
      files.emplace_back(argv[n]);
    } else if (option == "--json") {
      json = true;
    } else if (option == "--size" && value > 1) {
      size = value;
      ++n;
    } else if (option == "--runs" && value > 0) {
      runs = value;
      ++n;
    } else {
      std::fputs("usage: reader-bench [--size N] [--runs N]\n"
                 "       reader-bench [--runs N] --json FILE...\n",
                 stderr);
      return 2;
    }
  }
  if (json) {
    return jsonReport(files, runs > 0 ? runs : 1);
  }
  return generatedReport(size, runs > 0 ? runs : 5);
}
