// convert-bench: haldrun-terrain against its yardsticks, side by side in one
// run. `convert` to 256 × 256 against `gdal_translate -outsize 256 256 -r
// average -of AAIGrid` on the same file, time and peak resident memory, for
// three rasters: a 3601 × 3601 Int16 GeoTIFF (the size of a one-arc-second
// SRTM tile), a 20000 × 20000 Int16 tiled GeoTIFF (800 MB) and the same as a
// Cloud-Optimized GeoTIFF with overviews. And `check` of a 4097 × 4097
// terrain file against the reader's throughput as reader-bench measures it.
// Each is the best of several runs of the whole program, taken in turns.
// With --windows, haldrun-terrain.exe under Wine against the host's tool on
// the tile and the 20000 x 20000 GeoTIFF instead, for each program given.
//
//   convert-bench [--runs N] [--small] [--windows EXE...]
//     (--small: without the 20000 x 20000 rasters)
#include <gdal.h>
#include <ogr_srs_api.h>
#include <fcntl.h>
#include <gdal_utils.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "wine_loader.h"

#include "terrain_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// A run of a whole program: its time in seconds and its peak resident
// memory in bytes; a negative time when it failed.
struct Run {
  double seconds = -1;
  double peakBytes = 0;
};

// Runs a program to its end, its output thrown away; failed when it ends
// other than with `expected`.
Run timedRun(std::vector<std::string> words, int expected = 0) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Spawned: a forked child would count a copy of the bench's pages in its
  // peak; a spawned one counts the bench's resident pages once (a few MB).
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t child = -1;
  const bool spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  rusage usage{};
  Run run;
  if (!spawned || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != expected) {
    std::fprintf(stderr, "convert-bench: %s failed\n", words[0].c_str());
    return run;
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
  return run;
}

// The sample landscape in metres, `side` × `side` heights.
std::vector<short> landscapeOf(int side) {
  std::vector<short> cells(static_cast<std::size_t>(side) * side);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const double h = sample_landscape::height(column / (side - 1.0), row / (side - 1.0));
      cells[static_cast<std::size_t>(row) * side + column] = static_cast<short>(400 + 40 * h);
    }
  }
  return cells;
}

// A 3601 × 3601 tile of the sample landscape in metres, north-west of 48° N
// 11° E, with SRTM's no-data value.
bool writeTile(const std::string& path) {
  constexpr int SIDE = 3601;
  std::vector<short> cells = landscapeOf(SIDE);
  GDALDatasetH tile = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), SIDE, SIDE, 1, GDT_Int16, nullptr);
  if (tile == nullptr) return false;
  GDALRasterBandH band = GDALGetRasterBand(tile, 1);
  GDALSetRasterNoDataValue(band, -32768);
  double transform[6] = {11 - 0.5 / 3600, 1.0 / 3600, 0, 48 + 0.5 / 3600, 0, -1.0 / 3600};
  GDALSetGeoTransform(tile, transform);
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(srs, 4326);
  GDALSetSpatialRef(tile, srs);
  OSRDestroySpatialReference(srs);
  const bool written = GDALRasterIO(band, GF_Write, 0, 0, SIDE, SIDE, cells.data(), SIDE, SIDE, GDT_Int16, 0,
                                    0) == CE_None;
  GDALClose(tile);
  return written;
}

// reader-bench's time for the reader on `path` (its --json line's
// "reader_s"); negative when it gives none.
double readerBenchSeconds(const std::string& path) {
  const std::string command = std::string("'") + READER_BENCH + "' --json '" + path + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string output;
  char block[512];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
  pclose(pipe);
  const std::size_t key = output.find("\"reader_s\":");
  return key == std::string::npos ? -1 : std::atof(output.c_str() + key + 11);
}

// The reader timed here, as reader-bench times it, where reader-bench has no --json.
double readerSeconds(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return -1;
  const Clock::time_point start = Clock::now();
  const ReadResult read = readValue(file);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::fclose(file);
  return read.status == READ_OK ? seconds : -1;
}

struct Best {
  double seconds = 1e300;
  double peakBytes = 0;  // the largest of the runs
  std::vector<double> times;  // of every run that ended well
  void add(double s) {
    if (s < 0) return;
    seconds = std::min(seconds, s);
    times.push_back(s);
  }
  void add(const Run& run) {
    add(run.seconds);
    peakBytes = std::max(peakBytes, run.peakBytes);
  }
  // The middle run's time: on a shared machine whose speed comes in two
  // modes, the common one, where the best may be the rare one.
  double median() const {
    if (times.empty()) return 1e300;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
};

// A 20000 × 20000 Int16 GeoTIFF in 256 × 256 tiles, uncompressed, north-west
// of 48° N 11° E at a tenth of an arc-second: the sample landscape's 2000 ×
// 2000 heights, each over 10 × 10 cells with a slope of its own.
bool writeLargeTiff(const std::string& path) {
  constexpr int SIDE = 20000;
  constexpr int SMALL = 2000;
  const std::vector<short> landscape = landscapeOf(SMALL);
  const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", nullptr};
  GDALDatasetH tiff =
      GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), SIDE, SIDE, 1, GDT_Int16, const_cast<char**>(options));
  if (tiff == nullptr) return false;
  double transform[6] = {11, 0.1 / 3600, 0, 48, 0, -0.1 / 3600};
  GDALSetGeoTransform(tiff, transform);
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(srs, 4326);
  GDALSetSpatialRef(tiff, srs);
  OSRDestroySpatialReference(srs);
  GDALRasterBandH band = GDALGetRasterBand(tiff, 1);
  constexpr int ROWS = 256;
  std::vector<short> rows(static_cast<std::size_t>(SIDE) * ROWS);
  bool written = true;
  for (int top = 0; top < SIDE && written; top += ROWS) {
    const int count = std::min(ROWS, SIDE - top);
    for (int r = 0; r < count; ++r) {
      const int row = top + r;
      for (int column = 0; column < SIDE; ++column) {
        const short h = landscape[static_cast<std::size_t>(row / 10) * SMALL + column / 10];
        rows[static_cast<std::size_t>(r) * SIDE + column] = static_cast<short>(h + (row % 10) + (column % 10));
      }
    }
    written = GDALRasterIO(band, GF_Write, 0, top, SIDE, count, rows.data(), SIDE, count, GDT_Int16, 0, 0) == CE_None;
  }
  GDALClose(tiff);
  return written;
}

// The same raster as a Cloud-Optimized GeoTIFF, with its overviews.
bool writeCog(const std::string& from, const std::string& path) {
  GDALDatasetH source = GDALOpen(from.c_str(), GA_ReadOnly);
  if (source == nullptr) return false;
  const char* words[] = {"-q", "-of", "COG", "-co", "COMPRESS=DEFLATE", "-co", "OVERVIEW_RESAMPLING=AVERAGE", nullptr};
  GDALTranslateOptions* options = GDALTranslateOptionsNew(const_cast<char**>(words), nullptr);
  GDALDatasetH cog = GDALTranslate(path.c_str(), source, options, nullptr);
  GDALTranslateOptionsFree(options);
  GDALClose(source);
  if (cog == nullptr) return false;
  GDALClose(cog);
  return true;
}

// convert against gdal_translate on one raster, `runs` times each in turns.
void compareConvert(const char* title, const std::string& raster, const std::filesystem::path& folder, int runs) {
  Best convert, translate;
  for (int run = 0; run < runs; ++run) {
    convert.add(timedRun({HALDRUN_TERRAIN_TOOL, "convert", raster, "-o", (folder / "out.txt").string(), "--quiet"}));
    translate.add(timedRun({"gdal_translate", "-q", "-outsize", "256", "256", "-r", "average", "-of", "AAIGrid", raster,
                            (folder / "out.asc").string()}));
  }
  constexpr double MIB = 1024.0 * 1024.0;
  std::printf("%s to 256 x 256, best of %d runs of each program\n", title, runs);
  std::printf("  haldrun-terrain convert           %8.3f s  %7.1f MiB peak\n", convert.seconds, convert.peakBytes / MIB);
  std::printf("  gdal_translate -r average AAIGrid %8.3f s  %7.1f MiB peak\n", translate.seconds,
              translate.peakBytes / MIB);
  std::printf("  convert / gdal_translate          %8.2fx time  %5.2fx memory\n", convert.seconds / translate.seconds,
              convert.peakBytes / translate.peakBytes);
  std::fflush(stdout);
}


// haldrun-terrain.exe under Wine against the host's tool on one raster,
// `runs` times each, in turns.
void compareWindows(const char* title, const std::string& exe, const std::string& raster,
                    const std::filesystem::path& folder, int runs) {
  Best windows, host;
  for (int run = 0; run < runs; ++run) {
    windows.add(timedRun({test_support::wineLoaderFor(exe), exe, "convert", raster, "-o", (folder / "exe.txt").string(), "--quiet"}));
    host.add(timedRun({HALDRUN_TERRAIN_TOOL, "convert", raster, "-o", (folder / "out.txt").string(), "--quiet"}));
  }
  constexpr double MIB = 1024.0 * 1024.0;
  std::printf("%s to 256 x 256, best and median of %d runs of each program\n", title, runs);
  std::printf("  %s under Wine %8.3f s  (median %.3f s)  %7.1f MiB peak\n", exe.c_str(), windows.seconds,
              windows.median(), windows.peakBytes / MIB);
  std::printf("  haldrun-terrain (host)            %8.3f s  (median %.3f s)  %7.1f MiB peak\n", host.seconds,
              host.median(), host.peakBytes / MIB);
  std::printf("  Windows / host                    %8.2fx time  (median %.2fx)  %5.2fx memory (goal: within 1.5x "
              "the time)\n",
              windows.seconds / host.seconds, windows.median() / host.median(), windows.peakBytes / host.peakBytes);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  bool small = false;
  std::vector<std::string> windowsPrograms;
  for (int k = 1; k < argc; ++k) {
    if (std::string(argv[k]) == "--runs" && k + 1 < argc) runs = std::max(1, std::atoi(argv[++k]));
    else if (std::string(argv[k]) == "--small") small = true;
    else if (std::string(argv[k]) == "--windows") {
      for (; k + 1 < argc && argv[k + 1][0] != '-'; ++k) windowsPrograms.emplace_back(argv[k + 1]);
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("haldrun-convert-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string tile = (folder / "N48E011.tif").string();
  const std::string tiled = (folder / "large.tif").string();
  const std::string cog = (folder / "large-cog.tif").string();
  const std::string terrain = (folder / "large.txt").string();
  const auto fail = [&](const std::string& path) {
    std::fprintf(stderr, "convert-bench: could not write %s\n", path.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 1;
  };
  // The rasters are written by a child of the bench's own, which ends: a
  // spawned program's peak counts the pages of the process it starts from.
  const pid_t writer = fork();
  if (writer == 0) {
    GDALAllRegister();
    const int status = !writeTile(tile) ? 1 : !small && !writeLargeTiff(tiled) ? 2 : !small && !writeCog(tiled, cog) ? 3 : 0;
    _exit(status);
  }
  int writerStatus = 0;
  if (writer < 0 || waitpid(writer, &writerStatus, 0) != writer || !WIFEXITED(writerStatus) ||
      WEXITSTATUS(writerStatus) != 0) {
    return fail(WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 3 ? cog
                : WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 2 ? tiled : tile);
  }
  std::FILE* large = std::fopen(terrain.c_str(), "w");
  const bool written = large != nullptr && sample_landscape::writeTerrain(large, 4097);
  if (large != nullptr) std::fclose(large);
  if (!written) return fail(terrain);

  if (!windowsPrograms.empty()) {
    for (const std::string& exe : windowsPrograms) {
      compareWindows("3601 x 3601 Int16 GeoTIFF", exe, tile, folder, runs);
      if (!small) compareWindows("20000 x 20000 Int16 tiled GeoTIFF", exe, tiled, folder, std::max(1, runs / 3));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
  }
  compareConvert("3601 x 3601 Int16 GeoTIFF", tile, folder, runs);
  if (!small) {
    compareConvert("20000 x 20000 Int16 tiled GeoTIFF", tiled, folder, std::max(1, runs / 3));
    compareConvert("20000 x 20000 Int16 Cloud-Optimized GeoTIFF with overviews", cog, folder, runs);
  }

  Best check, start, reader;
  bool fromReaderBench = true;
  for (int run = 0; run < runs; ++run) {
    // 4097 - 1 is no multiple of 3 or 5: builds A and B refuse it, exit status 1.
    check.add(timedRun({HALDRUN_TERRAIN_TOOL, "check", terrain}, 1));
    start.add(timedRun({HALDRUN_TERRAIN_TOOL, "--version"}));
    double seconds = readerBenchSeconds(terrain);
    if (seconds < 0) {
      fromReaderBench = false;
      seconds = readerSeconds(terrain);
    }
    reader.add(seconds);
  }
  const double megabytes = static_cast<double>(std::filesystem::file_size(terrain)) / 1e6;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  std::printf("4097 x 4097 terrain file, %.1f MB\n", megabytes);
  std::printf("  haldrun-terrain check            %8.1f MB/s  (the whole program)\n", megabytes / check.seconds);
  std::printf("  reader (%s) %8.1f MB/s\n", fromReaderBench ? "reader-bench --json   " : "readValue, in this run",
              megabytes / reader.seconds);
  std::printf("  check / reader throughput        %8.2fx  (target >= 0.9)\n", reader.seconds / check.seconds);
  // What the program's start costs, apart from the reading.
  std::printf("  haldrun-terrain --version        %8.3f s   (the program's start)\n", start.seconds);
  std::printf("  check less its start / reader    %8.2fx\n", reader.seconds / (check.seconds - start.seconds));
  return 0;
}
