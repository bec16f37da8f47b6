// The one writer of the terrain record in the viewer's notation,
// {columns, rows, 0, 0, 0, {heights}}, one grid row to a line, for every
// command that writes a terrain (convert, sample), the sample landscape and
// the benchmarks. Each height is written as printf's "%.*f" writes it with
// the decimals given, then without trailing zeros, without a point for a
// whole number and without the sign of a negative zero. Header-only and free
// of GDAL, so that the Windows builds' tests and benchmarks write with it too.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "terrain_file.h"

// Decimals beyond 17 (a relief below about 1e-11): every height is then
// written with 17 significant digits, within far less than the tolerance of
// a height no larger than the relief.
constexpr int MORE_THAN_FIXED_DECIMALS = 18;

// The decimals that keep every height within `tolerance` (> 0) of its value.
inline int decimalsWithin(double tolerance) {
  // Rounding to 10^-d is off by at most half of it; the reader adds
  // a few units in the last place, far below the other half.
  const double decimals = std::ceil(-std::log10(tolerance));
  return decimals < 0 ? 0 : static_cast<int>(std::min(decimals, static_cast<double>(MORE_THAN_FIXED_DECIMALS)));
}

// The digits of a whole number, last first, into `reversed` (room for 24),
// with `fractionDigits` of them to stand behind the point: trailing zeros of
// the fraction are dropped first (fractionDigits counts them off), and
// zeros are added in front up to the point. Returns how many.
template <typename Unsigned>
int reverseDigits(Unsigned digits, int& fractionDigits, char* reversed) {
  while (fractionDigits > 0 && digits % 10 == 0) {
    digits /= 10;
    --fractionDigits;
  }
  int count = 0;
  while (digits > 0 || count <= fractionDigits) {
    reversed[count++] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  return count;
}

// A height with at most `decimals` (0 to 17, or MORE_THAN_FIXED_DECIMALS)
// decimals into `text` (room for 32 characters, not terminated); returns its
// length.
inline std::size_t formatHeight(double height, int decimals, char* text) {
  if (decimals >= MORE_THAN_FIXED_DECIMALS) {
    if (height == 0) {
      text[0] = '0';
      return 1;
    }
    return static_cast<std::size_t>(std::snprintf(text, 32, "%.17g", height));
  }
  // Beyond 2^53 a height times 10^decimals is no longer a whole number that a
  // double holds exactly; such heights are written with 17 significant digits.
  // Every power of ten up to 10^22 is a double exactly: a table, not pow,
  // which is slow in the Windows C runtime.
  constexpr double POWERS_OF_TEN[18] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  const double product = height * POWERS_OF_TEN[std::clamp(decimals, 0, 17)];
  if (!(std::fabs(product) < EXACT_WHOLE_LIMIT)) {
    return static_cast<std::size_t>(std::snprintf(text, 32, "%.17g", height));
  }
  // The product is within half a unit in its last place of the exact one, so
  // rounding it gives printf's digits except next to a half, where printf
  // itself decides.
  const double whole = std::floor(product);
  const double fraction = product - whole;  // exact below 2^53
  std::size_t length = 0;
  if (std::fabs(fraction - 0.5) <= std::fabs(product) * 0x1p-52) {
    char digits[48];
    int written = std::snprintf(digits, sizeof digits, "%.*f", decimals, height);
    if (decimals > 0) {
      while (digits[written - 1] == '0') --written;
      if (digits[written - 1] == '.') --written;
    }
    const bool negativeZero = written == 2 && digits[0] == '-' && digits[1] == '0';
    const int from = negativeZero ? 1 : 0;
    for (int k = from; k < written; ++k) text[length++] = digits[k];
    return length;
  }
  // Not next to a half: the nearer whole number.
  const double scaled = fraction > 0.5 ? whole + 1 : whole;
  if (scaled == 0) {
    text[0] = '0';
    return 1;
  }
  // The digits of |scaled|, last first, then the point where `decimals` of
  // them stand behind it, trailing zeros of the fraction dropped.
  auto digits = static_cast<std::uint64_t>(std::fabs(scaled));
  char reversed[24];
  int fractionDigits = decimals;
  // In 32-bit arithmetic where the number allows, which a 32-bit program
  // divides by 10 without a call.
  const int count = digits <= UINT32_MAX
                        ? reverseDigits(static_cast<std::uint32_t>(digits), fractionDigits, reversed)
                        : reverseDigits(digits, fractionDigits, reversed);
  if (scaled < 0) text[length++] = '-';
  for (int k = count - 1; k >= 0; --k) {
    text[length++] = reversed[k];
    if (k == fractionDigits && fractionDigits > 0) text[length++] = '.';
  }
  return length;
}

// Told after each row written: the part of the rows done, from 0 to 1.
using RowsWritten = void (*)(double done, void* data);

// Writes the `columns` × `rows` record of `heightAt(row, column)` (finite;
// both from 0), each height with at most `decimals` decimals. Returns 0, or
// the system's error number of the first write that failed (errno is left
// at it too).
template <typename HeightAt>
int writeTerrainRecord(std::FILE* out, int columns, int rows, int decimals, HeightAt heightAt,
                       RowsWritten told = nullptr, void* data = nullptr) {
  auto failed = [out]() {
    if (std::ferror(out) == 0) return 0;
    if (errno == 0) errno = EIO;
    return errno;
  };
  errno = 0;
  std::fprintf(out, "{%d, %d, 0, 0, 0, {\n", columns, rows);
  std::string row;
  char text[32];
  for (int r = 0; r < rows; ++r) {
    row.clear();
    for (int c = 0; c < columns; ++c) {
      row.append(text, formatHeight(heightAt(r, c), decimals, text));
      row.append(c + 1 < columns ? ", " : (r + 1 < rows ? ",\n" : "\n"));
    }
    std::fwrite(row.data(), 1, row.size(), out);
    if (const int error = failed(); error != 0) return error;
    if (told != nullptr) told(static_cast<double>(r + 1) / rows, data);
  }
  std::fputs("}}\n", out);
  std::fflush(out);
  return failed();
}
