// The value reader: rules V, L, S and C of the notation as one table of
// texts, read in several block sizes; the block size taken; what was
// expected at a failure; deep nesting; and a file that could not be opened
// or read. Rule N is in number_reader_test.cpp, the characters of the file
// (text mode, positions, lines and columns, the byte-order mark, its end) in
// terrain_input_test.cpp, the value read in text_value_test.cpp.
#include "terrain_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "read_cases.h"
#include "test_streams.h"
#include "text_file.h"

namespace {

using reader_test::ReadCase;
using reader_test::TextFile;

const ReadCase CASES[] = {
    // Rule V: blanks, the end of the file, characters that begin no value.
    {"", READ_EOF, "0", -1},
    {" \t\r\n \n", READ_EOF, "0", -1},
    {" \t\r\n42 ", READ_OK, "42", ' '},
    {"x", READ_FAIL, "0", 'x'},
    {"}", READ_FAIL, "0", '}'},
    {"/* 1 */", READ_FAIL, "0", '/'},
    // Rule L.
    {"{}", READ_OK, "{}", -1},
    {"{ \r\n\t}x", READ_OK, "{}", 'x'},
    {"{1,2 , 3}", READ_OK, "{1, 2, 3}", -1},
    {"{ 1 ,\n{2, {}} , \"ab\", 'c' }z", READ_OK, "{1, {2, {}}, {97, 98}, 99}", 'z'},
    {"{{1}, {2, 3}}", READ_OK, "{{1}, {2, 3}}", -1},
    {"{1, 2, {}}", READ_OK, "{1, 2, {}}", -1},
    {"{1,}", READ_FAIL, "0", '}'},
    {"{1 2}", READ_FAIL, "0", '2'},
    {"{,}", READ_FAIL, "0", ','},
    {"{1;2}", READ_FAIL, "0", ';'},
    {"{1,", READ_EOF, "0", -1},
    {"{1, {2,\n", READ_EOF, "0", -1},
    {"{", READ_EOF, "0", -1},
    {"{1", READ_FAIL, "0", -1},
    {"{1, x}", READ_FAIL, "0", 'x'},
    // Rule S and the escape table.
    {"\"ab\"", READ_OK, "{97, 98}", -1},
    {"\"\" ", READ_OK, "{}", ' '},
    {"\"\\n\\t\\'\\\"\\\\\\r\"", READ_OK, "{10, 9, 39, 34, 92, 13}", -1},
    {"\"a\rb\"", READ_OK, "{97, 13, 98}", -1},
    {"\"\xC3\xA9\"", READ_OK, "{195, 169}", -1},
    {"\"a\\q\"", READ_FAIL, "0", 'q'},
    {"\"ab\ncd\"", READ_FAIL, "0", '\n'},
    {"\"ab", READ_FAIL, "0", -1},
    {"\"ab\\", READ_FAIL, "0", -1},
    // Rule C.
    {"'a'", READ_OK, "97", -1},
    {"'\\n'", READ_OK, "10", -1},
    {"'\\''", READ_OK, "39", -1},
    {"'\"' ", READ_OK, "34", ' '},
    {"''", READ_FAIL, "0", '\''},
    {"'\\q'", READ_FAIL, "0", 'q'},
    {"'ab'", READ_FAIL, "0", 'b'},
    {"'a", READ_FAIL, "0", -1},
    {"'", READ_FAIL, "0", -1},
};

class ReaderTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReaderTable, EveryCaseReadsTheSameInAnyBlockSize) { reader_test::expectReads(CASES, GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlockSizes, ReaderTable, ::testing::ValuesIn(reader_test::TABLE_BLOCK_SIZES));

// The block size asked for, taken as 1 to the largest: a size of 0 would
// read nothing for ever.
TEST(ReaderBlocks, TheBlockSizeIsTakenFromOneToTheLargest) {
  struct Size {
    std::size_t asked;
    std::size_t taken;
  };
  const Size sizes[] = {
      {0, 1},
      {2, 2},
      {LARGEST_READ_BLOCK_SIZE - 1, LARGEST_READ_BLOCK_SIZE - 1},
      {LARGEST_READ_BLOCK_SIZE, LARGEST_READ_BLOCK_SIZE},
      {LARGEST_READ_BLOCK_SIZE + 1, LARGEST_READ_BLOCK_SIZE},
      {SIZE_MAX, LARGEST_READ_BLOCK_SIZE},
  };
  for (const Size& s : sizes) EXPECT_EQ(readBlockSize(s.asked), s.taken) << "block size " << s.asked;
}

// A block size beyond what can be allocated is taken as the largest.
TEST(ReaderBlocks, AnyBlockSizeReads) {
  for (std::size_t blockSize : {std::size_t{0}, SIZE_MAX, SIZE_MAX / 2 + 1}) {
    TextFile file("{1, 2}x");
    const ReadResult read = readValue(file.get(), blockSize);
    EXPECT_EQ(read.status, READ_OK);
    EXPECT_EQ(read.value.size(), 2u);
    EXPECT_EQ(file.rest(), "");
  }
}

TEST(ReaderFailure, TellsLineColumnAndWhatWasExpected) {
  const reader_test::FailureCase failures[] = {
      {"", 1, 1, "a value"},
      {"{1,\n", 2, 1, "a value"},
      {"{1,\n 2,\n  x}", 3, 3, "a value"},
      {"{1 2}", 1, 4, "\",\" or \"}\""},
      {"\n\n  -", 3, 4, "a digit"},
      {"#x", 1, 2, "a hexadecimal digit (0-9 or A-F)"},
      {"1e+x", 1, 4, "a digit of the exponent"},
      {"\"abc", 1, 5, "a closing quote"},
      {"\"ab\\z\"", 1, 5, "an escape letter (n, t, r, ', \" or \\)"},
      {"''", 1, 2, "a character"},
      {"'ab'", 1, 3, "a closing single quote"},
  };
  reader_test::expectFailures(failures);
}

// Nesting is limited by memory, not by the stack: reading does not recurse.
TEST(ReaderNesting, AMillionOpenBracesEndTheFileEarly) {
  TextFile file(std::string(1000000, '{'));
  const ReadResult read = readValue(file.get());
  EXPECT_EQ(read.status, READ_EOF);
  EXPECT_EQ(read.failure.column, 1000001);
}

// A file that could not be opened is the result's problem: the reader
// returns, and its caller gives the fatal report.
TEST(ReaderProblem, NoFileIsReturned) {
  const ReadResult read = readValue(nullptr);
  EXPECT_EQ(read.problem, ReadProblem::NO_FILE);
  EXPECT_EQ(read.status, READ_FAIL);
  EXPECT_TRUE(read.value.isNumber());
}

// A stream that fails is the result's problem, with the system's errno,
// whatever the notation would have made of the bytes before: never the end
// of the file. A read may fail mid-file (positionable or, like a broken
// pipe, not); or the stream can't be put back where reading began after
// its length is measured, or, at the end, just past the look-ahead, so that
// its bytes from there are unknown.
TEST(ReaderProblem, AFailingStreamIsReturned) {
#if HALDRUN_MEMORY_STREAMS
  constexpr unsigned BACK_TO_THE_START = 1;  // the first seek from the start, after the length
  constexpr unsigned PAST_THE_LOOK_AHEAD = 2;
  struct Failing {
    const char* what;
    test_support::StreamShape shape;
  };
  const Failing failings[] = {
      {"a read mid-file", {true, -1, true, 0}},
      {"a read mid-pipe", {false, -1, true, 0}},
      {"the seek back to the start", {true, -1, false, BACK_TO_THE_START}},
      {"the seek past the look-ahead", {true, -1, false, PAST_THE_LOOK_AHEAD}},
      {"every seek from the start", {true, -1, false, BACK_TO_THE_START | PAST_THE_LOOK_AHEAD}},
  };
  for (const char* text : {"", "12", "{1, 2,", "{1, 2", "\"ab"}) {
    for (const Failing& failing : failings) {
      for (std::size_t blockSize : {std::size_t{1}, std::size_t{3}, READ_BLOCK_SIZE}) {
        SCOPED_TRACE(std::string(text) + ": " + failing.what + " fails, blocks of " + std::to_string(blockSize));
        const test_support::MemoryStream stream(text, failing.shape);
        ASSERT_NE(stream.get(), nullptr);
        const ReadResult read = readValue(stream.get(), blockSize);
        EXPECT_EQ(read.problem, ReadProblem::STREAM_ERROR);
        EXPECT_EQ(read.streamError, EIO);
        EXPECT_EQ(read.status, READ_FAIL);
        EXPECT_TRUE(read.value.isNumber());
      }
    }
  }
#else
  GTEST_SKIP() << "no stream of the program's own that fails on this system";
#endif
}

}  // namespace
