// Build S's camera: an orbit around a target point, as plain arithmetic with
// no calls. The eye sits at a compass bearing (azimuth) and an angle above
// the horizon (elevation) from the target, at a distance; the projection is
// a perspective of the window's own aspect, its near and far planes taken
// from where the landscape lies. Drawn units throughout: x east, y up, z
// south (the grid's first row is the north edge).
#pragma once

#include <array>
#include <cstdint>

#include "landscape.h"

constexpr double FIELD_OF_VIEW_DEGREES = 20;  // vertical
constexpr double OPENING_AZIMUTH = 180;       // from the south: north away from the viewer
constexpr double OPENING_ELEVATION = 35;
constexpr double LOWEST_ELEVATION = 3;
constexpr double HIGHEST_ELEVATION = 90;
// The zoom's bounds, in framed distances: close enough to see single grid
// cells of large grids, far enough that the landscape keeps a tenth of the
// window.
constexpr double NEAREST_DISTANCE = 0.002;
constexpr double FARTHEST_DISTANCE = 6;

struct OrbitCamera {
  Point3 target{};
  double azimuth = OPENING_AZIMUTH;      // degrees, 0 north, 90 east
  double elevation = OPENING_ELEVATION;  // degrees above the horizon
  double distance = 1;                   // drawn units from the target to the eye
  double exaggeration = 1;
  std::int32_t viewportWidth = 1;  // pixels
  std::int32_t viewportHeight = 1;
};

// What one frame is drawn with: the eye and the target, the up direction
// handed to the view, the perspective's parameters, and the two matrices
// that GL holds while the terrain is drawn, column-major as GL takes them.
// The model-view includes the exaggeration about the landscape's base, so it
// maps the surface's drawn vertices; the eye and the target are shown points.
struct OrbitView {
  Point3 eye{};
  Point3 target{};
  Point3 up{};
  double fieldOfView = FIELD_OF_VIEW_DEGREES;  // vertical, degrees
  double aspect = 1;
  double nearPlane = 1;
  double farPlane = 2;
  std::array<double, 16> projection{};
  std::array<double, 16> modelView{};
  std::int32_t viewportWidth = 1;
  std::int32_t viewportHeight = 1;
  double exaggeration = 1;
  double base = 0;  // the drawn height that the exaggeration stretches about
};

// The view of the camera over the landscape.
OrbitView orbitView(const OrbitCamera& camera, const Landscape& landscape);

// A window position in pixels, from its top left corner (y down).
struct Pixel {
  double x = 0;
  double y = 0;
};

// Where a shown point appears in the window; false when it is behind the eye.
bool projectPoint(const OrbitView& view, const Point3& point, Pixel& pixel);

// The direction from the eye through the middle of a window position.
Point3 rayThrough(const OrbitView& view, Pixel pixel);

// The distance at which the whole landscape stays in the window at every
// azimuth of this elevation (the turntable never cuts a corner off), as
// close as that allows.
double framedDistance(const Landscape& landscape, double exaggeration, double elevation,
                      double aspect);

// The distance that --view's DISTANCE and the zoom's bounds count in: the
// opening view's, at exaggeration 1.
double framedUnit(const Landscape& landscape, double aspect);

// The landscape framed from the camera's own azimuth and elevation: the
// target at its middle at its lowest height, at the framed distance.
void frameLandscape(OrbitCamera& camera, const Landscape& landscape);

// The camera at a view told in the opening view's terms: the target as the
// framing takes it, the distance in framed units.
void placeCamera(OrbitCamera& camera, const Landscape& landscape, double azimuth, double elevation,
                 double distanceInUnits);

// The target moved to the ground at a grid point (column and row counted
// from 1 as the file does, kept within the grid), the eye keeping its
// bearing, elevation and distance from it.
void aimAtGridPoint(OrbitCamera& camera, const Landscape& landscape, double column, double row);

// Turns the eye about the vertical through the target and tilts it, the
// elevation kept between LOWEST_ELEVATION and HIGHEST_ELEVATION.
void orbitBy(OrbitCamera& camera, const Landscape& landscape, double azimuthDegrees,
             double elevationDegrees);

// The ground point shown at a window position; false where no ground shows.
bool groundAt(const OrbitCamera& camera, const Landscape& landscape, Pixel pixel, Point3& point);

// Moves the eye `factor` times closer (below 1: farther) toward the ground
// point at the window position, which stays where it shows; toward the
// target where no ground shows. The distance stays within the zoom's bounds.
void zoomToward(OrbitCamera& camera, const Landscape& landscape, Pixel pixel, double factor);

// A pan: the point grabbed at its start and the level it is dragged at.
struct Grab {
  bool held = false;
  Point3 point{};
};

// The ground point at the window position (or, over the sky, the target's
// level under the cursor) taken for a pan.
Grab grabAt(const OrbitCamera& camera, const Landscape& landscape, Pixel pixel);

// Moves the camera sideways so that the grabbed point shows at the window
// position; the target stays over the landscape.
void dragTo(OrbitCamera& camera, const Landscape& landscape, const Grab& grab, Pixel pixel);

// After a pan or a zoom: the target moved along the line of sight to the
// ground shown at the middle of the window, so that turning pivots about
// what is looked at. The picture does not change.
void settleTarget(OrbitCamera& camera, const Landscape& landscape);

// Sets the exaggeration (within its bounds); the target keeps its place on
// the stored surface.
void setExaggeration(OrbitCamera& camera, const Landscape& landscape, double exaggeration);
