// The reader at its limits. Everywhere: the room that the lists being read
// reserve stays within 24 bytes per byte of the file, with a growth counted
// as old and new array together, as a C runtime that copies a growing block
// needs them; and a stream's length is only a hint (with glibc's streams of
// a test's own). On POSIX hosts, each in a child process of its own: peak
// memory stays within 24 bytes per byte of the file plus 16 MiB for every
// shape of input, from a file or through a pipe, and running out of memory
// ends in the orderly fatal report. Process memory figures mean nothing
// under the sanitizers, which skip them.
#include "terrain_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "open_list.h"
#include "read_cases.h"
#include "test_streams.h"
#include "text_file.h"

namespace {

// `open`, then `times` × `piece`, then `close`.
std::string repeated(const char* open, const char* piece, std::size_t times, const char* close) {
  std::string text = open;
  for (std::size_t n = 0; n < times; ++n) text.append(piece);
  return text.append(close);
}

// Levels of 4097 numbers, each with the next level as its last element, so
// that every level grows past the small lists' doubling; closed at the end,
// or never.
std::string nestedNumberLists(std::size_t bytes, bool closed) {
  const std::string level = repeated("{", "1,", 4097, "");
  const std::size_t levels = bytes / level.size();
  std::string text;
  for (std::size_t n = 0; n < levels; ++n) text += level;
  return closed ? text + "1" + std::string(levels, '}') : text;
}

// A list of 4097 numbers, past the small lists' doubling, then a string of
// `codes` characters, closed or not.
std::string stringAfterNumbers(std::size_t codes, bool closed) {
  return repeated("{", "1,", 4097, "\"") + std::string(codes, 'a') + (closed ? "\"}" : "");
}

// Every open list holds room for what the rest of the file can hold only
// once between them, and a list of values grows no further than the rest
// of the file can fill: a list of numbers, one past a power of two.
TEST(ReaderLimits, ReservedRoomIsBoundedByTheFilesSize) {
  constexpr std::size_t MIB = 1024 * 1024;
  struct Shape {
    std::string text;
    int status;
  };
  const Shape shapes[] = {
      {nestedNumberLists(4 * MIB, true), READ_OK},
      {nestedNumberLists(4 * MIB, false), READ_EOF},
      {nestedNumberLists(8 * MIB, false), READ_EOF},
      {repeated("{{}", ",1", (std::size_t{1} << 21) + 8, "}"), READ_OK},
      {stringAfterNumbers((std::size_t{1} << 20) + 1, true), READ_OK},
      {stringAfterNumbers((std::size_t{1} << 20) + 1, false), READ_FAIL},
      {repeated("{", "1,", 4097, "{{\"") + std::string((std::size_t{1} << 20) + 1, 'a'), READ_FAIL},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.text.substr(0, 8) + "... of " + std::to_string(shape.text.size()) + " bytes");
    reader_test::TextFile file(shape.text);
    listStorage = StorageMeter{};
    EXPECT_EQ(readValue(file.get()).status, shape.status);
    EXPECT_LE(listStorage.peak, 24 * static_cast<std::int64_t>(shape.text.size()));
    EXPECT_GE(listStorage.peak, 8 * static_cast<std::int64_t>(shape.text.size()) / 3);  // the meter runs
  }
}

// A stream's length, measured at the start, is only a hint. One that gives
// more than it said (a file that grows while it is read, /proc's files of
// length 0) is read on past it as a pipe is; one that gives less ends where
// its bytes do. Either way the value is the one its bytes hold, and the
// lists' room stays within 24 bytes per byte of the larger of the two.
TEST(ReaderLimits, AStreamsLengthIsOnlyAHint) {
#if HALDRUN_MEMORY_STREAMS
  const std::string texts[] = {
      repeated("{0, ", "28.42, ", 20000, "1.5}"),  // heights, whose room follows the length
      nestedNumberLists(64 * 1024, true),
      repeated("{{}", ",1", 20000, "}"),
      repeated("{", "{1},", 10000, "{}}"),
      stringAfterNumbers(10000, true),
  };
  for (const std::string& text : texts) {
    reader_test::TextFile file(text);
    const ReadResult truth = readValue(file.get());
    ASSERT_EQ(truth.status, READ_OK);
    const std::string value = reader_test::describe(truth.value.view());
    const auto size = static_cast<std::int64_t>(text.size());
    for (const std::int64_t stated : {std::int64_t{0}, size / 3, size - 1, size + 1, 4 * size}) {
      SCOPED_TRACE(text.substr(0, 8) + "... of " + std::to_string(size) + " bytes, said to be " +
                   std::to_string(stated));
      test_support::StreamShape shape;
      shape.statedLength = stated;
      const test_support::MemoryStream stream(text, shape);
      ASSERT_NE(stream.get(), nullptr);
      listStorage = StorageMeter{};
      const ReadResult read = readValue(stream.get());
      EXPECT_EQ(read.status, READ_OK);
      EXPECT_EQ(read.lookAhead, truth.lookAhead);
      EXPECT_TRUE(reader_test::describe(read.value.view()) == value) << "another value";
      EXPECT_LE(listStorage.peak, 24 * std::max(size, stated));
    }
  }
#else
  GTEST_SKIP() << "no stream of the program's own that lies about its length on this system";
#endif
}

}  // namespace

#if !defined(_WIN32)

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>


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

// A figure of this process's memory from /proc/self/status ("VmRSS",
// "VmHWM", "VmSize"), in bytes.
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

// In a child: reads the file with `room` bytes of address space beyond what
// the process holds. 0 when the read completed, 3 when it found the
// file's end early, 4 when it failed, each with its peak resident growth
// within `room` too; 1 when it ran out; 2 otherwise.
int readWithin(std::FILE* file, long long room) {
  return inChild([&] {
    malloc_trim(0);  // what this process freed before no longer counts as its own
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);  // the resident high-water mark starts again from here
      std::fclose(clear);
    }
    const long long resident = memoryFigure("VmRSS");
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(memoryFigure("VmSize") + room);
    setrlimit(RLIMIT_AS, &limit);
    const ReadResult read = readValue(file);
    if (read.problem == ReadProblem::NO_MEMORY) {
      return 1;
    }
    const int status = read.status;
    const long long residentPeak = memoryFigure("VmHWM") - resident;
    std::fprintf(stderr, "peak %lld bytes resident, within %lld\n", residentPeak, room);
    if (residentPeak > room) {
      return 2;
    }
    return status == READ_OK ? 0 : status == READ_EOF ? 3 : 4;
  });
}

// The shapes that cost the most memory per byte of the file: deep nesting,
// open or closed, many small lists, a number list that turns into a list of
// values, large number lists nested, open or closed, and strings, alone or
// after a list's room; and through a pipe, which tells no length, the lists
// of values one past a growth. Each is read within 24 bytes per byte of the
// file and 16 MiB, in address space and in resident memory, with this
// program's realloc, which moves every growing block as the Windows heap
// does (copying_realloc.cpp).
TEST(ReaderLimits, PeakMemoryIsBoundedByTheFilesSize) {
  if (!HALDRUN_MEMORY_MEASURED) GTEST_SKIP() << "no memory figures under the sanitizers";
  constexpr std::size_t MIB = 1024 * 1024;
  const std::string longString(16 * MIB + 1, 'a');
  struct Shape {
    std::string text;
    bool piped;
    int outcome;  // as readWithin says
  };
  const Shape shapes[] = {
      {repeated("", "{", 8 * MIB, std::string(8 * MIB, '}').c_str()), false, 0},
      {std::string(16 * MIB, '{'), false, 3},
      {repeated("", "{1,", 16 * MIB / 3, ""), false, 3},
      {repeated("{", "{1},", 4 * MIB, "{}}"), false, 0},
      {repeated("{", "1,{1},", 2 * MIB, "{}}"), false, 0},
      {repeated("{", "1,", 8 * MIB, "{}}"), false, 0},
      {nestedNumberLists(8 * MIB, true), false, 0},
      {nestedNumberLists(8 * MIB, false), false, 3},
      {stringAfterNumbers(16 * MIB + 1, true), false, 0},
      {stringAfterNumbers(16 * MIB + 1, false), false, 4},
      {repeated("{", "{},", 2 * MIB, "\"") + longString + "\"}", false, 0},
      {"\"" + longString + "\"", false, 0},
      {"\"" + longString, false, 4},
      {repeated("{{}", ",1", 4 * MIB, "}"), true, 0},
      {repeated("{", "{1},", 4 * MIB, "{1}}"), true, 0},
      {repeated("{", "\"a\",", 4 * MIB, "\"a\"}"), true, 0},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.text.substr(0, 8) + "... of " + std::to_string(shape.text.size()) + " bytes" +
                 (shape.piped ? " through a pipe" : ""));
    const long long room = 24 * static_cast<long long>(shape.text.size()) + 16 * MIB;
    if (shape.piped) {
      const test_support::PipedText piped(shape.text);
      EXPECT_EQ(readWithin(piped.get(), room), shape.outcome);
    } else {
      const TextFile file(shape.text);
      EXPECT_EQ(readWithin(file.get(), room), shape.outcome);
    }
  }
}

// A long list of heights takes about its own size in address space, not the
// double that growth by doubling may reach: the rest of the file tells how
// many heights are still to come.
TEST(ReaderLimits, HeightsTakeAboutTheirOwnSize) {
  if (!HALDRUN_MEMORY_MEASURED) GTEST_SKIP() << "no memory figures under the sanitizers";
  constexpr std::size_t HEIGHTS = (std::size_t{1} << 22) + 1;
  TextFile file(repeated("{0, ", "28.42, ", HEIGHTS - 2, "1.5}"));
  EXPECT_EQ(readWithin(file.get(), 10 * static_cast<long long>(HEIGHTS)), 0);
}

// With too little address space, every way of running out of memory ends in
// the result's NO_MEMORY, with what was built freed, never in an exception
// or an abort.
TEST(ReaderLimits, RunningOutOfMemoryIsReturned) {
  if (!HALDRUN_MEMORY_MEASURED) GTEST_SKIP() << "the sanitizers need the address space";
  constexpr std::size_t MIB = 1024 * 1024;
  const std::string shapes[] = {
      repeated("", "{1,", 16 * MIB / 3, ""),
      repeated("{", "1,", 12 * MIB, "1}"),
      repeated("{", "{1},", 4 * MIB, "{}}"),
      repeated("\"", "a", 16 * MIB, "\""),
  };
  for (const std::string& text : shapes) {
    SCOPED_TRACE(text.substr(0, 8));
    TextFile file(text);
    const int status = inChild([&] {
      malloc_trim(0);
      rlimit limit{};
      getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = static_cast<rlim_t>(memoryFigure("VmSize")) + 16 * MIB;
      setrlimit(RLIMIT_AS, &limit);
      const ReadResult read = readValue(file.get());
      if (read.problem != ReadProblem::NO_MEMORY || !read.value.isNumber()) return 1;
      // What was built is given back: the same read again runs out the same way.
      std::rewind(file.get());
      return readValue(file.get()).problem == ReadProblem::NO_MEMORY ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
}

}  // namespace

#endif
