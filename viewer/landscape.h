// Build S's landscape as its camera sees it: the surface's box in drawn
// units, the height of the ground at any point over the grid, and where a
// ray first meets the ground, all with the live vertical exaggeration. Plain
// arithmetic over the stored grid: no calls of the system.
#pragma once

#include <array>

#include "stored_grid.h"
#include "surface_colours.h"

using Point3 = std::array<double, 3>;

// The exaggeration's bounds: from an eighth to eight times the file's heights.
constexpr double LEAST_EXAGGERATION = 0.125;
constexpr double GREATEST_EXAGGERATION = 8;

struct Landscape {
  StoredGrid grid;
  SurfaceFrame frame;
  HeightRange range;   // of the stored heights, as the file holds them
  double halfWidth = 0;  // drawn units from the middle to the west and east edges (x)
  double halfDepth = 0;  // to the north and south edges (z)
  // The drawn height about which the exaggeration stretches the surface: the
  // middle of the range, so the landscape grows about its own middle.
  double base = 0;
};

// The landscape of a grid that draws anything, with its heights' range.
Landscape landscapeOf(const StoredGrid& grid, HeightRange range);

// A drawn height (the file's height times the frame's scale) as shown with
// the exaggeration.
inline double shownHeight(const Landscape& landscape, double exaggeration, double drawnHeight) {
  return landscape.base + (drawnHeight - landscape.base) * exaggeration;
}

// The box that holds the shown surface: lowest corner, highest corner.
struct Box {
  Point3 low;
  Point3 high;
};
Box shownBox(const Landscape& landscape, double exaggeration);

// Whether the drawn point (x, z) lies over the grid.
bool overGrid(const Landscape& landscape, double x, double z);

// The shown height of the ground at drawn (x, z) over the grid: the heights
// of the four grid points around it, interpolated; a height that is not a
// finite number counts as the lowest.
double groundHeight(const Landscape& landscape, double exaggeration, double x, double z);

// The first point where the ray from `origin` along `direction` meets the
// shown ground (from above, or from below where it passes under an edge);
// false when it passes over or beside the landscape.
bool rayHitsGround(const Landscape& landscape, double exaggeration, const Point3& origin,
                   const Point3& direction, Point3& hit);
