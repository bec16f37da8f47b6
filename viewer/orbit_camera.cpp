// The orbit camera's arithmetic: the eye from the angles, the view and the
// perspective as GLU makes them, the framing, and the moves of the mouse and
// the keys with their bounds.
#include "orbit_camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;
// The share of the window's half-extent that the framed landscape may fill:
// a narrow border stays around it.
constexpr double FRAMED_SHARE = 0.95;
// The samples of the turntable's rim that the framing checks.
constexpr int RIM_SAMPLES = 720;
// The far plane at most this many times the near one: what a 16-bit depth
// buffer still tells apart across a landscape.
constexpr double DEPTH_RANGE = 10000;

double radians(double degrees) { return degrees * PI / 180; }
double degrees(double radians) { return radians * 180 / PI; }

Point3 plus(const Point3& a, const Point3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point3 minus(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point3 times(const Point3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Point3& a) { return std::sqrt(dot(a, a)); }
Point3 cross(const Point3& a, const Point3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The unit vector from the target toward the eye.
Point3 backward(double azimuth, double elevation) {
  const double a = radians(azimuth);
  const double e = radians(elevation);
  return {std::cos(e) * std::sin(a), std::sin(e), -std::cos(e) * std::cos(a)};
}

// The picture's up: in the vertical plane of the line of sight, square to
// it; straight down it faces away from the eye's bearing.
Point3 upward(double azimuth, double elevation) {
  const double a = radians(azimuth);
  const double e = radians(elevation);
  return {-std::sin(e) * std::sin(a), std::cos(e), std::sin(e) * std::cos(a)};
}

double aspectOf(const OrbitCamera& camera) {
  return camera.viewportHeight > 0 && camera.viewportWidth > 0
             ? static_cast<double>(camera.viewportWidth) / camera.viewportHeight
             : 1;
}

Point3 eyeOf(const OrbitCamera& camera) {
  return plus(camera.target, times(backward(camera.azimuth, camera.elevation), camera.distance));
}

Point3 middleOf(const Box& box) {
  return {(box.low[0] + box.high[0]) / 2, (box.low[1] + box.high[1]) / 2,
          (box.low[2] + box.high[2]) / 2};
}

// What the framed eye looks at: the middle of the landscape at its lowest
// height. Every ground point lies at or above it, so a view that reaches
// that level inside the landscape's edges shows ground wherever it looks.
Point3 footOf(const Box& box) {
  return {(box.low[0] + box.high[0]) / 2, box.low[1], (box.low[2] + box.high[2]) / 2};
}

// The distance from a point to the box (0 inside), and to its farthest corner.
double nearestInBox(const Box& box, const Point3& point) {
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double outside = std::max({box.low[k] - point[k], 0.0, point[k] - box.high[k]});
    sum += outside * outside;
  }
  return std::sqrt(sum);
}
double farthestInBox(const Box& box, const Point3& point) {
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double far = std::max(std::abs(box.low[k] - point[k]), std::abs(box.high[k] - point[k]));
    sum += far * far;
  }
  return std::sqrt(sum);
}

// How high above the ground the eye stays: a hundredth of its distance, and
// never less than a quarter of the nearest zoom.
double clearance(const OrbitCamera& camera, const Landscape& landscape) {
  return std::max(camera.distance / 100,
                  NEAREST_DISTANCE / 4 * framedUnit(landscape, aspectOf(camera)));
}

// An eye over the grid that would sit below the ground (or within its
// clearance) is lifted; the elevation and the distance follow from where it
// is then, the azimuth stays.
void keepAboveGround(OrbitCamera& camera, const Landscape& landscape) {
  Point3 eye = eyeOf(camera);
  if (!overGrid(landscape, eye[0], eye[2])) return;
  const double lowest =
      groundHeight(landscape, camera.exaggeration, eye[0], eye[2]) + clearance(camera, landscape);
  if (!(eye[1] < lowest)) return;
  eye[1] = lowest;
  const Point3 offset = minus(eye, camera.target);
  const double across = std::hypot(offset[0], offset[2]);
  camera.distance = length(offset);
  camera.elevation =
      std::clamp(degrees(std::atan2(offset[1], across)), LOWEST_ELEVATION, HIGHEST_ELEVATION);
}

// The gluPerspective matrix, column-major.
std::array<double, 16> perspective(double fieldOfView, double aspect, double near, double far) {
  const double f = 1 / std::tan(radians(fieldOfView) / 2);
  std::array<double, 16> m{};
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (far + near) / (near - far);
  m[11] = -1;
  m[14] = 2 * far * near / (near - far);
  return m;
}

// The gluLookAt matrix, column-major, then the exaggeration about the base:
// y becomes exaggeration × y + base × (1 − exaggeration).
std::array<double, 16> lookAt(const Point3& eye, const Point3& target, const Point3& up,
                              double exaggeration, double base) {
  const Point3 forward = times(minus(target, eye), 1 / length(minus(target, eye)));
  Point3 side = cross(forward, up);
  side = times(side, 1 / length(side));
  const Point3 top = cross(side, forward);
  std::array<double, 16> m{};
  for (std::size_t k = 0; k < 3; ++k) {
    m[4 * k + 0] = side[k];
    m[4 * k + 1] = top[k];
    m[4 * k + 2] = -forward[k];
  }
  m[12] = -dot(side, eye);
  m[13] = -dot(top, eye);
  m[14] = dot(forward, eye);
  m[15] = 1;
  const double lift = base * (1 - exaggeration);
  for (std::size_t row = 0; row < 4; ++row) {
    m[12 + row] += lift * m[4 + row];
    m[4 + row] *= exaggeration;
  }
  return m;
}

// The eye-space coordinates of a point: right, up and ahead of the eye.
Point3 inEyeSpace(const OrbitView& view, const Point3& point) {
  const Point3 forward = times(minus(view.target, view.eye), 1 / length(minus(view.target, view.eye)));
  const Point3 side = cross(forward, view.up);
  const Point3 offset = minus(point, view.eye);
  return {dot(offset, side), dot(offset, view.up), dot(offset, forward)};
}

// Where the ray from the eye meets the level y; false when it runs level,
// away from it, or farther than `reach`.
bool meetLevel(const Point3& eye, const Point3& direction, double y, double reach, Point3& point) {
  if (direction[1] == 0) return false;
  const double t = (y - eye[1]) / direction[1];
  if (!(t > 0) || t * length(direction) > reach) return false;
  point = plus(eye, times(direction, t));
  return true;
}

}  // namespace

OrbitView orbitView(const OrbitCamera& camera, const Landscape& landscape) {
  OrbitView view;
  view.target = camera.target;
  view.eye = eyeOf(camera);
  view.up = upward(camera.azimuth, camera.elevation);
  view.aspect = aspectOf(camera);
  view.viewportWidth = camera.viewportWidth;
  view.viewportHeight = camera.viewportHeight;
  view.exaggeration = camera.exaggeration;
  view.base = landscape.base;
  const Box box = shownBox(landscape, camera.exaggeration);
  view.farPlane = farthestInBox(box, view.eye) * 1.01;
  view.nearPlane = nearestInBox(box, view.eye) * 0.99;
  if (view.nearPlane == 0 && overGrid(landscape, view.eye[0], view.eye[2])) {
    view.nearPlane =
        (view.eye[1] - groundHeight(landscape, camera.exaggeration, view.eye[0], view.eye[2])) / 2;
  }
  view.nearPlane = std::max(view.nearPlane, view.farPlane / DEPTH_RANGE);
  view.projection = perspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
  view.modelView = lookAt(view.eye, view.target, view.up, view.exaggeration, view.base);
  return view;
}

bool projectPoint(const OrbitView& view, const Point3& point, Pixel& pixel) {
  const Point3 seen = inEyeSpace(view, point);
  if (!(seen[2] > 0)) return false;
  const double tangent = std::tan(radians(view.fieldOfView) / 2);
  const double x = seen[0] / (seen[2] * tangent * view.aspect);
  const double y = seen[1] / (seen[2] * tangent);
  pixel = {(x + 1) / 2 * view.viewportWidth, (1 - y) / 2 * view.viewportHeight};
  return true;
}

Point3 rayThrough(const OrbitView& view, Pixel pixel) {
  const Point3 forward = times(minus(view.target, view.eye), 1 / length(minus(view.target, view.eye)));
  const Point3 side = cross(forward, view.up);
  const double tangent = std::tan(radians(view.fieldOfView) / 2);
  const double x = (2 * pixel.x / view.viewportWidth - 1) * tangent * view.aspect;
  const double y = (1 - 2 * pixel.y / view.viewportHeight) * tangent;
  return plus(forward, plus(times(side, x), times(view.up, y)));
}

double framedDistance(const Landscape& landscape, double exaggeration, double elevation,
                      double aspect) {
  // Seen from any azimuth, the turning landscape fills the cylinder about
  // the vertical through its foot that reaches its corners: its two rims
  // are the farthest points out, so the distance that keeps both rims in
  // the window keeps the landscape in at every azimuth.
  const Box box = shownBox(landscape, exaggeration);
  const double radius = std::hypot(landscape.halfWidth, landscape.halfDepth);
  const double height = box.high[1] - box.low[1];
  const Point3 back = backward(OPENING_AZIMUTH, elevation);
  const Point3 up = upward(OPENING_AZIMUTH, elevation);
  const Point3 side = cross(times(back, -1), up);
  const double tangentY = std::tan(radians(FIELD_OF_VIEW_DEGREES) / 2) * FRAMED_SHARE;
  const double tangentX = tangentY * aspect;
  double distance = 0;
  for (int n = 0; n < RIM_SAMPLES; ++n) {
    const double angle = 2 * PI * n / RIM_SAMPLES;
    for (const double y : {0.0, height}) {
      const Point3 rim{radius * std::cos(angle), y, radius * std::sin(angle)};
      const double ahead = dot(rim, back);
      distance = std::max({distance, ahead + std::abs(dot(rim, side)) / tangentX,
                           ahead + std::abs(dot(rim, up)) / tangentY});
    }
  }
  return distance * 1.001;  // what the samples between may ask more
}

double framedUnit(const Landscape& landscape, double aspect) {
  return framedDistance(landscape, 1, OPENING_ELEVATION, aspect);
}

void frameLandscape(OrbitCamera& camera, const Landscape& landscape) {
  camera.target = footOf(shownBox(landscape, camera.exaggeration));
  camera.distance = framedDistance(landscape, camera.exaggeration, camera.elevation, aspectOf(camera));
}

void placeCamera(OrbitCamera& camera, const Landscape& landscape, double azimuth, double elevation,
                 double distanceInUnits) {
  camera.target = footOf(shownBox(landscape, camera.exaggeration));
  camera.azimuth = 0;
  camera.elevation = elevation;
  camera.distance = distanceInUnits * framedUnit(landscape, aspectOf(camera));
  orbitBy(camera, landscape, azimuth, 0);
}

void aimAtGridPoint(OrbitCamera& camera, const Landscape& landscape, double column, double row) {
  const SurfaceFrame& frame = landscape.frame;
  const double x = (std::clamp(column, 1.0, static_cast<double>(landscape.grid.columns)) - frame.middleColumn) *
                   frame.scale;
  const double z = (std::clamp(row, 1.0, static_cast<double>(landscape.grid.rows)) - frame.middleRow) * frame.scale;
  camera.target = {x, groundHeight(landscape, camera.exaggeration, x, z), z};
  keepAboveGround(camera, landscape);
}

void orbitBy(OrbitCamera& camera, const Landscape& landscape, double azimuthDegrees,
             double elevationDegrees) {
  double azimuth = std::fmod(camera.azimuth + azimuthDegrees, 360.0);
  if (azimuth < 0) azimuth += 360;
  camera.azimuth = azimuth;
  camera.elevation =
      std::clamp(camera.elevation + elevationDegrees, LOWEST_ELEVATION, HIGHEST_ELEVATION);
  keepAboveGround(camera, landscape);
}

bool groundAt(const OrbitCamera& camera, const Landscape& landscape, Pixel pixel, Point3& point) {
  const OrbitView view = orbitView(camera, landscape);
  return rayHitsGround(landscape, camera.exaggeration, view.eye, rayThrough(view, pixel), point);
}

void zoomToward(OrbitCamera& camera, const Landscape& landscape, Pixel pixel, double factor) {
  if (!(factor > 0) || factor == 1) return;
  Point3 fixed{};
  if (!groundAt(camera, landscape, pixel, fixed)) fixed = camera.target;
  const Point3 eye = eyeOf(camera);
  const double unit = framedUnit(landscape, aspectOf(camera));
  // Every point of the picture keeps its place but the fixed one's
  // surroundings grow: the eye and the target move along their lines from
  // the fixed point, `stretch` times as far from it.
  double stretch = 1 / factor;
  if (factor > 1) {
    const double reach = length(minus(eye, fixed));
    stretch = std::min(1.0, std::max(stretch, NEAREST_DISTANCE * unit / reach));
  } else {
    const Point3 middle = middleOf(shownBox(landscape, camera.exaggeration));
    const auto farEnough = [&](double s) {
      return length(minus(plus(fixed, times(minus(eye, fixed), s)), middle)) > FARTHEST_DISTANCE * unit;
    };
    if (farEnough(1)) return;
    if (farEnough(stretch)) {
      double inside = 1;
      for (int halving = 0; halving < 50; ++halving) {
        const double s = (inside + stretch) / 2;
        (farEnough(s) ? stretch : inside) = s;
      }
      stretch = inside;
    }
  }
  camera.target = plus(fixed, times(minus(camera.target, fixed), stretch));
  camera.distance *= stretch;
  keepAboveGround(camera, landscape);
  settleTarget(camera, landscape);
}

Grab grabAt(const OrbitCamera& camera, const Landscape& landscape, Pixel pixel) {
  Grab grab;
  const OrbitView view = orbitView(camera, landscape);
  const Point3 ray = rayThrough(view, pixel);
  grab.held = rayHitsGround(landscape, camera.exaggeration, view.eye, ray, grab.point) ||
              meetLevel(view.eye, ray, camera.target[1],
                        2 * FARTHEST_DISTANCE * framedUnit(landscape, view.aspect), grab.point);
  return grab;
}

void dragTo(OrbitCamera& camera, const Landscape& landscape, const Grab& grab, Pixel pixel) {
  if (!grab.held) return;
  const OrbitView view = orbitView(camera, landscape);
  Point3 under{};
  if (!meetLevel(view.eye, rayThrough(view, pixel), grab.point[1],
                 2 * FARTHEST_DISTANCE * framedUnit(landscape, view.aspect), under)) {
    return;
  }
  camera.target[0] = std::clamp(camera.target[0] + grab.point[0] - under[0], -landscape.halfWidth,
                                landscape.halfWidth);
  camera.target[2] = std::clamp(camera.target[2] + grab.point[2] - under[2], -landscape.halfDepth,
                                landscape.halfDepth);
  keepAboveGround(camera, landscape);
}

void settleTarget(OrbitCamera& camera, const Landscape& landscape) {
  const Point3 eye = eyeOf(camera);
  const Point3 ahead = minus(camera.target, eye);
  Point3 hit{};
  if (!rayHitsGround(landscape, camera.exaggeration, eye, ahead, hit)) return;
  const double distance = length(minus(hit, eye));
  if (distance < NEAREST_DISTANCE * framedUnit(landscape, aspectOf(camera))) return;
  camera.target = hit;
  camera.distance = distance;
}

void setExaggeration(OrbitCamera& camera, const Landscape& landscape, double exaggeration) {
  const double next = std::clamp(exaggeration, LEAST_EXAGGERATION, GREATEST_EXAGGERATION);
  camera.target[1] = landscape.base + (camera.target[1] - landscape.base) * next / camera.exaggeration;
  camera.exaggeration = next;
  keepAboveGround(camera, landscape);
}
