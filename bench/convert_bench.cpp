// convert-bench: haldrun-terrain against its yardsticks, side by side in one
// run. `convert` of a 3601 × 3601 Int16 GeoTIFF (the size of a one-arc-second
// SRTM tile) to 256 × 256, against `gdal_translate -outsize 256 256 -r average
// -of AAIGrid` on the same file; and `check` of a 4097 × 4097 terrain file
// against the reader's throughput as reader-bench measures it. Each is the
// best of several runs of the whole program, taken in turns.
//
//   convert-bench [--runs N]
#include <gdal.h>
#include <ogr_srs_api.h>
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

#include "sample_landscape.h"
#include "terrain_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program to its end, its output thrown away; its time in seconds, or
// a negative time when it failed (ended other than with `expected`).
double timedRun(std::vector<std::string> words, int expected = 0) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* nothing = std::fopen("/dev/null", "w");
    if (nothing != nullptr) {
      dup2(fileno(nothing), 1);
      dup2(fileno(nothing), 2);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != expected) {
    std::fprintf(stderr, "convert-bench: %s failed\n", words[0].c_str());
    return -1;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A 3601 × 3601 tile of the sample landscape in metres, north-west of 48° N
// 11° E, with SRTM's no-data value.
bool writeTile(const std::string& path) {
  constexpr int SIDE = 3601;
  std::vector<short> cells(static_cast<std::size_t>(SIDE) * SIDE);
  for (int row = 0; row < SIDE; ++row) {
    for (int column = 0; column < SIDE; ++column) {
      const double h = sample_landscape::height(column / (SIDE - 1.0), row / (SIDE - 1.0));
      cells[static_cast<std::size_t>(row) * SIDE + column] = static_cast<short>(400 + 40 * h);
    }
  }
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
  void add(double s) {
    if (s >= 0) seconds = std::min(seconds, s);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  if (argc == 3 && std::string(argv[1]) == "--runs") runs = std::max(1, std::atoi(argv[2]));
  GDALAllRegister();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("haldrun-convert-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string tile = (folder / "N48E011.tif").string();
  const std::string terrain = (folder / "large.txt").string();
  if (!writeTile(tile)) {
    std::fprintf(stderr, "convert-bench: could not write %s\n", tile.c_str());
    return 1;
  }
  std::FILE* large = std::fopen(terrain.c_str(), "w");
  const bool written = large != nullptr && sample_landscape::writeTerrain(large, 4097);
  if (large != nullptr) std::fclose(large);
  if (!written) {
    std::fprintf(stderr, "convert-bench: could not write %s\n", terrain.c_str());
    return 1;
  }

  Best convert, translate, check, start, reader;
  bool fromReaderBench = true;
  for (int run = 0; run < runs; ++run) {
    convert.add(timedRun({HALDRUN_TERRAIN_TOOL, "convert", tile, "-o", (folder / "tile.txt").string(), "--quiet"}));
    translate.add(timedRun({"gdal_translate", "-q", "-outsize", "256", "256", "-r", "average", "-of", "AAIGrid",
                            tile, (folder / "tile.asc").string()}));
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

  std::printf("3601 x 3601 Int16 GeoTIFF to 256 x 256, best of %d runs of each program\n", runs);
  std::printf("  haldrun-terrain convert          %8.3f s\n", convert.seconds);
  std::printf("  gdal_translate -r average AAIGrid %7.3f s\n", translate.seconds);
  std::printf("  convert / gdal_translate         %8.2fx  (target <= 1.0)\n", convert.seconds / translate.seconds);
  std::printf("4097 x 4097 terrain file, %.1f MB\n", megabytes);
  std::printf("  haldrun-terrain check            %8.1f MB/s  (the whole program)\n", megabytes / check.seconds);
  std::printf("  reader (%s) %8.1f MB/s\n", fromReaderBench ? "reader-bench --json   " : "readValue, in this run",
              megabytes / reader.seconds);
  std::printf("  check / reader throughput        %8.2fx  (target >= 0.9)\n", reader.seconds / check.seconds);
  // What the program's start costs (loading GDAL's libraries), apart from the reading.
  std::printf("  haldrun-terrain --version        %8.3f s   (the program's start)\n", start.seconds);
  std::printf("  check less its start / reader    %8.2fx\n", reader.seconds / (check.seconds - start.seconds));
  GDALDestroy();
  return 0;
}
