// Rule N's end: the character after a number's digits ends it, on the
// general path and on the fast path of a number list, in any block size.
#include "number_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "terrain_reader.h"
#include "text_file.h"

namespace {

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
      reader_test::TextFile file(c.text);
      const ReadResult read = readValue(file.get(), blockSize);
      EXPECT_EQ(read.status, c.status);
      EXPECT_EQ(read.lookAhead, ':');
      EXPECT_EQ(read.failure.column, c.column);
    }
  }
}

}  // namespace
