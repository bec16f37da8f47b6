// The one writer of the terrain record: each height's text (as printf's
// "%.*f" writes it, shortened), the decimals that keep a tolerance, and a
// write that fails, with the system's reason.
#include "terrain_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "text_file.h"

namespace {

struct Height {
  double value;
  int decimals;
  const char* text;
};

TEST(HeightText, HasNoTrailingZerosAndWholeNumbersHaveNoFraction) {
  const Height cases[] = {
      {0, 5, "0"},          {-0.0, 5, "0"},         {-0.000001, 5, "0"},  {12, 5, "12"},
      {64, 5, "64"},        {12.5, 5, "12.5"},      {-3.25, 5, "-3.25"},  {0.005, 3, "0.005"},
      {0.0049, 3, "0.005"}, {1.123456, 5, "1.12346"}, {19.2, 5, "19.2"},  {1234567.891, 0, "1234568"},
      {-400.0 / 30, 6, "-13.333333"}, {1e20, 5, "1e+20"},
      // Away from a half, to the nearer digit either way, carried up.
      {1.234442, 4, "1.2344"}, {-1.234442, 4, "-1.2344"}, {1.23446, 4, "1.2345"}, {9.99996, 4, "10"},
      // Next to a half, as printf rounds: 0.015 is stored a little below it,
      // 0.025 a little above, though times 100 both are halves exactly.
      {0.015, 2, "0.01"},   {0.025, 2, "0.03"},     {-0.015, 2, "-0.01"}, {-0.004, 2, "0"},
      // A negative height next to a half that printf rounds to zero: "-0".
      {-0.5, 0, "0"},       {std::nextafter(-0.005, 0.0), 2, "0"},
      // 16 and 17 decimals, as a relief of 1e-12 asks: beyond 2^53 / 10^d
      // by printf's 17 significant digits.
      {2.0 / 3, 16, "0.6666666666666666"}, {1.0 / 3, 17, "0.33333333333333331"}, {0.1, 16, "0.1"},
      {0.1, 17, "0.10000000000000001"}, {1.0 / 120000000000000, 17, "0.00000000000000833"},
      // More than 17 decimals (a relief below 1e-11): 17 significant digits.
      {3e-13, MORE_THAN_FIXED_DECIMALS, "2.9999999999999998e-13"}, {-0.0, MORE_THAN_FIXED_DECIMALS, "0"},
      {-1e-20, MORE_THAN_FIXED_DECIMALS, "-9.9999999999999995e-21"},
  };
  for (const Height& height : cases) {
    char text[32];
    const std::size_t length = formatHeight(height.value, height.decimals, text);
    EXPECT_EQ(std::string(text, length), height.text) << height.value << " to " << height.decimals;
  }
}

// The record of a 3 x 2 grid, a row to a line.
TEST(TerrainRecord, IsOneGridRowToALine) {
  const reader_test::TextFile file("", "w+b");
  EXPECT_EQ(writeTerrainRecord(file.get(), 3, 2, 1, [](int row, int column) { return row + 0.3 * column; }), 0);
  std::rewind(file.get());
  EXPECT_EQ(file.rest(), "{3, 2, 0, 0, 0, {\n0, 0.3, 0.6,\n1, 1.3, 1.6\n}}\n");
}

// A write that fails returns the system's error number: a full device's
// where there is one, and everywhere a stream that can't be written.
TEST(TerrainRecord, AFailedWriteGivesTheSystemsReason) {
  const auto heightAt = [](int row, int column) { return row + 0.5 * column; };
#if !defined(_WIN32)
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(writeTerrainRecord(full, 256, 256, 2, heightAt), ENOSPC);
  std::fclose(full);
#endif
  const reader_test::TextFile readOnly("");
  EXPECT_NE(writeTerrainRecord(readOnly.get(), 256, 256, 2, heightAt), 0);
}

TEST(HeightText, TakesTheDecimalsThatKeepTheTolerance) {
  EXPECT_EQ(decimalsWithin(64e-6), 5);
  EXPECT_EQ(decimalsWithin(1e-5), 5);
  EXPECT_EQ(decimalsWithin(0.5), 1);
  EXPECT_EQ(decimalsWithin(3), 0);
  EXPECT_EQ(decimalsWithin(1e-16), 16);
  EXPECT_EQ(decimalsWithin(1e-18), MORE_THAN_FIXED_DECIMALS);
  EXPECT_EQ(decimalsWithin(1e-300), MORE_THAN_FIXED_DECIMALS);
  EXPECT_EQ(decimalsWithin(1e-17), 17);
}

}  // namespace
