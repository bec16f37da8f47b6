// The heights' text (as printf's "%.*f" writes it, shortened) and the grid sizes: the fewest characters within the
// tolerance, and the nearest grid that every build draws whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "terrain_heights.h"
#include "terrain_writer.h"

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

TEST(TerrainRecord, AFailedWriteGivesTheSystemsReason) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const int error = writeTerrainRecord(full, 256, 256, 2, [](int row, int column) { return row + 0.5 * column; });
  std::fclose(full);
  EXPECT_EQ(error, ENOSPC);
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

TEST(GridSize, IsTheNearestThatEveryBuildDrawsWhole) {
  const std::pair<long long, int> cases[] = {{16, 16},   {17, 16},   {23, 16},     {24, 31},   {31, 31},
                                             {200, 196}, {256, 256}, {4096, 4096}, {5000, 4096}};
  for (const auto& [requested, size] : cases) EXPECT_EQ(nearestGridSize(requested), size) << requested;
}

}  // namespace
