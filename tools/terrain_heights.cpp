// Grid sizes and height scaling.
#include "terrain_heights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Rounds a requested size to a drawable grid and rescales heights in place, to a set relief or to
// true scale. proportionalExaggeration works out a factor of the kind that scaleToTrueScale
// multiplies in and exaggerationNote puts into words. Nothing is kept between calls.
int nearestGridSize(long long requested) {
  if (requested >= LARGEST_GRID) return LARGEST_GRID;
  // Rounds the count of 15-point steps, not the points: 24 gives 23 / 15, so 2 steps and 31
  // points; 23 gives 1 step and 16.
  const auto steps = std::llround(static_cast<double>(requested - 1) / GRID_MULTIPLE);
  return std::max(SMALLEST_GRID, static_cast<int>(steps * GRID_MULTIPLE + 1));
}

void scaleToRelief(std::vector<double>& heights, double relief) {
  if (heights.empty()) return;
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
  // Copied out before the loop, which overwrites the very elements that the iterators point to.
  const double low = *lowest;
  const double span = *highest - low;
  for (double& h : heights) h = span > 0 ? (h - low) / span * relief : 0;
}

void scaleToTrueScale(std::vector<double>& heights, double cellMetres, double exaggeration) {
  const double factor = exaggeration / cellMetres;
  for (double& h : heights) h *= factor;
}

double toleranceOf(const std::vector<double>& heights) {
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
  const double range = *highest - *lowest;
  if (range > 0) return range * 1e-6;
  return std::max(1.0, std::fabs(*lowest)) * 1e-6;
}

double proportionalExaggeration(const std::vector<double>& heights, double cellMetres, int size) {
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
  // The relief at true scale and the one wanted, in grid cells.
  const double relief = (*highest - *lowest) / cellMetres;
  const double wanted = size / WIDTH_PER_RELIEF;
  if (!(relief < wanted)) return 1;
  // Tested before the division, so a flat grid (relief 0) returns here. With size 256, 25.6 cells
  // are wanted: relief 2 gets the full 10, relief 5 gets 5.12.
  if (relief * MOST_EXAGGERATION <= wanted) return MOST_EXAGGERATION;
  return wanted / relief;
}

std::string exaggerationNote(double exaggeration) {
  constexpr const char* CHOOSE = "; --exaggeration K or --relief H to choose";
  char factor[32];
  std::snprintf(factor, sizeof factor, "%.1f", exaggeration);
  const std::string share = std::string(RELIEF_SHARE_WORDS) + " of the width";
  // Exact comparison works for the capped case, as proportionalExaggeration then returns this same
  // constant.
  if (exaggeration == MOST_EXAGGERATION) {
    return std::string("has its heights at true scale x ") + factor +
           ", the most that convert exaggerates by itself, and its relief is still less than " + share + CHOOSE;
  }
  return std::string("has its heights at true scale x ") + factor + ", so the relief is " + share + CHOOSE;
}
