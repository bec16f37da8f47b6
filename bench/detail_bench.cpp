// Build S's levels of detail on the host. A terrain file is read through the
// terrain library and adopted as S adopts it; then, for each view asked for
// in S's own options, 36 frames around a full turn (the azimuth 10 degrees
// further each frame) go through S's real choice of surface and its drawers,
// on empty GL stand-ins. For each view: the triangles and parts sent per
// frame, the lists and tiles made, and the CPU time of a frame once a first
// turn has made what the turn needs (the median over the later turns).
//
//   detail-bench [--json] FILE [--case NAME [S's options]]...
//
// Each --case starts a view, with S's options (--view, --at, --size,
// --detail); without one the options after FILE make one view. The viewport
// is 500 x 500 unless --size says otherwise.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "detail_drawer.h"
#include "explorer_input.h"
#include "explorer_options.h"
#include "explorer_state.h"
#include "explorer_surface.h"
#include "frame_bench_empty_gl.h"
#include "landscape.h"
#include "orbit_camera.h"
#include "scene.h"
#include "shaded_surface.h"
#include "startup.h"
#include "surface_colours.h"
#include "terrain_file.h"

namespace {

constexpr int FRAMES_A_TURN = 36;
constexpr double DEGREES_A_FRAME = 360.0 / FRAMES_A_TURN;
constexpr int TIMED_TURNS = 3;  // after the first, which makes the lists
constexpr std::int32_t VIEWPORT = 500;

struct Case {
  std::string name;
  std::vector<std::wstring> options;
};

// What one frame sent, and its CPU time.
struct FrameFigures {
  bool detailed = false;  // through the detail drawer, else the shaded surface's one list
  std::int64_t parts = 0;
  std::int64_t triangles = 0;
  std::int64_t listsMade = 0;
  std::int64_t tilesMade = 0;
  std::int64_t sentDirectly = 0;
  double cpuMicroseconds = 0;
};

struct CaseFigures {
  std::string surface;  // "detail", "shaded" or "both"
  double meanTriangles = 0;
  std::int64_t largestTriangles = 0;
  double meanParts = 0;
  std::int64_t largestParts = 0;
  std::int64_t coldListsMade = 0;  // over the first turn
  std::int64_t coldTilesMade = 0;
  double warmListsMade = 0;  // a turn, over the later turns
  double warmTilesMade = 0;
  double warmSentDirectly = 0;
  double coldMicroseconds = 0;  // the first turn's mean
  double warmMicroseconds = 0;  // the later turns' median
};

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::wstring widened(const char* text) {
  std::wstring wide;
  for (const char* c = text; *c != '\0'; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return wide;
}

// The shaded surface's triangles: one strip per pair of mesh rows.
std::int64_t shadedTriangles() {
  const SurfaceMesh& mesh = shadedSurface.mesh;
  return mesh.columns > 1 && mesh.rows > 1 ? 2 * (mesh.columns - 1) * (mesh.rows - 1) : 0;
}

// One frame of S's surface at the camera's view, as S's frame draws it.
FrameFigures drawFrame() {
  ExplorerState& state = explorer;
  state.view = orbitView(state.camera, state.landscape);
  const std::uint64_t framesBefore = detailDrawer.frame;
  const double started = threadSeconds();
  drawExplorerSurface();
  FrameFigures figures;
  figures.cpuMicroseconds = (threadSeconds() - started) * 1e6;
  figures.detailed = detailDrawer.frame != framesBefore;
  if (figures.detailed) {
    const DetailStatistics& s = detailDrawer.statistics;
    figures.parts = s.parts;
    figures.triangles = s.triangles;
    figures.listsMade = s.listsMade;
    figures.tilesMade = s.tilesMade;
    figures.sentDirectly = s.sentDirectly;
  } else {
    figures.parts = 1;
    figures.triangles = shadedTriangles();
  }
  return figures;
}

// A full turn from the camera's place, one frame each DEGREES_A_FRAME.
std::vector<FrameFigures> turn() {
  std::vector<FrameFigures> frames;
  for (int n = 0; n < FRAMES_A_TURN; ++n) {
    frames.push_back(drawFrame());
    orbitBy(explorer.camera, explorer.landscape, DEGREES_A_FRAME, 0);
  }
  return frames;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

CaseFigures measure(const ExplorerOptions& options) {
  ExplorerState& state = explorer;
  state.options = options;
  state.camera = OrbitCamera{};
  state.camera.viewportWidth = options.sizeGiven ? options.width : VIEWPORT;
  state.camera.viewportHeight = options.sizeGiven ? options.height : VIEWPORT;
  placeCameraAsAsked();

  CaseFigures figures;
  const std::vector<FrameFigures> cold = turn();
  std::vector<FrameFigures> warm;
  for (int n = 0; n < TIMED_TURNS; ++n) {
    const std::vector<FrameFigures> frames = turn();
    warm.insert(warm.end(), frames.begin(), frames.end());
  }
  std::vector<double> times;
  bool anyDetailed = false;
  bool anyShaded = false;
  for (const FrameFigures& f : warm) {
    times.push_back(f.cpuMicroseconds);
    figures.meanTriangles += static_cast<double>(f.triangles);
    figures.meanParts += static_cast<double>(f.parts);
    figures.largestTriangles = std::max(figures.largestTriangles, f.triangles);
    figures.largestParts = std::max(figures.largestParts, f.parts);
    figures.warmListsMade += static_cast<double>(f.listsMade);
    figures.warmTilesMade += static_cast<double>(f.tilesMade);
    figures.warmSentDirectly += static_cast<double>(f.sentDirectly);
    (f.detailed ? anyDetailed : anyShaded) = true;
  }
  const auto frames = static_cast<double>(warm.size());
  figures.meanTriangles /= frames;
  figures.meanParts /= frames;
  figures.warmListsMade /= TIMED_TURNS;
  figures.warmTilesMade /= TIMED_TURNS;
  figures.warmSentDirectly /= frames;
  figures.surface = anyDetailed && anyShaded ? "both" : anyDetailed ? "detail" : "shaded";
  for (const FrameFigures& f : cold) {
    figures.coldListsMade += f.listsMade;
    figures.coldTilesMade += f.tilesMade;
    figures.coldMicroseconds += f.cpuMicroseconds / FRAMES_A_TURN;
  }
  figures.warmMicroseconds = median(times);
  return figures;
}

// The file read and adopted as S adopts it; false, with a message, when S
// would not show it.
bool adoptFile(const char* path) {
  const Build build = BUILDS[buildIndex('s')];
  errno = 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "detail-bench: the terrain file %s can't be opened: %s\n", path,
                 errno != 0 ? std::strerror(errno) : "no reason given");
    return false;
  }
  ReadResult read = readValue(file);
  std::fclose(file);
  const TerrainVerdict verdict = judgeTerrain(read, build);
  if (verdict.status != TerrainStatus::READ) {
    std::string why = verdict.status == TerrainStatus::REFUSED ? verdict.message
                                                                : std::string(NO_MEMORY_MESSAGE);
    // The verdict names the file of builds A, B and C; this is the one given.
    const std::size_t named = why.find(TERRAIN_FILE_NAME);
    if (named != std::string::npos) why.replace(named, std::strlen(TERRAIN_FILE_NAME), path);
    std::fprintf(stderr, "detail-bench: the terrain file %s can't be shown: %s\n", path, why.c_str());
    return false;
  }
  explorer = ExplorerState{};
  explorer.build = build;
  scene = SceneState(build.gridStep);
  adoptTerrain(std::move(read.value), scene);
  const StoredGrid grid{scene.heights, scene.columnCount, scene.rowCount};
  if (!drawsAnything(grid)) {
    std::fprintf(stderr, "detail-bench: the terrain file %s has no surface to draw (%lld x %lld)\n",
                 path, static_cast<long long>(grid.columns), static_cast<long long>(grid.rows));
    return false;
  }
  explorer.landscape = landscapeOf(grid, heightRange(grid));
  adoptExplorerSurface();
  prepareExplorerSurface();
  return true;
}

void printText(const Case& c, const CaseFigures& f) {
  std::printf("%-12s %-6s triangles %10.0f mean %10lld largest   parts %7.1f mean %5lld largest\n"
              "%-12s        lists made %lld in the first turn, %.1f a turn after; tiles %lld, %.1f; "
              "CPU %.1f us a frame warm (median), %.1f us cold (mean)\n",
              c.name.c_str(), f.surface.c_str(), f.meanTriangles,
              static_cast<long long>(f.largestTriangles), f.meanParts,
              static_cast<long long>(f.largestParts), "", static_cast<long long>(f.coldListsMade),
              f.warmListsMade, static_cast<long long>(f.coldTilesMade), f.warmTilesMade,
              f.warmMicroseconds, f.coldMicroseconds);
}

void printJson(const Case& c, const CaseFigures& f, bool last) {
  std::printf("  \"%s\": {\"surface\": \"%s\", \"triangles_mean\": %.1f, \"triangles_largest\": %lld, "
              "\"parts_mean\": %.2f, \"parts_largest\": %lld, \"lists_made_first_turn\": %lld, "
              "\"lists_made_a_turn\": %.1f, \"tiles_made_first_turn\": %lld, \"tiles_made_a_turn\": %.1f, "
              "\"sent_directly_mean\": %.2f, \"cpu_us_warm_median\": %.2f, \"cpu_us_cold_mean\": %.2f}%s\n",
              c.name.c_str(), f.surface.c_str(), f.meanTriangles,
              static_cast<long long>(f.largestTriangles), f.meanParts,
              static_cast<long long>(f.largestParts), static_cast<long long>(f.coldListsMade),
              f.warmListsMade, static_cast<long long>(f.coldTilesMade), f.warmTilesMade,
              f.warmSentDirectly, f.warmMicroseconds, f.coldMicroseconds, last ? "" : ",");
}

int usage(const char* problem) {
  std::fprintf(stderr, "detail-bench: %s\nusage: detail-bench [--json] FILE [--case NAME [S's options]]...\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int next = 1;
  const bool json = next < argc && std::strcmp(argv[next], "--json") == 0;
  if (json) ++next;
  if (next >= argc) return usage("no terrain file");
  const char* path = argv[next++];
  std::vector<Case> cases;
  for (; next < argc; ++next) {
    if (std::strcmp(argv[next], "--case") == 0) {
      if (next + 1 == argc) return usage("--case needs a name");
      cases.push_back({argv[++next], {}});
      continue;
    }
    if (cases.empty()) cases.push_back({"view", {}});
    cases.back().options.push_back(widened(argv[next]));
  }
  if (cases.empty()) cases.push_back({"view", {}});
  std::vector<ExplorerOptions> options;
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseExplorerOptions(c.options);
    if (!parsed.problem.empty()) {
      return usage(("view " + c.name + ": " + parsed.problem).c_str());
    }
    if (!parsed.options.file.empty()) return usage(("view " + c.name + ": a second file").c_str());
    options.push_back(parsed.options);
  }

  pointBoundAtEmptyGl();
  if (!adoptFile(path)) return 1;
  if (json) {
    std::printf("{\"columns\": %lld, \"rows\": %lld, \"frames_a_turn\": %d, \"timed_turns\": %d, "
                "\"cases\": {\n",
                static_cast<long long>(scene.columnCount), static_cast<long long>(scene.rowCount),
                FRAMES_A_TURN, TIMED_TURNS);
  } else {
    std::printf("%s: %lld x %lld, %d frames a turn, %d turns timed after the first\n", path,
                static_cast<long long>(scene.columnCount), static_cast<long long>(scene.rowCount),
                FRAMES_A_TURN, TIMED_TURNS);
  }
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const CaseFigures figures = measure(options[n]);
    if (json) {
      printJson(cases[n], figures, n + 1 == cases.size());
    } else {
      printText(cases[n], figures);
    }
    std::fflush(stdout);
  }
  if (json) std::printf("}}\n");
  return 0;
}
