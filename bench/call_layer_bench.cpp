// glVertex3f through the call layer (the double-precision vector converted to
// floats, the bound pointer called) against the same conversion and a direct
// call through a function pointer, 10^8 calls each, into the same empty
// function in another translation unit. Prints the best of five rounds of
// each side and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "call_layer.h"
#include "empty_gl.h"
#include "entry_points.h"

namespace {

constexpr long CALLS = 100000000;
constexpr int ROUNDS = 5;

using Vertex3f = void(HALDRUN_API*)(float, float, float);

// The position changes with every call, as the terrain's corners do.
call::Vec3 positionOf(long i) {
  const double column = static_cast<double>(i & 255);
  return {column - 128.0, static_cast<double>(i & 15), 128.0 - column};
}

double secondsThroughCallLayer() {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < CALLS; ++i) call::glVertex3f(positionOf(i));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double secondsDirect(Vertex3f vertex) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < CALLS; ++i) {
    const call::Vec3 position = positionOf(i);
    vertex(static_cast<float>(position[0]), static_cast<float>(position[1]),
           static_cast<float>(position[2]));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  bound.glVertex3f = &emptyVertex3f;
  Vertex3f volatile pointer = &emptyVertex3f;  // opaque to the optimiser
  double layer = 1e9;
  double direct = 1e9;
  for (int round = 0; round < ROUNDS; ++round) {
    direct = std::min(direct, secondsDirect(pointer));
    layer = std::min(layer, secondsThroughCallLayer());
  }
  const double perCall = 1e9 / static_cast<double>(CALLS);
  std::printf("glVertex3f, %ld calls, best of %d rounds\n", CALLS, ROUNDS);
  std::printf("  call layer     %.3f s  %.3f ns/call\n", layer, layer * perCall);
  std::printf("  direct pointer %.3f s  %.3f ns/call\n", direct, direct * perCall);
  std::printf("  ratio          %.3fx\n", layer / direct);
  return 0;
}
