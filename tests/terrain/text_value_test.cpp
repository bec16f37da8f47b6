// The value read: its elements seen through views, a terrain's heights
// held as one contiguous array of doubles, and a value nested a million
// levels deep walked and freed without recursion.
#include "terrain_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "read_cases.h"
#include "text_file.h"

namespace {

using reader_test::TextFile;

// Neither reading nor destroying a value recurses.
TEST(TextValue, AMillionLevelsAreWalkedAndDestroyed) {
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
  EXPECT_EQ(reader_test::describe(read.value.view()), "{1, 2}");
}

// A terrain's heights are one contiguous array of doubles.
TEST(TextValue, NumberListsAreContiguous) {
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

}  // namespace
