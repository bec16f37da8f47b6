// Grid sizes and height scaling.
#include "terrain_heights.h"

#include <algorithm>
#include <cmath>

int nearestGridSize(long long requested) {
  if (requested >= LARGEST_GRID) return LARGEST_GRID;
  const auto steps = std::llround(static_cast<double>(requested - 1) / GRID_MULTIPLE);
  return std::max(SMALLEST_GRID, static_cast<int>(steps * GRID_MULTIPLE + 1));
}

void scaleToRelief(std::vector<double>& heights, double relief) {
  if (heights.empty()) return;
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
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
