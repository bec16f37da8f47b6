// Rule N: integers, signs, hexadecimal, fractions and exponents as one table
// of texts, alone and inside a list, where short numbers take the fast path
// of a number list to the same values, in several block sizes; the
// character after a number's digits ends it; and each step of the
// notation's arithmetic rounds on its own.
#include "number_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "read_cases.h"
#include "terrain_file.h"
#include "text_file.h"

namespace {

using reader_test::ReadCase;
using reader_test::TextFile;

const ReadCase NUMBERS[] = {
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
    // The 22nd digit, the last of the quotients' table (d = 10^22), and the
    // digits past it, whose d is no table's: 10^23 as 10^22 × 10, 10^24,
    // ... Alone and in a list, whose fast road ends at the table's end.
    {"0.0000000000000000000009", READ_OK, "9e-22", -1},
    {"{0, 0.0000000000000000000009}", READ_OK, "{0, 9e-22}", -1},
    {"0.00000000000000000000009", READ_OK, "9.000000000000001e-23", -1},
    {"{0, 0.00000000000000000000009}", READ_OK, "{0, 9.000000000000001e-23}", -1},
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
};

class NumberTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(NumberTable, EveryNumberReadsTheSameInAnyBlockSize) { reader_test::expectReads(NUMBERS, GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlockSizes, NumberTable, ::testing::ValuesIn(reader_test::TABLE_BLOCK_SIZES));

// m × 10 + digit rounds twice, once for the product and once for the sum; a
// build that fused them into one multiply-add would round once, and this
// number would read as 18757430186660732.
TEST(NumberReader, EachStepOfTheArithmeticRoundsOnItsOwn) {
  for (const char* text : {"18757430186660731", "{0, 18757430186660731}"}) {
    TextFile file(text);
    const ReadResult read = readValue(file.get());
    ASSERT_EQ(read.status, READ_OK);
    const double number = read.value.isList() ? read.value.element(2).number() : read.value.number();
    EXPECT_EQ(number, 18757430186660728.0) << text;
  }
}

// ':' follows '9' in ASCII: a digit test that takes ten for a digit reads it.
TEST(NumberReader, AColonAfterADigitEndsTheNumber) {
  struct Case {
    const char* text;
    int status;
    std::int64_t column;  // of the failure
  };
  const Case cases[] = {
      {"{{1:,2}}", READ_FAIL, 4},
      {"{1, 2:, 3}", READ_FAIL, 6},
      {"{1, 2, 3.5:}", READ_FAIL, 11},
      {"{1, 1234567890:}", READ_FAIL, 15},  // past nine digits, the 64-bit loop
      {"7:", READ_OK, 0},
  };
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{3}, READ_BLOCK_SIZE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " in blocks of " + std::to_string(blockSize));
      TextFile file(c.text);
      const ReadResult read = readValue(file.get(), blockSize);
      EXPECT_EQ(read.status, c.status);
      EXPECT_EQ(read.lookAhead, ':');
      EXPECT_EQ(read.failure.column, c.column);
    }
  }
}

}  // namespace
