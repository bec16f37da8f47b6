// The ground geometry of a fit: metres of a pixel, the bounds as a window of
// pixels, the window fitted to a square, and the notes that say how.
#include "ground_region.h"

#include <cpl_error.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "tool_system.h"

namespace {

// A region within 1 % of square on the ground is taken as square.
constexpr double SQUARE_WITHIN = 0.01;

std::string percent(double part) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", part * 100);
  return text;
}

std::string factorText(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", factor);
  return text;
}

// Metres per unit of a geographic coordinate system's angles, along a
// parallel and along a meridian at `latitude` (in those units), on its
// ellipsoid: "" or what is wrong.
std::string metresPerAngle(OGRSpatialReferenceH srs, double latitude, double& alongParallel, double& alongMeridian) {
  const double radians = OSRGetAngularUnits(srs, nullptr);
  OGRErr axisError = OGRERR_NONE;
  OGRErr flatteningError = OGRERR_NONE;
  CPLErrorReset();
  const double a = OSRGetSemiMajor(srs, &axisError);
  const double inverseFlattening = OSRGetInvFlattening(srs, &flatteningError);
  if (axisError != OGRERR_NONE || flatteningError != OGRERR_NONE) {
    return "its coordinate system's ellipsoid cannot be read, so its cells cannot be measured" + gdalDetail();
  }
  const double f = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
  const double e2 = f * (2 - f);
  const double phi = latitude * radians;
  const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
  alongParallel = radians * a / std::sqrt(w) * std::fabs(std::cos(phi));
  alongMeridian = radians * a * (1 - e2) / (w * std::sqrt(w));
  return "";
}

// Metres on the ground of a pixel across and down, at the window's centre;
// a pixel of an image without georeferencing counts as square: "" or what
// is wrong.
std::string pixelMetres(const OpenRaster& raster, const Window& window, double& across, double& down) {
  across = 1;
  down = 1;
  if (!raster.georeferenced) return "";
  across = std::fabs(raster.transform[1]);
  down = std::fabs(raster.transform[5]);
  const OGRSpatialReferenceH srs = GDALGetSpatialRef(raster.dataset);
  if (srs != nullptr && OSRIsGeographic(srs)) {
    const double latitude = raster.transform[3] + raster.transform[5] * (window.y0 + window.y1) / 2;
    double alongParallel = 0;
    double alongMeridian = 0;
    if (std::string problem = metresPerAngle(srs, latitude, alongParallel, alongMeridian); !problem.empty()) {
      return problem;
    }
    across *= alongParallel;
    down *= alongMeridian;
  } else if (srs != nullptr) {
    const double metres = OSRGetLinearUnits(srs, nullptr);
    across *= metres;
    down *= metres;
  }
  return "";
}

// Longitudes of a geographic raster moved by a whole turn where that puts
// more of them on the raster: one stored from 0 to 360 degrees, or bounds
// given so for one stored from -180 to 180, meet the region meant.
void wrapLongitudes(const OpenRaster& raster, OGRSpatialReferenceH srs, std::vector<double>& xs) {
  constexpr double PI = 3.14159265358979323846;
  const double turn = 2 * PI / OSRGetAngularUnits(srs, nullptr);
  const double west = raster.transform[0];
  const double east = west + raster.transform[1] * raster.width;
  const auto [low, high] = std::minmax_element(xs.begin(), xs.end());
  const auto overlap = [&](double shift) { return std::min(*high + shift, east) - std::max(*low + shift, west); };
  double best = 0;
  for (const double shift : {turn, -turn}) best = overlap(shift) > overlap(best) ? shift : best;
  for (double& x : xs) x += best;
}

// The bounds in pixels of the north-up raster: "" or what is wrong.
std::string boundsWindow(const OpenRaster& raster, const GridRequest& request, Window& window) {
  const auto [west, south, east, north] = *request.bounds;
  const std::array<double, 6>& t = raster.transform;
  if (!raster.georeferenced) return "has no georeferencing, which --bounds needs";
  std::vector<double> xs;
  std::vector<double> ys;
  if (request.boundsInLonLat) {
    const OGRSpatialReferenceH srs = GDALGetSpatialRef(raster.dataset);
    if (srs == nullptr) return "has no coordinate system, which --bounds-lonlat needs";
    if (std::string problem = toolSystem.gdal.projDataProblem(); !problem.empty()) return "--bounds-lonlat " + problem;
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReferenceH target = OSRClone(srs);
    OSRSetAxisMappingStrategy(target, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH toRaster = OCTNewCoordinateTransformation(wgs84, target);
    // The rectangle's edges, a few points each: a parallel is curved in a
    // projection.
    constexpr int STEPS = 16;
    for (int k = 0; k <= STEPS; ++k) {
      const double u = static_cast<double>(k) / STEPS;
      const double lon = west + (east - west) * u;
      const double lat = south + (north - south) * u;
      for (const auto& [x, y] : {std::pair{lon, south}, std::pair{lon, north}, std::pair{west, lat},
                                 std::pair{east, lat}}) {
        xs.push_back(x);
        ys.push_back(y);
      }
    }
    std::vector<int> good(xs.size(), 0);
    const bool moved = toRaster != nullptr &&
                       OCTTransformEx(toRaster, static_cast<int>(xs.size()), xs.data(), ys.data(), nullptr,
                                      good.data()) != 0;
    if (toRaster != nullptr) OCTDestroyCoordinateTransformation(toRaster);
    OSRDestroySpatialReference(target);
    OSRDestroySpatialReference(wgs84);
    if (!moved || std::find(good.begin(), good.end(), 0) != good.end()) {
      return "--bounds-lonlat cannot be put into its coordinate system";
    }
    if (OSRIsGeographic(srs)) wrapLongitudes(raster, srs, xs);
  } else {
    xs = {west, east};
    ys = {south, north};
  }
  const auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.end());
  const auto [yLow, yHigh] = std::minmax_element(ys.begin(), ys.end());
  // North up: x grows to the east with the column, y to the north against the row.
  const Window asked{(*xLow - t[0]) / t[1], (*yHigh - t[3]) / t[5], (*xHigh - t[0]) / t[1], (*yLow - t[3]) / t[5]};
  window.x0 = std::max(asked.x0, 0.0);
  window.y0 = std::max(asked.y0, 0.0);
  window.x1 = std::min(asked.x1, static_cast<double>(raster.width));
  window.y1 = std::min(asked.y1, static_cast<double>(raster.height));
  char extent[160];
  std::snprintf(extent, sizeof extent, "%.10g %.10g %.10g %.10g", t[0], t[3] + t[5] * raster.height,
                t[0] + t[1] * raster.width, t[3]);
  if (!(window.width() > 0 && window.height() > 0)) {
    return std::string("the bounds lie outside it (its extent: west south east north ") + extent + ")";
  }
  return "";
}

// The region fitted to a square on the ground; `notes` gains what was
// left out, added or stretched: "" or what is wrong.
std::string fitToSquare(const OpenRaster& raster, Fit fit, Window& window, std::vector<std::string>& notes) {
  double across = 0;
  double down = 0;
  if (std::string problem = pixelMetres(raster, window, across, down); !problem.empty()) return problem;
  const double wide = window.width() * across;
  const double high = window.height() * down;
  const double ratio = wide / high;
  if (std::fabs(ratio - 1) <= SQUARE_WITHIN) return "";
  const bool wider = ratio > 1;
  const double factor = wider ? ratio : 1 / ratio;
  // The sides across the longer way, which a crop cuts, and along it, which a pad adds to.
  const char* const crossSides = raster.georeferenced ? "west and on the east" : "left and on the right";
  const char* const alongSides = raster.georeferenced ? "north and on the south" : "top and at the bottom";
  const char* const cutSides = wider ? crossSides : alongSides;
  const char* const padSides = wider ? alongSides : crossSides;
  const std::string shape = "its ground is " + factorText(factor) + (wider ? " times as wide as high" : " times as high as wide");
  if (fit == Fit::CROP) {
    // The largest square, centred: each side loses half of the rest.
    const double part = (1 - 1 / factor) / 2;
    if (wider) {
      const double cut = window.width() * part;
      window.x0 += cut;
      window.x1 -= cut;
    } else {
      const double cut = window.height() * part;
      window.y0 += cut;
      window.y1 -= cut;
    }
    notes.push_back("--fit crop leaves out " + percent(part) + " of its " + (wider ? "width" : "height") +
                    " on the " + cutSides + " (" + shape + "); --fit pad or --fit stretch keeps all of it");
  } else if (fit == Fit::PAD) {
    const double part = (factor - 1) / 2;
    if (wider) {
      const double added = window.height() * part;
      window.y0 -= added;
      window.y1 += added;
    } else {
      const double added = window.width() * part;
      window.x0 -= added;
      window.x1 += added;
    }
    notes.push_back("--fit pad adds " + percent(part / factor) + " of the square on the " + padSides +
                    " at its lowest height (" + shape + ")");
  } else {
    notes.push_back("--fit stretch stretches it " + factorText(factor) + " times " +
                    (wider ? (raster.georeferenced ? "from north to south" : "from top to bottom")
                           : (raster.georeferenced ? "from west to east" : "from left to right")) +
                    " (" + shape + ")");
  }
  return "";
}

}  // namespace

Window wholePixels(const Window& window) {
  Window whole{std::round(window.x0), std::round(window.y0), std::round(window.x1), std::round(window.y1)};
  whole.x1 = std::max(whole.x1, whole.x0 + 1);
  whole.y1 = std::max(whole.y1, whole.y0 + 1);
  return whole;
}

std::string groundRegion(const OpenRaster& raster, const GridRequest& request, Window& window,
                         std::vector<std::string>& notes) {
  window = {0, 0, static_cast<double>(raster.width), static_cast<double>(raster.height)};
  if (request.bounds) {
    if (std::string problem = boundsWindow(raster, request, window); !problem.empty()) return problem;
    window = wholePixels(window);
  }
  if (std::string problem = fitToSquare(raster, request.fit, window, notes); !problem.empty()) return problem;
  // Whole pixels: GDAL's reads round a window's fractions their own way.
  window = wholePixels(window);
  return "";
}

std::string groundCellMetres(const OpenRaster& raster, const Window& window, int size, double& metres) {
  metres = 0;
  if (!raster.georeferenced) return "";
  double across = 0;
  double down = 0;
  if (std::string problem = pixelMetres(raster, window, across, down); !problem.empty()) return problem;
  metres = (window.width() * across + window.height() * down) / 2 / size;
  return "";
}
