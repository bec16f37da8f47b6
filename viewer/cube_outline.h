// The cube outline that every frame draws around the scene: its six faces,
// each with its normal and four corners (texture coordinate, position).
#pragma once

#include <array>

#include "call_layer.h"

struct CubeCorner {
  call::Vec2 texture;
  call::Vec3 position;
};
struct CubeFace {
  call::Vec3 normal;
  std::array<CubeCorner, 4> corners;
};

// The cube of half edge 512 around the origin, face by face.
constexpr std::array<CubeFace, 6> CUBE{{
    {{0, 0, 1},
     {{{{1, 0}, {512, 512, 512}},
       {{0, 0}, {-512, 512, 512}},
       {{0, 1}, {-512, -512, 512}},
       {{1, 1}, {512, -512, 512}}}}},
    {{0, 0, -1},
     {{{{1, 1}, {-512, -512, -512}},
       {{1, 0}, {-512, 512, -512}},
       {{0, 0}, {512, 512, -512}},
       {{0, 1}, {512, -512, -512}}}}},
    {{0, 1, 0},
     {{{{1, 1}, {512, 512, 512}},
       {{1, 0}, {512, 512, -512}},
       {{0, 0}, {-512, 512, -512}},
       {{0, 1}, {-512, 512, 512}}}}},
    {{0, -1, 0},
     {{{{1, 0}, {-512, -512, -512}},
       {{0, 0}, {512, -512, -512}},
       {{0, 1}, {512, -512, 512}},
       {{1, 1}, {-512, -512, 512}}}}},
    {{1, 0, 0},
     {{{{0, 0}, {512, 512, 512}},
       {{0, 1}, {512, -512, 512}},
       {{1, 1}, {512, -512, -512}},
       {{1, 0}, {512, 512, -512}}}}},
    {{-1, 0, 0},
     {{{{0, 1}, {-512, -512, -512}},
       {{1, 1}, {-512, -512, 512}},
       {{1, 0}, {-512, 512, 512}},
       {{0, 0}, {-512, 512, -512}}}}},
}};
