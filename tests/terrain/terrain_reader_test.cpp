// The value reader: every rule of the notation as one table of texts, read
// with several block sizes so that every value is also split across blocks;
// where the file is left after a value; line, column and what was expected
// at a failure; deep nesting; and a file that could not be opened.
#include "terrain_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "text_file.h"

namespace {

namespace fs = std::filesystem;
using reader_test::TextFile;
using reader_test::uniqueTemporaryPath;

std::string numberText(double number) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, number).ptr);
}

// A value in the notation ("{1, {97, 98}}"), checking on the way that each
// list is held as a number list exactly when all its elements are numbers.
std::string describe(ValueView value) {
  if (value.isNumber()) return numberText(value.number());
  std::string text = "{";
  bool allNumbers = true;
  for (std::size_t k = 1; k <= value.size(); ++k) {
    const ValueView element = value.element(k);
    allNumbers = allNumbers && element.isNumber();
    if (value.isNumberList()) {
      EXPECT_EQ(value.numbers()[k - 1], element.number());
    }
    text += (k > 1 ? ", " : "") + describe(element);
  }
  EXPECT_EQ(value.isNumberList(), allNumbers) << text;
  return text + "}";
}

struct Case {
  const char* text;
  int status;
  const char* value;  // the value read, in the notation
  int lookAhead;
};

const Case CASES[] = {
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
    // Rule N: integers and signs.
    {"0", READ_OK, "0", -1},
    {"-7,", READ_OK, "-7", ','},
    {"+7", READ_OK, "7", -1},
    {"-0", READ_OK, "-0", -1},
    {"12abc", READ_OK, "12", 'a'},
    {"007", READ_OK, "7", -1},
    {"-", READ_FAIL, "0", -1},
    {"+-1", READ_FAIL, "0", '-'},
    {"-- a comment", READ_FAIL, "0", '-'},
    // Hexadecimal: capital digits only, no fraction, no exponent.
    {"#FF", READ_OK, "255", -1},
    {"#9", READ_OK, "9", -1},
    {"#19", READ_OK, "25", -1},
    {"#0", READ_OK, "0", -1},
    {"#AF", READ_OK, "175", -1},
    {"-#10", READ_OK, "-16", -1},
    {"+#A0", READ_OK, "160", -1},
    {"#1E2", READ_OK, "482", -1},
    {"#1.5", READ_OK, "1", '.'},
    {"#Fe", READ_OK, "15", 'e'},
    {"#ff", READ_FAIL, "0", 'f'},
    {"#", READ_FAIL, "0", -1},
    {"-#", READ_FAIL, "0", -1},
    // Fractions, with the notation's own arithmetic (m + 1/10 + 2/100, not
    // the nearest double to 0.12).
    {".5", READ_OK, "0.5", -1},
    {"5.", READ_OK, "5", -1},
    {"-.25}", READ_OK, "-0.25", '}'},
    {"0.12", READ_OK, "0.12000000000000001", -1},
    {"1.2.3", READ_OK, "1.2", '.'},
    // Digits past the 22nd, whose d is no table's: 10^23, 10^24, ...
    {"0.00000000000000000000009", READ_OK, "9.000000000000001e-23", -1},
    {"{0, 0.000000000000000000000009}", READ_OK, "{0, 9e-24}", -1},
    {".", READ_FAIL, "0", -1},
    {"-.e1", READ_FAIL, "0", 'e'},
    // Exponents.
    {"1e3", READ_OK, "1000", -1},
    {"2.5E-1", READ_OK, "0.25", -1},
    {"1E+2", READ_OK, "100", -1},
    {"1e-323", READ_OK, "1e-323", -1},
    {"1e400", READ_OK, "inf", -1},
    {"-1e400", READ_OK, "-inf", -1},
    {"0.1e309", READ_OK, "1e+308", -1},  // 10^308 and then × 10: no overflow on the way
    {"1e-400", READ_OK, "0", -1},
    {"1e-2000", READ_OK, "0", -1},
    {"0e99999999999999999999999999", READ_OK, "0", -1},  // beyond 1000: 692 steps, not 10^28
    {"1e99999999999999999999999999", READ_OK, "inf", -1},
    {"1e", READ_FAIL, "0", -1},
    {"1ex", READ_FAIL, "0", 'x'},
    {"1e+", READ_FAIL, "0", -1},
    {"1e--1", READ_FAIL, "0", '-'},
    // Numbers inside a list, where short ones take a faster road to the
    // same values.
    {"{0.12, 28.42, 99.99,\n -7, 5., .5, -.25, 007, -0, 1234567890123456, 12345678901234567890,"
     " 0.1234567890123456789012345, 1e3, 2.5e1, #FF, +7}x",
     READ_OK,
     "{0.12000000000000001, 28.419999999999998, 99.99000000000001, -7, 5, 0.5, -0.25, 7, -0, "
     "1234567890123456, 12345678901234569216, 0.12345678901234568, 1000, 25, 255, 7}",
     'x'},
    {"{0, 2147483648, 4294967296, 9999999999, -2147483649}", READ_OK,
     "{0, 2147483648, 4294967296, 9999999999, -2147483649}", -1},
    {"{1, 2, -, 3}", READ_FAIL, "0", ','},
    {"{1, 2, 3.}", READ_OK, "{1, 2, 3}", -1},
    {"{1, 2, 1234567890123456, 0.00000000000000000000001, 3e, 4}", READ_FAIL, "0", ','},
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

class ReaderTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReaderTable, EveryCaseReadsTheSameInAnyBlockSize) {
  const std::size_t blockSize = GetParam();
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::string("text: ") + c.text);
    TextFile file(c.text);
    const ReadResult read = readValue(file.get(), blockSize);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(describe(read.value.view()), c.value);
    EXPECT_EQ(read.lookAhead, c.lookAhead);
  }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, ReaderTable, ::testing::Values(1, 2, 3, 7, READ_BLOCK_SIZE));

// m × 10 + digit rounds twice, once for the product and once for the sum; a
// build that fused them into one multiply-add would round once, and this
// number would read as 18757430186660732.
TEST(ReaderNumbers, EachStepOfTheArithmeticRoundsOnItsOwn) {
  for (const char* text : {"18757430186660731", "{0, 18757430186660731}"}) {
    TextFile file(text);
    const ReadResult read = readValue(file.get());
    ASSERT_EQ(read.status, READ_OK);
    const double number = read.value.isList() ? read.value.element(2).number() : read.value.number();
    EXPECT_EQ(number, 18757430186660728.0) << text;
  }
}

// A block size beyond what can be allocated is taken as the largest.
TEST(ReaderNumbers, AnyBlockSizeReads) {
  for (std::size_t blockSize : {std::size_t{0}, SIZE_MAX, SIZE_MAX / 2 + 1}) {
    TextFile file("{1, 2}x");
    const ReadResult read = readValue(file.get(), blockSize);
    EXPECT_EQ(read.status, READ_OK);
    EXPECT_EQ(read.value.size(), 2u);
    EXPECT_EQ(file.rest(), "");
  }
}

// The file is left just past the look-ahead, so the next read continues
// there; nothing after it has been taken.
TEST(ReaderPosition, FileContinuesJustPastTheLookAhead) {
  struct Position {
    const char* text;
    const char* rest;
  };
  const Position positions[] = {
      {"12abc", "bc"},
      {"{1, 2}\n tail", " tail"},
      {"\"s\"xyz", "yz"},
      {"{1 2} after", "} after"},
      {"'a'", ""},
      {"12\r\nrest", "rest"},
      {"12\r\rrest", "\rrest"},
      {"{1,\r\n2}\r\n\r\n", "\r\n"},
      {"12\x1a rest", "\x1a rest"},
      {"{1, \x1a}", "\x1a}"},
  };
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{4}, READ_BLOCK_SIZE}) {
    for (const Position& p : positions) {
      SCOPED_TRACE(std::string(p.text) + " in blocks of " + std::to_string(blockSize));
      TextFile file(p.text);
      readValue(file.get(), blockSize);
      EXPECT_EQ(file.rest(), p.rest);
    }
  }
}

TEST(ReaderPosition, AValueOverManyBlocksLeavesTheFileAfterIt) {
  std::string text = "{";
  for (int n = 0; n < 40000; ++n) text += "1.5,\n";
  TextFile file(text + "2}\n tail\n");
  const ReadResult read = readValue(file.get());
  EXPECT_EQ(read.value.size(), 40001u);
  EXPECT_EQ(read.lookAhead, '\n');
  EXPECT_EQ(file.rest(), " tail\n");
}

TEST(ReaderPosition, ValuesReadOneAfterAnother) {
  TextFile file("1 {2,\n3}\n\n'x'");
  std::vector<std::string> values;
  for (int status = READ_OK; status == READ_OK;) {
    const ReadResult read = readValue(file.get());
    status = read.status;
    values.push_back(std::to_string(status) + ":" + describe(read.value.view()));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"0:1", "0:{2, 3}", "0:120", "-1:0"}));
}

TEST(ReaderFailure, TellsLineColumnAndWhatWasExpected) {
  struct Where {
    const char* text;
    std::int64_t line;
    std::int64_t column;
    const char* expected;
  };
  const Where failures[] = {
      {"", 1, 1, "a value"},
      {"{1,\n", 2, 1, "a value"},
      {"{1,\n 2,\n  x}", 3, 3, "a value"},
      {"{1,\r\n2\r\n x}", 3, 2, "\",\" or \"}\""},  // CR LF line ends: CR is a blank
      {"{1 2}", 1, 4, "\",\" or \"}\""},
      {"{'\n', @}", 2, 4, "a value"},  // a line feed between single quotes ends a line too
      {"\n\n  -", 3, 4, "a digit"},
      {"#x", 1, 2, "a hexadecimal digit (0-9 or A-F)"},
      {"1e+x", 1, 4, "a digit of the exponent"},
      {"\"abc", 1, 5, "a closing quote"},
      {"\"ab\\z\"", 1, 5, "an escape letter (n, t, r, ', \" or \\)"},
      {"''", 1, 2, "a character"},
      {"'ab'", 1, 3, "a closing single quote"},
      // Text mode: the CR of a CR LF is no character, a lone CR is one.
      {"'a\r\n'", 1, 3, "a closing single quote"},
      {"\"ab\r\n\"", 1, 4, "a closing quote"},
      {"{1,\r\r\n x}", 2, 2, "a value"},
      {"\r\r\n\r@", 2, 2, "a value"},
      {"{1,\n\x1a", 2, 1, "a value"},
  };
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, READ_BLOCK_SIZE}) {
    for (const Where& w : failures) {
      SCOPED_TRACE(w.text);
      TextFile file(w.text);
      const ReadResult read = readValue(file.get(), blockSize);
      EXPECT_NE(read.status, READ_OK);
      EXPECT_EQ(read.failure.line, w.line);
      EXPECT_EQ(read.failure.column, w.column);
      EXPECT_EQ(read.failure.expected, w.expected);
    }
  }
}

// A failure at a byte that can't be seen tells which byte it is, and
// whether it begins a UTF-8 byte-order mark, also where the mark crosses
// blocks.
TEST(ReaderFailure, TellsTheByteFoundAndAByteOrderMark) {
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

// Nesting is limited by memory, not by the stack: neither reading nor
// destroying a value recurses.
TEST(ReaderNesting, AMillionOpenBracesEndTheFileEarly) {
  TextFile file(std::string(1000000, '{'));
  const ReadResult read = readValue(file.get());
  EXPECT_EQ(read.status, READ_EOF);
  EXPECT_EQ(read.failure.column, 1000001);
}

TEST(ReaderNesting, AMillionLevelsReadAndDestroy) {
  constexpr std::size_t depth = 1000000;
  TextFile file(std::string(depth, '{') + "7" + std::string(depth, '}'));
  ReadResult read = readValue(file.get());
  ASSERT_EQ(read.status, READ_OK);
  ValueView level = read.value.view();
  std::size_t levels = 0;
  while (level.isList() && level.size() == 1) {
    level = level.element(1);
    ++levels;
  }
  EXPECT_EQ(levels, depth);
  EXPECT_EQ(level.number(), 7);
  // Assigning another value frees the deep one first, without recursion.
  TextFile small("{1, 2}");
  read.value = readValue(small.get()).value;
  EXPECT_EQ(describe(read.value.view()), "{1, 2}");
}

// A terrain's heights are one contiguous array of doubles.
TEST(ReaderLists, NumberListsAreContiguous) {
  std::string text = "{3, 2, 0, 0, 0, {";
  for (int n = 0; n < 5000; ++n) text += std::to_string(n) + ".5, ";
  TextFile file(text + "-1}}");
  const ReadResult read = readValue(file.get(), 100);
  ASSERT_EQ(read.status, READ_OK);
  const ValueView heights = read.value.element(6);
  ASSERT_TRUE(heights.isNumberList());
  ASSERT_EQ(heights.size(), 5001u);
  for (int n = 0; n < 5000; ++n) EXPECT_EQ(heights.numbers()[n], n + 0.5);
  EXPECT_EQ(heights.numbers()[5000], -1);
}

// A file that could not be opened is the result's problem: the reader
// returns, and its caller gives the fatal report.
TEST(ReaderProblem, NoFileIsReturned) {
  const ReadResult read = readValue(nullptr);
  EXPECT_EQ(read.problem, ReadProblem::NO_FILE);
  EXPECT_EQ(read.status, READ_FAIL);
  EXPECT_TRUE(read.value.isNumber());
}

#if defined(__GLIBC__)

// A stream that gives `text` and then fails with EIO, as a failing disk
// does; positionable or, like a broken pipe, not.
struct FailingStream {
  std::string text;
  std::size_t given = 0;
};

ssize_t readFailing(void* cookie, char* into, std::size_t count) {
  auto& stream = *static_cast<FailingStream*>(cookie);
  if (stream.given == stream.text.size()) {
    errno = EIO;
    return -1;
  }
  const std::size_t n = std::min(count, stream.text.size() - stream.given);
  std::memcpy(into, stream.text.data() + stream.given, n);
  stream.given += n;
  return static_cast<ssize_t>(n);
}

int seekFailing(void* cookie, off64_t* offset, int whence) {
  auto& stream = *static_cast<FailingStream*>(cookie);
  const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(stream.given)
                                                                   : static_cast<off64_t>(stream.text.size());
  if (base + *offset < 0) return -1;
  stream.given = std::min(static_cast<std::size_t>(base + *offset), stream.text.size());
  *offset = base + *offset;
  return 0;
}

#endif

// A read that fails mid-file is the result's problem, with the system's
// errno, whatever the notation would have made of the bytes before it:
// never the end of the file.
TEST(ReaderProblem, AFailingReadIsReturned) {
#if defined(__GLIBC__)
  for (const char* text : {"", "12", "{1, 2,", "{1, 2", "\"ab"}) {
    for (const bool positionable : {true, false}) {
      for (std::size_t blockSize : {std::size_t{1}, std::size_t{3}, READ_BLOCK_SIZE}) {
        SCOPED_TRACE(std::string(text) + (positionable ? ", positionable" : ", a pipe") + ", blocks of " +
                     std::to_string(blockSize));
        FailingStream stream{text};
        cookie_io_functions_t functions{};
        functions.read = readFailing;
        if (positionable) functions.seek = seekFailing;
        std::FILE* file = fopencookie(&stream, "r", functions);
        ASSERT_NE(file, nullptr);
        const ReadResult read = readValue(file, blockSize);
        std::fclose(file);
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
