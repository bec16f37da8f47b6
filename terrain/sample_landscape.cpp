// The sample landscape: value noise over a hash of lattice points, hills
// and a river valley, and its record through the one writer.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "terrain_file.h"
#include "terrain_writer.h"

namespace sample_landscape {

namespace {

constexpr double PI = std::numbers::pi;

// A hash of a lattice point to [0, 1).
double latticeValue(std::int64_t x, std::int64_t y, std::uint32_t octave) {
  // The unsigned casts make negative coordinates wrap in a defined way, and the octave term gives
  // the same lattice point a different value in each octave.
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15u ^
                    static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Fu ^ octave * 0x165667B19E3779F9u;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9u;
  h ^= h >> 29;
  // The shift leaves 53 bits, which a double holds exactly, so the cast can't round up.
  return static_cast<double>(h >> 11) / EXACT_WHOLE_LIMIT;
}

// Slope is zero at t = 0 and t = 1, so neighbouring cells meet without a crease; 0.25 gives
// 0.15625.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise: the lattice values smoothly interpolated, in [0, 1).
double valueNoise(double x, double y, std::uint32_t octave) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx);
  const auto iy = static_cast<std::int64_t>(fy);
  const double tx = smooth(x - fx);
  const double ty = smooth(y - fy);
  const double top = latticeValue(ix, iy, octave) * (1 - tx) + latticeValue(ix + 1, iy, octave) * tx;
  const double bottom =
      latticeValue(ix, iy + 1, octave) * (1 - tx) + latticeValue(ix + 1, iy + 1, octave) * tx;
  return top * (1 - ty) + bottom * ty;
}

}  // namespace

double height(double u, double v) {
  double noise = 0;
  double amplitude = 0.5;
  double frequency = 5;
  // Amplitudes 0.5 down to 0.03125 add up to 0.96875, which bounds the noise.
  for (std::uint32_t octave = 0; octave < 5; ++octave) {
    noise += amplitude * valueNoise(u * frequency, v * frequency, octave);
    amplitude *= 0.5;
    frequency *= 2;
  }
  const double hills = 0.5 + 0.3 * std::sin(2 * PI * (1.2 * u + 0.3)) * std::sin(2 * PI * (0.9 * v + 0.1)) +
                       0.15 * std::sin(2 * PI * (2.1 * u - 1.6 * v));
  // The u of the river's centre line at this v, between 0.26 and 0.74.
  const double river = 0.5 + 0.2 * std::sin(2 * PI * (0.9 * v + 0.15)) + 0.04 * std::sin(2 * PI * 2.3 * v);
  const double distance = (u - river) / 0.1;
  const double valley = 1 - std::exp(-distance * distance);
  // On the centre line valley is 0, so a tenth of the relief remains, at most about 1.8 after the
  // offset; far away the sum can pass 80, hence the clamp.
  const double h = ((0.7 * hills + 0.6 * noise) * (0.1 + 0.9 * valley) - 0.1) * 72;
  return h < 0 ? 0 : (h > 60 ? 60 : h);
}

bool writeTerrain(std::FILE* out, int size) {
  // Dividing by size - 1 puts the last point at exactly 1; a single point divides by 1, not 0.
  const double span = size > 1 ? size - 1 : 1;
  const auto heightAt = [span](int row, int column) { return height(column / span, row / span); };
  return writeTerrainRecord(out, size, size, 2, heightAt) == 0;
}

}  // namespace sample_landscape
