// The landscape's box, its ground heights and the ray's first meeting with
// the ground.
#include "landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A grid coordinate (from 1, possibly between points) of a drawn x or z.
double gridCoordinate(double drawn, double middle, double scale) { return drawn / scale + middle; }

double heightOrLowest(const Landscape& landscape, std::int64_t column, std::int64_t row) {
  const double height = storedHeight(landscape.grid, column, row);
  return std::isfinite(height) ? height : landscape.range.lowest;
}

// How far the ray goes before it leaves the box, and where it enters it:
// false when it misses the box.
bool clipToBox(const Box& box, const Point3& origin, const Point3& direction, double& enter,
               double& leave) {
  enter = 0;
  leave = INFINITY;
  for (std::size_t k = 0; k < 3; ++k) {
    if (direction[k] == 0) {
      if (origin[k] < box.low[k] || origin[k] > box.high[k]) return false;
      continue;
    }
    double near = (box.low[k] - origin[k]) / direction[k];
    double far = (box.high[k] - origin[k]) / direction[k];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
  }
  return enter <= leave;
}

Point3 along(const Point3& origin, const Point3& direction, double t) {
  return {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
}

}  // namespace

Landscape landscapeOf(const StoredGrid& grid, HeightRange range) {
  Landscape landscape;
  landscape.grid = grid;
  landscape.frame = frameOf(grid);
  landscape.range = range;
  const double scale = landscape.frame.scale;
  landscape.halfWidth = static_cast<double>(grid.columns - 1) / 2 * scale;
  landscape.halfDepth = static_cast<double>(grid.rows - 1) / 2 * scale;
  landscape.base = (range.lowest + range.highest) / 2 * scale;
  return landscape;
}

Box shownBox(const Landscape& landscape, double exaggeration) {
  const double scale = landscape.frame.scale;
  return {{-landscape.halfWidth, shownHeight(landscape, exaggeration, landscape.range.lowest * scale),
           -landscape.halfDepth},
          {landscape.halfWidth, shownHeight(landscape, exaggeration, landscape.range.highest * scale),
           landscape.halfDepth}};
}

bool overGrid(const Landscape& landscape, double x, double z) {
  return std::abs(x) <= landscape.halfWidth && std::abs(z) <= landscape.halfDepth;
}

double groundHeight(const Landscape& landscape, double exaggeration, double x, double z) {
  // A grid that draws nothing has no ground to stand on and need not hold
  // its heights: the floor of the (empty) range.
  if (!drawsAnything(landscape.grid)) {
    return shownHeight(landscape, exaggeration, landscape.range.lowest * landscape.frame.scale);
  }
  const SurfaceFrame& frame = landscape.frame;
  const double columns = static_cast<double>(landscape.grid.columns);
  const double rows = static_cast<double>(landscape.grid.rows);
  const double column = std::clamp(gridCoordinate(x, frame.middleColumn, frame.scale), 1.0, columns);
  const double row = std::clamp(gridCoordinate(z, frame.middleRow, frame.scale), 1.0, rows);
  // The cell's west and north points; on the last column or row the cell
  // before it, so that both neighbours exist.
  const auto west = static_cast<std::int64_t>(std::min(std::floor(column), columns - 1));
  const auto north = static_cast<std::int64_t>(std::min(std::floor(row), rows - 1));
  const double across = column - static_cast<double>(west);
  const double down = row - static_cast<double>(north);
  const double northward = heightOrLowest(landscape, west, north) * (1 - across) +
                           heightOrLowest(landscape, west + 1, north) * across;
  const double southward = heightOrLowest(landscape, west, north + 1) * (1 - across) +
                           heightOrLowest(landscape, west + 1, north + 1) * across;
  const double stored = northward * (1 - down) + southward * down;
  return shownHeight(landscape, exaggeration, stored * frame.scale);
}

bool rayHitsGround(const Landscape& landscape, double exaggeration, const Point3& origin,
                   const Point3& direction, Point3& hit) {
  // The box a thousandth of a cell thicker, so that a flat landscape is met.
  Box box = shownBox(landscape, exaggeration);
  box.low[1] -= landscape.frame.scale / 1000;
  box.high[1] += landscape.frame.scale / 1000;
  double enter = 0;
  double leave = 0;
  if (!clipToBox(box, origin, direction, enter, leave)) return false;
  // Samples half a grid cell apart across the ground (at least 64, at most
  // 20000) to the first that lies on the other side of the ground than the
  // ray's entry into the box (below it, when the ray comes in over the
  // ground), then halving between the two.
  const double across = std::hypot(direction[0], direction[2]) * (leave - enter);
  const double cells = across / (landscape.frame.scale / 2);
  const int samples = static_cast<int>(std::clamp(std::ceil(cells), 64.0, 20000.0));
  const auto above = [&](double t) {
    const Point3 p = along(origin, direction, t);
    return p[1] > groundHeight(landscape, exaggeration, p[0], p[2]);
  };
  const bool entersAbove = above(enter);
  double before = enter;
  for (int n = 1; n <= samples; ++n) {
    const double t = enter + (leave - enter) * n / samples;
    if (above(t) == entersAbove) {
      before = t;
      continue;
    }
    double after = t;
    for (int halving = 0; halving < 40; ++halving) {
      const double middle = (before + after) / 2;
      (above(middle) == entersAbove ? before : after) = middle;
    }
    hit = along(origin, direction, after);
    return true;
  }
  return false;
}
