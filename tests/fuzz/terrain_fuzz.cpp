// The fuzz target of the terrain file: reads the input with the viewer's
// reader, checks the record as the start-up does for every build, and draws
// each accepted terrain with the frame renderer as that build does (build S
// its shaded surface: mesh, colours, texture image), so that the sanitizers
// see every height it reads. Besides crashes, leaks and undefined
// behaviour it stops on:
// - a read whose outcome (status, value, look-ahead, failure, or where the
//   file is left) differs from reading the same bytes one character at a
//   time from a positionable file;
// - a list held as a list of values although all its elements are numbers;
// - a read whose heap peak exceeds the bound of its file's size, counted in
//   live bytes (the sanitizers' realloc moves every block it grows, so a
//   growth counts as old and new array together, as in a C runtime that
//   copies a growing block);
// - a refusal that does not name the file.
//
// The first input byte chooses how the file is read; the rest is the file.
//   bits 0-2: the block size, from BLOCK_SIZES
//   bit 3:    the file can't be positioned (ftell fails, as on a pipe)
//   bit 4:    the platform gives no texture or list names, so build S draws
//             with its fallbacks (coloured points, the calls every frame)
//   bits 5-6: where a positionable file says its end is, from STATED_ENDS:
//             at its end, or, as a file that grows or shrinks while it is
//             read, before it, at 0 (as /proc's files do) or beyond it
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding.h"
#include "entry_points.h"
#include "frame_renderer.h"
#include "terrain_file.h"
#include "scene.h"
#include "shaded_surface.h"
#include "startup.h"
#include "terrain_drawer.h"
#include "test_streams.h"

namespace {

constexpr std::array<std::size_t, 8> BLOCK_SIZES{1, 2, 3, 7, 16, 64, 4096, READ_BLOCK_SIZE};
constexpr unsigned char UNPOSITIONABLE = 8;
constexpr unsigned char NO_NAMES = 16;
constexpr int STATED_END_SHIFT = 5;

// The length a file of `length` bytes says it has.
enum class StatedEnd : std::uint8_t { EXACT, BEFORE, ZERO, BEYOND };
std::int64_t statedLength(StatedEnd end, std::size_t length) {
  const auto size = static_cast<std::int64_t>(length);
  switch (end) {
    case StatedEnd::BEFORE: return size / 3;
    case StatedEnd::ZERO: return 0;
    case StatedEnd::BEYOND: return 2 * size + 1;
    case StatedEnd::EXACT: break;
  }
  return size;
}
using Accepted = std::array<bool, std::size(BUILDS)>;

// The reader's heap bound: 24 bytes per byte of the file, its block, and a
// little fixed room.
constexpr std::size_t HEAP_BYTES_PER_FILE_BYTE = 24;
constexpr std::size_t FIXED_HEAP_BYTES = 64 * 1024;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "terrain-fuzz: %s\n", what);
  std::abort();
}

// The heap in use while a meter runs, and its peak, from the sanitizer's
// allocation hooks (a reallocation counts old and new block together).
struct HeapMeter {
  bool running = false;
  std::int64_t inUse = 0;
  std::int64_t peak = 0;
};
HeapMeter meter;

void countAllocation(const volatile void* /*block*/, std::size_t size) {
  if (!meter.running) return;
  meter.inUse += static_cast<std::int64_t>(size);
  meter.peak = std::max(meter.peak, meter.inUse);
}

void countRelease(const volatile void* block) {
  if (!meter.running || block == nullptr) return;
  const void* owned = const_cast<const void*>(block);
  if (__sanitizer_get_ownership(owned)) {
    meter.inUse -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(owned));
  }
}

ReadResult meteredRead(std::FILE* file, std::size_t blockSize, std::int64_t& peak) {
  meter = HeapMeter{true, 0, 0};
  ReadResult read = readValue(file, blockSize);
  meter.running = false;
  peak = meter.peak;
  return read;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two values are the same: the same shape, every number bit for bit, and
// each list held the same way.
bool sameValue(ValueView a, ValueView b) {
  std::vector<std::pair<ValueView, ValueView>> pending{{a, b}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x.isNumber() != y.isNumber()) return false;
    if (x.isNumber()) {
      if (!sameBits(x.number(), y.number())) return false;
      continue;
    }
    if (x.size() != y.size() || x.isNumberList() != y.isNumberList()) return false;
    for (std::size_t k = 1; k <= x.size(); ++k) pending.emplace_back(x.element(k), y.element(k));
  }
  return true;
}

// Every list of the value whose elements are all numbers is a number list.
bool numberListsAreContiguous(ValueView value) {
  std::vector<ValueView> pending{value};
  while (!pending.empty()) {
    const ValueView list = pending.back();
    pending.pop_back();
    if (list.isNumber() || list.isNumberList()) continue;
    bool holdsList = false;
    for (std::size_t k = 1; k <= list.size(); ++k) {
      const ValueView element = list.element(k);
      holdsList = holdsList || element.isList();
      if (element.isList()) pending.push_back(element);
    }
    if (!holdsList) return false;
  }
  return true;
}

// The same outcome. A file that can't be positioned gives no look past its
// look-ahead, so there a byte-order mark may go unrecognised.
bool sameRead(const ReadResult& a, const ReadResult& b, bool positionable) {
  return a.status == b.status && a.lookAhead == b.lookAhead &&
         a.failure.line == b.failure.line && a.failure.column == b.failure.column &&
         a.failure.expected == b.failure.expected &&
         (a.failure.byteOrderMark == b.failure.byteOrderMark || !positionable) &&
         sameValue(a.value.view(), b.value.view());
}

// The file is left where a read one character at a time leaves it, except
// that from a file that can't be positioned the Ctrl-Z that ended the file
// may have been taken: there is no going back to it.
bool sameRest(const std::string& rest, const std::string& expected, bool positionable) {
  if (rest == expected) return true;
  return !positionable && !expected.empty() && expected[0] == '\x1A' &&
         std::string_view(expected).substr(1) == rest;
}

// Every called entry point bound to a procedure that does nothing, so the
// frame renderer runs as it does on the real platform, minus the drawing.
template <typename Result, typename... Parameters>
Result HALDRUN_API nothing(Parameters...) {
  return Result();
}

template <typename Result, typename... Parameters>
void bindToNothing(Result(HALDRUN_API*& pointer)(Parameters...)) {
  pointer = &nothing<Result, Parameters...>;
}

void bindEverythingToNothing() {
#define HALDRUN_CALLED(library, name, result, parameters) bindToNothing(bound.name);
#define HALDRUN_UNCALLED(library, name)
#include "entry_points.def"
#undef HALDRUN_CALLED
#undef HALDRUN_UNCALLED
  static unsigned char parameterBlock[PARAMETER_BLOCK_SIZE];
  binding.parameterBlock = parameterBlock;
}

// Names as a driver gives them, so that build S makes its texture and list.
void HALDRUN_API nameOne(std::int32_t count, std::uint32_t* names) {
  for (std::int32_t k = 0; k < count; ++k) names[k] = 1;
}
std::uint32_t HALDRUN_API listOne(std::int32_t /*range*/) { return 1; }

void giveNames(bool given) {
  bindToNothing(bound.glGenTextures);
  bindToNothing(bound.glGenLists);
  if (!given) return;
  bound.glGenTextures = &nameOne;
  bound.glGenLists = &listOne;
}

// Build S's surface made from the scene's heights, set up and drawn as at
// start-up and in a frame, then forgotten.
void drawShaded(bool namesGiven) {
  giveNames(namesGiven);
  terrainDrawer = drawerFor(TerrainLook::SHADED);
  terrainDrawer.adopt();
  terrainDrawer.prepare();
  drawFrame();
  terrainDrawer = drawerFor(TerrainLook::PLAIN);
  shadedSurface = ShadedSurface{};
}

// Draws the terrain as each build that accepts it does, from a copy of its
// heights that is exactly as long as the list, so that a read one past its
// end is caught even where the list's own block has room to spare.
void drawAccepted(TextValue&& terrain, const Accepted& accepted, bool namesGiven) {
  scene = SceneState(BUILDS[0].gridStep);
  const ValueView heights = terrain.element(6);
  const std::size_t count = heights.size();
  const std::unique_ptr<double[]> exact(new double[count]);
  if (count > 0) std::memcpy(exact.get(), heights.numbers(), count * sizeof(double));
  adoptTerrain(std::move(terrain), scene);
  if (scene.heightCount != count || scene.heights != scene.terrain.element(6).numbers()) {
    fail("the scene does not hold the terrain's heights");
  }
  scene.heights = exact.get();
  for (std::size_t k = 0; k < accepted.size(); ++k) {
    if (!accepted[k]) continue;
    scene.gridStep = BUILDS[k].gridStep;
    if (BUILDS[k].look == TerrainLook::SHADED) {
      drawShaded(namesGiven);
    } else {
      drawFrame();
    }
  }
  scene = SceneState(BUILDS[0].gridStep);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease);
  bindEverythingToNothing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const unsigned char how = size > 0 ? data[0] : 0;
  const unsigned char* const bytes = size > 0 ? data + 1 : data;
  const std::size_t length = size > 0 ? size - 1 : 0;
  const std::size_t blockSize = BLOCK_SIZES[how % BLOCK_SIZES.size()];
  const std::string_view text(reinterpret_cast<const char*>(bytes), length);
  test_support::StreamShape shape;
  shape.positionable = (how & UNPOSITIONABLE) == 0;
  shape.statedLength = statedLength(static_cast<StatedEnd>(how >> STATED_END_SHIFT & 3), length);
  const bool positionable = shape.positionable;

  const test_support::MemoryStream file(text, shape);
  if (file.get() == nullptr) fail("fopencookie failed");
  std::int64_t peak = 0;
  ReadResult read = meteredRead(file.get(), blockSize, peak);
  const std::string rest = file.rest();

  // A file that says it is longer than it is may have room made for what it
  // says: the bound is that of the larger length.
  const std::size_t bounded =
      positionable ? std::max(length, static_cast<std::size_t>(shape.statedLength)) : length;
  const std::size_t heapBound = HEAP_BYTES_PER_FILE_BYTE * bounded + blockSize + FIXED_HEAP_BYTES;
  if (static_cast<std::size_t>(peak) > heapBound) {
    std::fprintf(stderr, "terrain-fuzz: a heap peak of %lld bytes for a file of %zu that says %lld\n",
                 static_cast<long long>(peak), length, static_cast<long long>(shape.statedLength));
    fail("the read's heap peak exceeds the bound of the file's size");
  }
  if (blockSize != 1 || !positionable || shape.statedLength != static_cast<std::int64_t>(length)) {
    const test_support::MemoryStream reference(text, test_support::StreamShape{});
    const ReadResult expected = readValue(reference.get(), 1);
    if (!sameRead(read, expected, positionable)) {
      fail("the read differs from one a character at a time");
    }
    if (!sameRest(rest, reference.rest(), positionable)) fail("the read leaves the file elsewhere");
  }
  if (!numberListsAreContiguous(read.value.view())) {
    fail("a list of numbers alone is held as a list of values");
  }

  Accepted accepted{};
  for (std::size_t k = 0; k < accepted.size(); ++k) {
    const std::string problem = checkTerrain(read, BUILDS[k]);
    accepted[k] = problem.empty();
    if (!accepted[k] && problem.find("myterrain.txt") == std::string::npos) {
      fail("a refusal does not name the file");
    }
  }
  if (std::find(accepted.begin(), accepted.end(), true) != accepted.end()) {
    drawAccepted(std::move(read.value), accepted, (how & NO_NAMES) == 0);
  }
  return 0;
}
