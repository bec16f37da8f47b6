// Tables of texts read as one value, shared by the terrain tests: what each
// text reads as (status, the value in the notation, the look-ahead), or
// where it fails and what was expected there, checked in several block
// sizes so that every value is also split across blocks.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "terrain_file.h"
#include "text_file.h"

namespace reader_test {

// The block sizes that every table is read in.
inline const std::size_t TABLE_BLOCK_SIZES[] = {1, 2, 3, 7, READ_BLOCK_SIZE};

inline std::string numberText(double number) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, number).ptr);
}

// A value in the notation ("{1, {97, 98}}"), checking on the way that each
// list is held as a number list exactly when all its elements are numbers.
inline std::string describe(ValueView value) {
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

struct ReadCase {
  const char* text;
  int status;
  const char* value;  // the value read, in the notation
  int lookAhead;
};

// Reads every case of the table from a file of its own in blocks of `blockSize`.
template <std::size_t N>
void expectReads(const ReadCase (&cases)[N], std::size_t blockSize) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string("text: ") + c.text + " in blocks of " + std::to_string(blockSize));
    TextFile file(c.text);
    const ReadResult read = readValue(file.get(), blockSize);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(describe(read.value.view()), c.value);
    EXPECT_EQ(read.lookAhead, c.lookAhead);
  }
}

// A text that fails to read, where (line and column) and what was expected there.
struct FailureCase {
  const char* text;
  std::int64_t line;
  std::int64_t column;
  const char* expected;
};

// Reads every case of the table in blocks of 1, 2, 3 and READ_BLOCK_SIZE.
template <std::size_t N>
void expectFailures(const FailureCase (&cases)[N]) {
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, READ_BLOCK_SIZE}) {
    for (const FailureCase& w : cases) {
      SCOPED_TRACE(std::string(w.text) + " in blocks of " + std::to_string(blockSize));
      TextFile file(w.text);
      const ReadResult read = readValue(file.get(), blockSize);
      EXPECT_NE(read.status, READ_OK);
      EXPECT_EQ(read.failure.line, w.line);
      EXPECT_EQ(read.failure.column, w.column);
      EXPECT_EQ(read.failure.expected, w.expected);
    }
  }
}

}  // namespace reader_test
