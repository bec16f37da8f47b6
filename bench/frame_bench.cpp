// The frame routine of build C (grid step 1) on a 256 x 256 terrain against
// empty GL functions, side by side with hand-written frames that call the
// bound entry points directly with the same arguments; and the number of
// heap allocations per frame, counted by replacing operator new and, with
// glibc, malloc.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "binding.h"
#include "cube_outline.h"
#include "entry_points.h"
#include "frame_bench_empty_gl.h"
#include "frame_renderer.h"
#include "platform_types.h"
#include "scene.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

constexpr std::int64_t GRID = 256;
constexpr std::int64_t STEP = 1;

std::vector<double> terrainHeights() {
  std::vector<double> heights(static_cast<std::size_t>(GRID * GRID));
  for (std::size_t n = 0; n < heights.size(); ++n) heights[n] = static_cast<double>(n % 97) * 0.5;
  return heights;
}

void setScene(const std::vector<double>& heights) {
  scene = SceneState(static_cast<int>(STEP));
  scene.columnCount = GRID;
  scene.rowCount = GRID;
  scene.heights = heights.data();
  scene.heightCount = heights.size();
}

// The same frame, written out by hand against the bound pointers: with the
// scene's constants read at run time as the rules have them (the same
// arithmetic as the frame routine, only the call layer left out), or with
// them folded in at compile time (scale 1, offset 128).
struct HandState {
  double eyeX = 256;
  bool positive = true;
};

template <bool FOLDED>
void handWrittenFrame(HandState& state, const double* heights) {
  static const std::array<float, 4> ambient{1.0f, 1.0f, 1.0f, 0.0f};
  static const std::array<float, 4> specular{0.1f, 0.1f, 1.0f, 0.0f};
  bound.glClear(0x4100);
  bound.glPushMatrix();
  bound.glLoadIdentity();
  bound.glMaterialfv(0x0408, 0x1200, ambient.data());
  bound.glMaterialfv(0x0408, 0x1202, specular.data());
  bound.glColor3f(1.0f, 1.0f, 1.0f);
  bound.gluLookAt(state.eyeX, 256, 256, 0, 0, 0, 0, 1, 0);
  if (state.positive) {
    state.eyeX += 5;
    if (state.eyeX >= 512) state.positive = false;
  } else {
    state.eyeX -= 5;
    if (state.eyeX <= -512) state.positive = true;
  }
  bound.glPolygonMode(0x0404, 0x1B02);
  bound.glBegin(7);
  const double gridScale = FOLDED ? 1.0 : scene.gridScale;
  const double centreOffset = FOLDED ? 128.0 : scene.centreOffset;
  const double heightScale = FOLDED ? 1.0 : scene.heightScale;
  for (std::int64_t j = 1; j <= GRID - 1; j += STEP) {
    const double* nearRow = heights + (j == 1 ? 0 : (j - 1) * GRID - 1);
    const double* farRow = heights + ((j + STEP - 1) * GRID - 1);
    const auto zNear = static_cast<float>(static_cast<double>(j) * gridScale - centreOffset);
    const auto zFar = static_cast<float>(static_cast<double>(j + STEP) * gridScale - centreOffset);
    auto xLeft = static_cast<float>(gridScale - centreOffset);
    for (std::int64_t i = 1; i <= GRID - 1; i += STEP) {
      const auto xRight =
          static_cast<float>(static_cast<double>(i + STEP) * gridScale - centreOffset);
      bound.glColor3f(1.0f, 1.0f, 1.0f);
      bound.glVertex3f(xRight, static_cast<float>(heightScale * nearRow[i + STEP]), zNear);
      bound.glVertex3f(xLeft, static_cast<float>(heightScale * nearRow[i]), zNear);
      bound.glVertex3f(xLeft, static_cast<float>(heightScale * farRow[i]), zFar);
      bound.glVertex3f(xRight, static_cast<float>(heightScale * farRow[i + STEP]), zFar);
      xLeft = xRight;
    }
  }
  bound.glEnd();
  bound.glBegin(1);
  bound.glColor3f(0.0f, 1.0f, 0.0f);
  bound.glVertex3f(-128, 0, 0);
  bound.glVertex3f(128, 0, 0);
  bound.glVertex3f(0, -128, 0);
  bound.glVertex3f(0, 128, 0);
  bound.glVertex3f(0, 0, -128);
  bound.glVertex3f(0, 0, 128);
  bound.glEnd();
  bound.glPolygonMode(0x0408, 0x1B01);
  bound.glBegin(7);
  for (const CubeFace& face : CUBE) {
    bound.glNormal3f(static_cast<float>(face.normal[0]), static_cast<float>(face.normal[1]),
                     static_cast<float>(face.normal[2]));
    for (const CubeCorner& corner : face.corners) {
      bound.glTexCoord2f(static_cast<float>(corner.texture[0]),
                         static_cast<float>(corner.texture[1]));
      bound.glVertex3f(static_cast<float>(corner.position[0]),
                       static_cast<float>(corner.position[1]),
                       static_cast<float>(corner.position[2]));
    }
  }
  bound.glEnd();
  bound.glPopMatrix();
}

void frameRoutine(benchmark::State& state) {
  const std::vector<double> heights = terrainHeights();
  setScene(heights);
  const std::uint64_t before = allocations.load();
  for (auto _ : state) drawFrame();
  state.counters["allocations/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(frameRoutine)->Unit(benchmark::kMicrosecond);

template <bool FOLDED>
void handWritten(benchmark::State& state) {
  const std::vector<double> heights = terrainHeights();
  setScene(heights);
  HandState hand;
  const std::uint64_t before = allocations.load();
  for (auto _ : state) handWrittenFrame<FOLDED>(hand, heights.data());
  state.counters["allocations/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
void handWrittenLoop(benchmark::State& state) { handWritten<false>(state); }
void handWrittenFolded(benchmark::State& state) { handWritten<true>(state); }
BENCHMARK(handWrittenLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(handWrittenFolded)->Unit(benchmark::kMicrosecond);

// The console report, and at its end the ratio of the two medians (or of the
// two single runs without repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name][median] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double routine = pick("frameRoutine");
    for (const char* hand : {"handWrittenLoop", "handWrittenFolded"}) {
      const double time = pick(hand);
      if (routine > 0 && time > 0) std::printf("frameRoutine / %s: %.3f\n", hand, routine / time);
    }
  }

 private:
  double pick(const std::string& name) {
    auto& byKind = times_[name];
    return byKind.count(true) ? byKind[true] : byKind[false];
  }
  std::map<std::string, std::map<bool, double>> times_;
};

}  // namespace

// Counting allocators for the whole program.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Out of line, so that the compiler does not pair a free seen through
// inlining with operator new and call it a mismatch.
[[gnu::noinline]] static void release(void* p) noexcept { std::free(p); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

#if defined(__GLIBC__)
// glibc lets a program interpose malloc; these count and hand on to glibc's own.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  ++allocations;
  return __libc_realloc(p, size);
}
}
#endif

int main(int argc, char** argv) {
  pointBoundAtEmptyGl();
  benchmark::Initialize(&argc, argv);

  // Allocations over many frames, outside any timing.
  const std::vector<double> heights = terrainHeights();
  setScene(heights);
  constexpr int FRAMES = 1000;
  const std::uint64_t before = allocations.load();
  for (int n = 0; n < FRAMES; ++n) drawFrame();
  const std::uint64_t counted = allocations.load() - before;
  std::printf("heap allocations in %d frames: %llu (%.3f per frame)\n", FRAMES,
              static_cast<unsigned long long>(counted),
              static_cast<double>(counted) / FRAMES);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
