// The reader at its limits, each in a child process of its own (POSIX
// hosts): a file that can't be positioned (a pipe) is read one character at
// a time; peak memory stays within 24 bytes per byte of the file plus 16 MiB
// for every shape of input; and running out of memory ends in the orderly
// fatal report. Memory figures mean nothing under the sanitizers, which
// skip them.
#include "terrain_reader.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fake_platform.h"
#include "text_file.h"

#if defined(__SANITIZE_ADDRESS__)
#define HALDRUN_MEMORY_MEASURED 0
#else
#define HALDRUN_MEMORY_MEASURED 1
#endif

namespace {

using reader_test::TextFile;

// Runs `body` in a child process; its exit status (-1 if it did not exit).
int inChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A figure of this process's memory from /proc/self/status ("VmHWM" for
// the peak resident size, "VmPeak" and "VmSize" for address space), in bytes.
long long memoryFigure(const char* name) {
  long long kilobytes = 0;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
        kilobytes = std::atoll(line + length + 1);
      }
    }
    std::fclose(status);
  }
  return kilobytes * 1024;
}

// `open`, then `times` × `piece`, then `close`.
std::string repeated(const char* open, const char* piece, std::size_t times, const char* close) {
  std::string text = open;
  for (std::size_t n = 0; n < times; ++n) text.append(piece);
  return text.append(close);
}

// A pipe holds no position: the reader takes one character past the value
// and no more, so what follows is still there to be read.
TEST(ReaderLimits, APipeIsReadOneCharacterAtATime) {
  struct Piped {
    const char* text;
    const char* rest;
  };
  const Piped cases[] = {
      {"12 rest", "rest"},         {"{1, 2}\n tail", " tail"}, {"12\r\nrest", "rest"},
      {"12\rrest", "rest"},        {"12\r\rrest", "\rrest"},   {"\"ab\"", ""},
      {"{1 2} after", "} after"},
  };
  for (const Piped& p : cases) {
    SCOPED_TRACE(p.text);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = p.text;
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    std::FILE* file = fdopen(ends[0], "rb");
    readValue(file);
    std::string rest;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) rest.push_back(static_cast<char>(c));
    std::fclose(file);
    EXPECT_EQ(rest, p.rest);
  }
}

// The shapes that cost the most memory per byte of the file: deep nesting,
// many small lists, and a number list that turns into a list of values.
// Both the resident memory and the address space taken count.
TEST(ReaderLimits, PeakMemoryIsBoundedByTheFilesSize) {
  if (!HALDRUN_MEMORY_MEASURED) GTEST_SKIP() << "no memory figures under the sanitizers";
  constexpr std::size_t MIB = 1024 * 1024;
  const std::string shapes[] = {
      repeated("", "{", 8 * MIB, std::string(8 * MIB, '}').c_str()),
      repeated("{", "{1},", 4 * MIB, "{}}"),
      repeated("{", "1,", 8 * MIB, "{}}"),
  };
  for (const std::string& text : shapes) {
    SCOPED_TRACE(text.substr(0, 8));
    TextFile file(text);
    const long long bound = 24 * static_cast<long long>(text.size()) + 16 * static_cast<long long>(MIB);
    const int status = inChild([&] {
      const long long resident = memoryFigure("VmRSS");
      const long long space = memoryFigure("VmSize");
      const ReadResult read = readValue(file.get());
      const long long residentPeak = memoryFigure("VmHWM") - resident;
      const long long spacePeak = memoryFigure("VmPeak") - space;
      std::fprintf(stderr, "%zu bytes of file: peak %lld bytes resident, %lld of address space\n",
                   text.size(), residentPeak, spacePeak);
      return read.status == READ_OK && residentPeak <= bound && spacePeak <= bound ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
}

// With the address space limited, every way of running out of memory ends
// with the fatal report, never with an exception or an abort.
TEST(ReaderLimits, RunningOutOfMemoryIsTheFatalReport) {
  if (!HALDRUN_MEMORY_MEASURED) GTEST_SKIP() << "the sanitizers need the address space";
  constexpr std::size_t MIB = 1024 * 1024;
  const std::string shapes[] = {
      std::string(16 * MIB, '{'),
      repeated("{", "1,", 12 * MIB, "1}"),
      repeated("{", "{1},", 4 * MIB, "{}}"),
      repeated("\"", "a", 16 * MIB, "\""),
  };
  const std::filesystem::path folder = reader_test::uniquePath("haldrun-reader-memory");
  std::filesystem::create_directories(folder);
  for (const std::string& text : shapes) {
    SCOPED_TRACE(text.substr(0, 8));
    TextFile file(text);
    const int status = inChild([&] {
      std::filesystem::current_path(folder);  // where the report's ex.err goes
      fake::install();
      rlimit limit{};
      getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = static_cast<rlim_t>(memoryFigure("VmSize")) + 16 * MIB;
      setrlimit(RLIMIT_AS, &limit);
      const int exit = fake::runToExit([&] { readValue(file.get()); });
      const bool reported =
          fake::errorOutput().find("not enough memory to hold the terrain") != std::string::npos;
      return exit == 1 && reported ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

#endif
