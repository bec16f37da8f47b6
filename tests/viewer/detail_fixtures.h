// What the level-of-detail tests share: views of an eye looking at a point
// through a perspective of a given field, as gluPerspective and gluLookAt
// would set the matrices, and grids of heights made from a function.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "detail_selection.h"
#include "stored_grid.h"

namespace detail_test {

using Vector = std::array<double, 3>;

inline Vector minus(const Vector& a, const Vector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vector unit(const Vector& a) {
  const double length = std::sqrt(dot(a, a));
  return {a[0] / length, a[1] / length, a[2] / length};
}

// `focal` is cot(field / 2): 1 for a field of 90 degrees.
inline DetailView viewFrom(const Vector& eye, const Vector& target, const Vector& up, double focal,
                           std::int32_t width, std::int32_t height, double near = 0.01, double far = 1e5) {
  DetailView view;
  view.eye = eye;
  view.viewportWidth = width;
  view.viewportHeight = height;
  std::array<float, 16>& p = view.projection;
  p = {};
  p[0] = static_cast<float>(focal * height / width);
  p[5] = static_cast<float>(focal);
  p[10] = static_cast<float>((far + near) / (near - far));
  p[11] = -1;
  p[14] = static_cast<float>(2 * far * near / (near - far));
  const Vector forward = unit(minus(target, eye));
  const Vector side = unit(cross(forward, up));
  const Vector upward = cross(side, forward);
  std::array<float, 16>& m = view.modelView;
  m = {};
  for (std::size_t k = 0; k < 3; ++k) {
    m[4 * k] = static_cast<float>(side[k]);
    m[4 * k + 1] = static_cast<float>(upward[k]);
    m[4 * k + 2] = static_cast<float>(-forward[k]);
  }
  m[12] = static_cast<float>(-dot(side, eye));
  m[13] = static_cast<float>(-dot(upward, eye));
  m[14] = static_cast<float>(dot(forward, eye));
  m[15] = 1;
  return view;
}

struct Grid {
  std::int64_t columns, rows;
  std::vector<double> heights;
  StoredGrid stored() const { return {heights.data(), columns, rows}; }
};

template <typename Heights>
Grid gridOf(std::int64_t columns, std::int64_t rows, Heights heights) {
  Grid grid{columns, rows, {}};
  grid.heights.reserve(static_cast<std::size_t>(columns * rows));
  for (std::int64_t r = 1; r <= rows; ++r) {
    for (std::int64_t c = 1; c <= columns; ++c) grid.heights.push_back(heights(c, r));
  }
  return grid;
}

// Rough heights from 0 to 27, the same for the same point.
inline double noise(std::int64_t column, std::int64_t row) {
  const auto h = static_cast<std::uint32_t>(column * 73856093 ^ row * 19349663);
  return static_cast<double>(h % 1000) / 37.0;
}

// A gentle landscape of waves with a little roughness: levels that differ
// from near to far.
inline double waves(std::int64_t column, std::int64_t row) {
  return 20 * std::sin(static_cast<double>(column) / 15) * std::cos(static_cast<double>(row) / 11) +
         0.005 * noise(column, row);
}

// A triangle seen from above: its corners' x and z, and the heights there.
struct FlatTriangle {
  std::array<double, 3> x, z, height;
};

// Twice its area seen from above, signed.
inline double twiceArea(const FlatTriangle& t) {
  return (t.x[1] - t.x[0]) * (t.z[2] - t.z[0]) - (t.x[2] - t.x[0]) * (t.z[1] - t.z[0]);
}

// The height of its plane at (x, z), where that point lies on it: each of
// its barycentric weights no less than -slack. None elsewhere, or where the
// triangle has no area.
inline std::optional<double> heightOn(const FlatTriangle& t, double x, double z, double slack) {
  const double area = twiceArea(t);
  if (area == 0) return std::nullopt;
  const double b1 = ((x - t.x[0]) * (t.z[2] - t.z[0]) - (t.x[2] - t.x[0]) * (z - t.z[0])) / area;
  const double b2 = ((t.x[1] - t.x[0]) * (z - t.z[0]) - (x - t.x[0]) * (t.z[1] - t.z[0])) / area;
  const double b0 = 1 - b1 - b2;
  if (b0 < -slack || b1 < -slack || b2 < -slack) return std::nullopt;
  return b0 * t.height[0] + b1 * t.height[1] + b2 * t.height[2];
}

// How a cell of a chunk is drawn.
enum class Surface { PLAIN, CENTRED, REFINED };

struct GridCorner {
  std::int64_t c, r;
};
using GridTriangle = std::array<GridCorner, 3>;

// A cell's triangles from its north-west and south-east corners: plain,
// (NW, SW, NE) and (SW, NE, SE), as the strips make them; centred, four
// around the middle point where the cell is 2 cells wide and high;
// refined, each of those split at the middle of its side, but on the sides
// it keeps whole (west, south, east, north): those on its block's sides and
// those beside a cell with no middle point.
inline std::vector<GridTriangle> cellTriangles(GridCorner nw, GridCorner se, Surface surface,
                                               const std::array<bool, 4>& wholeSides) {
  const GridCorner ne{se.c, nw.r}, sw{nw.c, se.r};
  if (surface == Surface::PLAIN || se.c - nw.c < 2 || se.r - nw.r < 2) return {{nw, sw, ne}, {sw, ne, se}};
  const GridCorner m{nw.c + (se.c - nw.c) / 2, nw.r + (se.r - nw.r) / 2};
  const std::array<std::array<GridCorner, 2>, 4> sides{{{nw, sw}, {sw, se}, {se, ne}, {ne, nw}}};
  std::vector<GridTriangle> triangles;
  for (std::size_t k = 0; k < 4; ++k) {
    const GridCorner a = sides[k][0], b = sides[k][1];
    if (surface == Surface::CENTRED || wholeSides[k]) {
      triangles.push_back({a, b, m});
      continue;
    }
    const GridCorner half{a.c == b.c ? a.c : m.c, a.r == b.r ? a.r : m.r};
    triangles.push_back({a, half, m});
    triangles.push_back({half, b, m});
  }
  return triangles;
}

// A triangle of grid points at their heights, in grid units.
template <typename HeightAt>
FlatTriangle flatTriangle(const GridTriangle& t, const HeightAt& heightAt) {
  FlatTriangle flat{};
  for (std::size_t k = 0; k < 3; ++k) {
    flat.x[k] = static_cast<double>(t[k].c);
    flat.z[k] = static_cast<double>(t[k].r);
    flat.height[k] = heightAt(t[k].c, t[k].r);
  }
  return flat;
}

}  // namespace detail_test
