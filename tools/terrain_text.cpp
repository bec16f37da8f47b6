// Writing the terrain record: heights as decimal text, rows to lines.
#include "terrain_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Beyond this a height times 10^decimals is no longer a whole number that a
// double holds exactly; such heights are written with 17 significant digits.
constexpr double LARGEST_SCALED = 9007199254740992.0;  // 2^53

// How far a height may be from its value: a millionth of the heights' range,
// or of their size when the grid is flat.
double toleranceOf(const std::vector<double>& heights) {
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
  const double range = *highest - *lowest;
  if (range > 0) return range * 1e-6;
  return std::max(1.0, std::fabs(*lowest)) * 1e-6;
}

}  // namespace

int decimalsWithin(double tolerance) {
  // Rounding to 10^-d is off by at most half of it; the viewer's reader adds
  // a few units in the last place, far below the other half.
  const double decimals = std::ceil(-std::log10(tolerance));
  return decimals < 0 ? 0 : static_cast<int>(std::min(decimals, 17.0));
}

std::size_t formatHeight(double height, int decimals, char* text) {
  const double scaled = std::nearbyint(height * std::pow(10.0, decimals));
  if (!(std::fabs(scaled) < LARGEST_SCALED)) {
    return static_cast<std::size_t>(std::snprintf(text, 32, "%.17g", height));
  }
  if (scaled == 0) {
    text[0] = '0';
    return 1;
  }
  // The digits of |scaled|, last first, then the point where `decimals` of
  // them stand behind it, trailing zeros of the fraction dropped.
  auto digits = static_cast<std::uint64_t>(std::fabs(scaled));
  char reversed[24];
  int count = 0;
  int fraction = decimals;
  while (fraction > 0 && digits % 10 == 0) {
    digits /= 10;
    --fraction;
  }
  while (digits > 0 || count <= fraction) {
    reversed[count++] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  std::size_t length = 0;
  if (scaled < 0) text[length++] = '-';
  for (int k = count - 1; k >= 0; --k) {
    text[length++] = reversed[k];
    if (k == fraction && fraction > 0) text[length++] = '.';
  }
  return length;
}

bool writeTerrainRecord(std::FILE* out, int size, const std::vector<double>& heights,
                        GDALProgressFunc progress, void* progressData) {
  const int decimals = decimalsWithin(toleranceOf(heights));
  std::fprintf(out, "{%d, %d, 0, 0, 0, {\n", size, size);
  std::string row;
  char text[32];
  const auto columns = static_cast<std::size_t>(size);
  for (std::size_t r = 0; r < columns; ++r) {
    row.clear();
    for (std::size_t c = 0; c < columns; ++c) {
      row.append(text, formatHeight(heights[r * columns + c], decimals, text));
      row.append(c + 1 < columns ? ", " : (r + 1 < columns ? ",\n" : "\n"));
    }
    std::fwrite(row.data(), 1, row.size(), out);
    progress(static_cast<double>(r + 1) / static_cast<double>(columns), nullptr, progressData);
  }
  std::fputs("}}\n", out);
  return std::ferror(out) == 0;
}
