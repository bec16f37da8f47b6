// Build S's shaded surface: colours from a hillshade and the height, the
// display list that holds them with the vertices, and the frame's call of it.
#include "shaded_surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "call_layer.h"
#include "platform_types.h"
#include "scene.h"
#include "terrain_grid.h"

ShadedSurface shadedSurface;

namespace {

// Colour by height, lowland to summit, all of one luminance (0.75) so that
// the brightness of the picture is the hillshade's alone.
struct TintStop {
  double at;
  double red, green, blue;
};
constexpr TintStop TINT[] = {
    {0.0, 0.62, 0.86, 0.49},  // lowland green
    {0.5, 0.90, 0.72, 0.50},  // brown
    {1.0, 0.75, 0.75, 0.75},  // pale grey
};

// Points per stored colour allowed: a grid far wider than its rows overlaps
// its heights many times over, and its colours are then worked out as they
// are sent rather than stored.
constexpr double STORED_POINTS_PER_HEIGHT = 2;

struct Grid {
  std::int64_t columns;
  std::int64_t rows;
};

Grid drawnGrid() { return {scene.columnCount, scene.rowCount}; }

bool drawsAnything(Grid grid) { return grid.columns > 1 && grid.rows > 1; }

double heightAt(std::int64_t column, std::int64_t row) {
  return scene.heights[rowStart(row, scene.rowCount) + static_cast<std::ptrdiff_t>(column)];
}

// The slope of the drawn surface along one grid direction at a point:
// central differences inside, one-sided at the edges, in drawn units.
double slope(std::int64_t at, std::int64_t count, double lower, double here, double upper) {
  const double run = scene.gridScale;
  if (at == 1) return (upper - here) / run;
  if (at == count) return (here - lower) / run;
  return (upper - lower) / (2 * run);
}

// From the northwest (-x, -z), 45 degrees above the horizon; unit length.
struct Light {
  double x, y, z;
};
Light hillshadeLight() {
  const double altitude = HILLSHADE_ALTITUDE_DEGREES * 3.14159265358979323846 / 180;
  const double across = std::cos(altitude) / std::sqrt(2.0);
  return {-across, std::sin(altitude), -across};
}

// Brightness from the ambient floor up to 1; a NaN or an infinity in the
// heights around gives the floor.
double hillshade(double slopeX, double slopeZ) {
  static const Light light = hillshadeLight();
  const double dx = -scene.heightScale * slopeX;
  const double dz = -scene.heightScale * slopeZ;
  const double length = std::sqrt(dx * dx + 1 + dz * dz);
  const double facing = (dx * light.x + light.y + dz * light.z) / length;
  const double lit = facing > 0 ? std::min(facing, 1.0) : 0;
  return AMBIENT_FLOOR + (1 - AMBIENT_FLOOR) * lit;
}

// A fraction 0 to 1 as a byte; anything else, NaN too, at the nearer end.
std::uint8_t toByte(double fraction) {
  if (!(fraction > 0)) return 0;
  if (!(fraction < 1)) return 255;
  return static_cast<std::uint8_t>(fraction * 255 + 0.5);
}

SurfaceColour colourOf(double height, double brightness) {
  const double range = shadedSurface.highest - shadedSurface.lowest;
  double t = range > 0 ? (height - shadedSurface.lowest) / range : 0;
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  const TintStop* upper = &TINT[1];
  if (t > upper->at) upper = &TINT[2];
  const TintStop* lower = upper - 1;
  const double w = (t - lower->at) / (upper->at - lower->at);
  const auto mix = [w](double a, double b) { return a + (b - a) * w; };
  return {toByte(brightness * mix(lower->red, upper->red)),
          toByte(brightness * mix(lower->green, upper->green)),
          toByte(brightness * mix(lower->blue, upper->blue))};
}

void findHeightRange() {
  double lowest = 0;
  double highest = 0;
  bool any = false;
  for (std::size_t n = 0; n < scene.heightCount; ++n) {
    const double height = scene.heights[n];
    if (!std::isfinite(height)) continue;
    if (!any || height < lowest) lowest = height;
    if (!any || height > highest) highest = height;
    any = true;
  }
  shadedSurface.lowest = lowest;
  shadedSurface.highest = highest;
}

// A stored colour, or one worked out now.
SurfaceColour colourFor(std::int64_t column, std::int64_t row) {
  if (shadedSurface.colours.empty()) return surfaceColourAt(column, row);
  const auto index = static_cast<std::size_t>((row - 1) * scene.columnCount + (column - 1));
  return shadedSurface.colours[index];
}

void sendPoint(std::int64_t column, std::int64_t row) {
  const SurfaceColour colour = colourFor(column, row);
  call::glColor3f({colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0});
  call::glVertex3f({gridCoordinate(scene, column), scene.heightScale * heightAt(column, row),
                    gridCoordinate(scene, row)});
}

// The surface's calls: its own state around one triangle strip per pair of
// rows, and the state that the axis cross and the cube expect put back.
void sendSurface() {
  call::glDisable(GL_LIGHTING);
  call::glDisable(GL_BLEND);
  call::glDisable(GL_TEXTURE_2D);
  call::glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const Grid grid = drawnGrid();
  if (drawsAnything(grid)) {
    for (std::int64_t row = 1; row < grid.rows; ++row) {
      call::glBegin(GL_TRIANGLE_STRIP);
      for (std::int64_t column = 1; column <= grid.columns; ++column) {
        sendPoint(column, row);
        sendPoint(column, row + 1);
      }
      call::glEnd();
    }
  }
  call::glEnable(GL_LIGHTING);
  call::glEnable(GL_BLEND);
  call::glEnable(GL_TEXTURE_2D);
}

// Whether a list of the surface stays within what this build may spend.
bool listFits() {
  const Grid grid = drawnGrid();
  if (!drawsAnything(grid)) return true;
  const double vertices = 2.0 * static_cast<double>(grid.columns) *
                          static_cast<double>(grid.rows - 1);
  const double bytes = vertices * LIST_BYTES_PER_VERTEX;
  return bytes <= LIST_BYTES_PER_HEIGHT_ALLOWED * static_cast<double>(scene.heightCount) &&
         bytes <= LARGEST_LIST_BYTES;
}

}  // namespace

SurfaceColour surfaceColourAt(std::int64_t column, std::int64_t row) {
  const Grid grid = drawnGrid();
  const double here = heightAt(column, row);
  const double west = column > 1 ? heightAt(column - 1, row) : here;
  const double east = column < grid.columns ? heightAt(column + 1, row) : here;
  const double north = row > 1 ? heightAt(column, row - 1) : here;
  const double south = row < grid.rows ? heightAt(column, row + 1) : here;
  const double brightness = hillshade(slope(column, grid.columns, west, here, east),
                                      slope(row, grid.rows, north, here, south));
  return colourOf(here, brightness);
}

void prepareShadedSurface() {
  findHeightRange();
  const Grid grid = drawnGrid();
  if (!drawsAnything(grid)) return;
  // A list is compiled once and holds the colours: they are worked out as
  // it is compiled, and a copy here would only add to the peak.
  if (listFits()) return;
  const double points = static_cast<double>(grid.columns) * static_cast<double>(grid.rows);
  if (points > STORED_POINTS_PER_HEIGHT * static_cast<double>(scene.heightCount)) return;
  try {
    shadedSurface.colours.resize(static_cast<std::size_t>(points));
  } catch (const std::bad_alloc&) {
    return;  // worked out as they are sent, then
  }
  std::size_t index = 0;
  for (std::int64_t row = 1; row <= grid.rows; ++row) {
    for (std::int64_t column = 1; column <= grid.columns; ++column) {
      shadedSurface.colours[index++] = surfaceColourAt(column, row);
    }
  }
}

void setUpShadedSurface() {
  call::glEnable(GL_DEPTH_TEST);
  call::glDepthFunc(GL_LEQUAL);
  if (shadedSurface.listTried) return;
  shadedSurface.listTried = true;
  if (!listFits()) return;
  const std::uint32_t list = call::glGenLists(1);
  if (list == 0) return;
  call::glNewList(list, GL_COMPILE);
  sendSurface();
  call::glEndList();
  shadedSurface.list = list;
}

void drawShadedSurface() {
  if (shadedSurface.list != 0) {
    call::glCallList(shadedSurface.list);
  } else {
    sendSurface();
  }
}
