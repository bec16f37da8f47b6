// The file's characters as the reader sees them: the Windows C runtime's
// text mode (CR LF is one line feed, a lone CR stays, a Ctrl-Z ends the
// file) in several block sizes; where the file is left after a value, read
// in blocks or, from a pipe, one character at a time; lines and columns of
// a failure; the byte found there and a byte-order mark; and the end of the
// file, where a read returns at once.
#include "terrain_input.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "read_cases.h"
#include "terrain_file.h"
#include "test_streams.h"
#include "text_file.h"

#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using reader_test::ReadCase;
using reader_test::TextFile;

const ReadCase TEXT_MODE[] = {
    // The Windows C runtime's text mode: CR LF is one line feed, a lone CR
    // stays, and a Ctrl-Z ends the file.
    {"12\r\n", READ_OK, "12", '\n'},
    {"12\r", READ_OK, "12", '\r'},
    {"12\rx", READ_OK, "12", '\r'},
    {"'\r\n'", READ_OK, "10", -1},
    {"'\r'", READ_OK, "13", -1},
    {"\"a\r\rb\"", READ_OK, "{97, 13, 13, 98}", -1},
    {"\"a\r\nb\"", READ_FAIL, "0", '\n'},
    {"\"\r\r\n\"", READ_FAIL, "0", '\n'},
    {"{1,\r\n2\r,\r3}", READ_OK, "{1, 2, 3}", -1},
    {"12\x1a" "3", READ_OK, "12", -1},
    {"\x1a{1}", READ_EOF, "0", -1},
    {"{1,\x1a" "2}", READ_EOF, "0", -1},
    {"{1\r\x1a}", READ_FAIL, "0", -1},
    {"\"ab\x1a\"", READ_FAIL, "0", -1},
    {"'\x1a'", READ_FAIL, "0", -1},
};

class InputTextMode : public ::testing::TestWithParam<std::size_t> {};

TEST_P(InputTextMode, EveryCaseReadsTheSameInAnyBlockSize) { reader_test::expectReads(TEXT_MODE, GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlockSizes, InputTextMode, ::testing::ValuesIn(reader_test::TABLE_BLOCK_SIZES));

// What is left of `text` after one value is read from it, through a pipe
// (POSIX only), which holds no position and is read one character at a time.
#if !defined(_WIN32)
std::string restAfterPipedRead(const std::string& text) {
  const test_support::PipedText piped(text);
  if (piped.get() == nullptr) return "(no pipe)";
  readValue(piped.get());
  std::string rest;
  for (int c = std::fgetc(piped.get()); c != EOF; c = std::fgetc(piped.get())) rest.push_back(static_cast<char>(c));
  return rest;
}
#endif

// The file is left just past the look-ahead, so the next read continues
// there; nothing after it has been taken: a file read in blocks is
// positioned there again, a pipe (read one character at a time) is given
// back the one character read beyond it.
TEST(InputPosition, AFileAndAPipeContinueJustPastTheLookAhead) {
  struct Position {
    const char* text;
    const char* rest;
    bool piped;  // read through a pipe too
  };
  const Position positions[] = {
      {"12abc", "bc", true},
      {"12 rest", "rest", true},
      {"{1, 2}\n tail", " tail", true},
      {"\"s\"xyz", "yz", true},
      {"\"ab\"", "", true},
      {"{1 2} after", "} after", true},
      {"'a'", "", true},
      {"12\r\nrest", "rest", true},
      {"12\rrest", "rest", true},
      {"12\r\rrest", "\rrest", true},
      {"{1,\r\n2}\r\n\r\n", "\r\n", true},
      // A pipe does not give back the Ctrl-Z that ended its read.
      {"12\x1a rest", "\x1a rest", false},
      {"{1, \x1a}", "\x1a}", false},
  };
  for (const Position& p : positions) {
    for (std::size_t blockSize : {std::size_t{1}, std::size_t{4}, READ_BLOCK_SIZE}) {
      SCOPED_TRACE(std::string(p.text) + " in blocks of " + std::to_string(blockSize));
      TextFile file(p.text);
      readValue(file.get(), blockSize);
      EXPECT_EQ(file.rest(), p.rest);
    }
#if !defined(_WIN32)
    if (p.piped) {
      EXPECT_EQ(restAfterPipedRead(p.text), p.rest) << p.text << " through a pipe";
    }
#endif
  }
}

TEST(InputPosition, AValueOverManyBlocksLeavesTheFileAfterIt) {
  std::string text = "{";
  for (int n = 0; n < 40000; ++n) text += "1.5,\n";
  TextFile file(text + "2}\n tail\n");
  const ReadResult read = readValue(file.get());
  EXPECT_EQ(read.value.size(), 40001u);
  EXPECT_EQ(read.lookAhead, '\n');
  EXPECT_EQ(file.rest(), " tail\n");
}

TEST(InputPosition, ValuesReadOneAfterAnother) {
  TextFile file("1 {2,\n3}\n\n'x'");
  std::vector<std::string> values;
  for (int status = READ_OK; status == READ_OK;) {
    const ReadResult read = readValue(file.get());
    status = read.status;
    values.push_back(std::to_string(status) + ":" + reader_test::describe(read.value.view()));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"0:1", "0:{2, 3}", "0:120", "-1:0"}));
}

// Lines and columns in text mode: a CR LF ends one line, and its CR is no
// character of it; a lone CR is a character, and a blank.
TEST(InputPlace, LinesAndColumnsFollowTheTextMode) {
  const reader_test::FailureCase failures[] = {
      {"{1,\r\n2\r\n x}", 3, 2, "\",\" or \"}\""},  // CR LF line ends: CR is a blank
      {"{'\n', @}", 2, 4, "a value"},  // a line feed between single quotes ends a line too
      // Text mode: the CR of a CR LF is no character, a lone CR is one.
      {"'a\r\n'", 1, 3, "a closing single quote"},
      {"\"ab\r\n\"", 1, 4, "a closing quote"},
      {"{1,\r\r\n x}", 2, 2, "a value"},
      {"\r\r\n\r@", 2, 2, "a value"},
      {"{1,\n\x1a", 2, 1, "a value"},

  };
  reader_test::expectFailures(failures);
}

// A failure at a byte that can't be seen tells which byte it is, and
// whether it begins a UTF-8 byte-order mark, also where the mark crosses
// blocks.
TEST(InputPlace, TellsTheByteFoundAndAByteOrderMark) {
  struct Found {
    const char* text;
    std::size_t length;
    int lookAhead;
    bool byteOrderMark;
  };
  const Found found[] = {
      {"\xEF\xBB\xBF{1}", 6, 0xEF, true}, {"{1, \xEF\xBB\xBF}", 8, 0xEF, true},
      {"\xEF\xBB", 2, 0xEF, false},        {"\xEF\xBB\xBE", 3, 0xEF, false},
      {"{\x00}", 3, 0, false},             {"{1, 2\xC3\xA9}", 8, 0xC3, false},
  };
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, READ_BLOCK_SIZE}) {
    for (const Found& f : found) {
      SCOPED_TRACE(std::to_string(f.lookAhead) + " in blocks of " + std::to_string(blockSize));
      const std::string text(f.text, f.length);
      TextFile file(text);
      const ReadResult read = readValue(file.get(), blockSize);
      EXPECT_EQ(read.status, READ_FAIL);
      EXPECT_EQ(read.lookAhead, f.lookAhead);
      EXPECT_EQ(read.failure.byteOrderMark, f.byteOrderMark);
      EXPECT_EQ(file.rest(), text.substr(text.find(static_cast<char>(f.lookAhead)) + 1));
    }
  }
}

// Reads `values` values from the file, then one more at its end: 0 when
// that read gives READ_EOF with the look-ahead -1, 1 when it gives anything
// else. Where there are processes (POSIX), the reads run in a child that an
// alarm stops after two seconds: 2 when they did not return by then.
int readToTheEnd(const TextFile& file, int values, std::size_t blockSize) {
  const auto reads = [&] {
    for (int n = 0; n < values; ++n) {
      if (readValue(file.get(), blockSize).status != READ_OK) return 1;
    }
    const ReadResult end = readValue(file.get(), blockSize);
    return end.status == READ_EOF && end.lookAhead == -1 ? 0 : 1;
  };
#if defined(_WIN32)
  return reads();
#else
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(2);
    _exit(reads());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? 2 : WIFEXITED(status) ? WEXITSTATUS(status) : 1;
#endif
}

// The end of the file ends a read at once: READ_EOF, the look-ahead -1,
// after nothing, blanks, a value, or where a Ctrl-Z ends the file.
void expectReadsEndAtOnce() {
  struct End {
    const char* text;
    int values;  // read before the end
  };
  const End ends[] = {{"", 0}, {" \r\n\t\r", 0}, {"12", 1}, {"{1, 2}\r\n", 1}, {"1 2\x1a" "3", 2}};
  for (const End& e : ends) {
    for (std::size_t blockSize : {std::size_t{1}, std::size_t{3}, READ_BLOCK_SIZE}) {
      SCOPED_TRACE(std::string(e.text) + " in blocks of " + std::to_string(blockSize));
      TextFile file(e.text);
      const int outcome = readToTheEnd(file, e.values, blockSize);
      if (outcome == 2) {
        ADD_FAILURE() << "the read at the end of the file did not return within 2 seconds: it loops";
        return;  // the others would wait their 2 seconds for the same fault
      }
      EXPECT_NE(outcome, 1) << "the read at the end of the file is not READ_EOF with the look-ahead -1";
    }
  }
}

TEST(InputEnd, AReadAtTheEndOfTheFileReturnsAtOnce) { expectReadsEndAtOnce(); }

// Nearly every test reads to the end of a file: where such a read loops,
// the program stops before any test, in seconds, naming the fault, instead
// of at the first test's bound.
class EndsBeforeAnyTest : public ::testing::Environment {
 public:
  void SetUp() override {
    expectReadsEndAtOnce();
    if (::testing::Test::HasFailure()) GTEST_FAIL() << "no test runs while a read at the end of the file fails";
  }
};

[[maybe_unused]] ::testing::Environment* const endsBeforeAnyTest =
    ::testing::AddGlobalTestEnvironment(new EndsBeforeAnyTest);

}  // namespace
