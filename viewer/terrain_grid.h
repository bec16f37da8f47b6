// Where the plain grid finds the height of a grid point: the lookup of
// builds A, B and C.
#pragma once

#include <cstddef>
#include <cstdint>

// Where row r starts in the 0-based heights, so that height(c, r) is
// heights[rowStart(r) + c]: the row offset, (r - 1) x rowCount, or 1 for the
// first row, less one for counting from 0.
inline std::ptrdiff_t rowStart(std::int64_t row, std::int64_t rowCount) {
  const std::int64_t offset = row == 1 ? 1 : (row - 1) * rowCount;
  return static_cast<std::ptrdiff_t>(offset - 1);
}

