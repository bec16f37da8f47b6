// Build S's terrain: the same grid as build C's, drawn as a solid,
// depth-tested surface whose brightness is a hillshade (light from the
// northwest, 45 degrees up) and whose colour follows the height. Colours are
// worked out on the CPU and go with the vertices into one display list the
// first time the render state is set up; a frame then sends one glCallList.
// Where the list would cost more memory than the build allows, the colours
// are worked out once after loading and the same calls are sent in
// immediate mode every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Light and colour of the surface.
constexpr double HILLSHADE_ALTITUDE_DEGREES = 45;
constexpr double AMBIENT_FLOOR = 0.25;  // the brightness of a slope facing away from the light
// A display list may cost this much per height of the terrain, and at most
// LARGEST_LIST_BYTES in all, which leaves a 32-bit process room for the
// graphics library's own copies while it compiles; beyond that the surface
// is drawn in immediate mode.
constexpr double LIST_BYTES_PER_HEIGHT_ALLOWED = 48;
constexpr double LARGEST_LIST_BYTES = 256.0 * 1024 * 1024;
// What the graphics library keeps per vertex of a compiled list (position
// and colour), rounded up: Mesa's llvmpipe grew by 20 (64-bit) to 22
// (32-bit) bytes per vertex at its peak.
constexpr double LIST_BYTES_PER_VERTEX = 24;

using SurfaceColour = std::array<std::uint8_t, 3>;

struct ShadedSurface {
  // The drawn heights' range, which the colour by height spans.
  double lowest = 0;
  double highest = 0;
  // One colour per grid point, row after row, for immediate mode; empty
  // where a list holds them, or where they are worked out as they are sent
  // (a grid far larger than its heights list, or no memory for them).
  std::vector<SurfaceColour> colours;
  bool listTried = false;  // a list is made at most once
  std::uint32_t list = 0;  // the compiled surface; 0 for immediate mode
};
extern ShadedSurface shadedSurface;

// After the terrain has been adopted into the scene: the range of heights
// and, for immediate mode, the colours of every grid point.
void prepareShadedSurface();

// With the rendering context current: the surface into one display list,
// the first time only and where it fits; leaves the depth test on.
void setUpShadedSurface();

// The terrain of one frame: the list, or the same calls in immediate mode.
void drawShadedSurface();

// The colour of a grid point worked out from the heights around it (for
// the tests and for the immediate mode without stored colours).
SurfaceColour surfaceColourAt(std::int64_t column, std::int64_t row);
