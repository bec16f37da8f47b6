// The list builder's room and its meter: what a closed list keeps, the
// builder after close(), and a growth counted as the old array and the new
// one together.
#include "open_list.h"

#include <gtest/gtest.h>

#include <string>

#include "read_cases.h"
#include "terrain_file.h"
#include "text_file.h"

namespace {

TEST(OpenList, AClosedListKeepsItsElementsAlone) {
  listStorage = StorageMeter{};
  OpenList list;
  for (double number : {1.0, 2.0, 3.0}) ASSERT_TRUE(list.append(number));
  EXPECT_EQ(listStorage.bytes, 32);  // room for four, by doubling
  const TextValue closed = list.close();
  EXPECT_EQ(closed.size(), 3u);
  EXPECT_EQ(listStorage.bytes, 24);
}

// close() hands the list over and leaves the builder empty, holding numbers
// and no room, so that it builds the next list afresh: nothing of the one
// handed over is written again, a list of values included.
TEST(OpenList, AfterCloseItBuildsAnewList) {
  for (const bool values : {false, true}) {
    SCOPED_TRACE(values ? "a list of values" : "a list of numbers");
    OpenList list;
    ASSERT_TRUE(list.append(1.0));
    ASSERT_TRUE(list.append(2.0));
    if (values) {
      ASSERT_TRUE(list.append(OpenList().close()));
    }
    const TextValue first = list.close();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.holdsNumbers());
    EXPECT_TRUE(list.full()) << "room left from the list handed over";
    ASSERT_TRUE(list.append(3.0));
    const TextValue second = list.close();
    EXPECT_EQ(reader_test::describe(first.view()), values ? "{1, 2, {}}" : "{1, 2}");
    EXPECT_EQ(reader_test::describe(second.view()), "{3}");
  }
}

// A string that ends just past a growth: its codes, 8 bytes each, grew from
// 2^k to 2^(k+1), the old array and the new one held at once.
TEST(OpenList, AGrowthCountsTheOldArrayAndTheNewTogether) {
  constexpr std::int64_t codes = std::int64_t{1} << 16;
  reader_test::TextFile file("\"" + std::string(codes + 1, 'a'));
  listStorage = StorageMeter{};
  EXPECT_EQ(readValue(file.get()).status, READ_FAIL);
  EXPECT_EQ(listStorage.peak, 8 * codes + 16 * codes);
}

}  // namespace
