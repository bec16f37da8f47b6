// Opening a raster north up, choosing its region, reading it at a working
// resolution, filling its no-data cells and resampling it to the grid.
#include "raster_grid.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

namespace {

// The working resolution: this many times the grid's cells a side, at most
// WORKING_LIMIT (but never fewer than the grid's), and never more than the
// raster has.
constexpr int WORKING_FACTOR = 4;
constexpr int WORKING_LIMIT = 4096;
// A region within 1 % of square on the ground is taken as square.
constexpr double SQUARE_WITHIN = 0.01;
constexpr double FOOT = 0.3048;
constexpr double US_SURVEY_FOOT = 1200.0 / 3937.0;
// Brightness from red, green and blue, as television and JPEG weigh them.
constexpr double BRIGHTNESS[] = {0.299, 0.587, 0.114};

// GDAL's last error message, on one line, after ": " (or nothing).
std::string gdalDetail() {
  std::string message = CPLGetLastErrorMsg();
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return message.empty() ? "" : ": " + message;
}

// What is wrong with a file before GDAL looks at it: it can't be opened, it
// is a folder, or it is empty. GDAL's virtual file names (/vsizip/...) are
// left to GDAL.
std::string fileProblem(const std::string& path) {
  if (path.rfind("/vsi", 0) == 0) return "";
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return "is a folder, not a raster";
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) return "cannot be opened: " + std::string(std::strerror(errno));
  const bool empty = std::fgetc(probe) == EOF;
  std::fclose(probe);
  return empty ? "is empty" : "";
}

// A GDAL application's options from words; freed by `free`.
template <typename Options>
struct AppOptions {
  Options* options;
  void (*free)(Options*);
  ~AppOptions() { free(options); }
};

std::string percent(double part) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", part * 100);
  return text;
}

std::string factorText(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", factor);
  return text;
}

// The metres of the heights' unit, from the band's unit or the vertical
// coordinate system; 0 when the unit is named but not known.
double metresOfHeightUnit(GDALRasterBandH band, OGRSpatialReferenceH srs, std::string& name) {
  std::string unit = GDALGetRasterUnitType(band);
  name = unit;
  for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (unit.empty() && srs != nullptr && OSRIsVertical(srs)) {
    char* vertical = nullptr;
    const double metres = OSRGetTargetLinearUnits(srs, "VERT_CS", &vertical);
    if (metres > 0) return metres;
  }
  if (unit.empty() || unit == "m" || unit == "metre" || unit == "meter" || unit == "metres" || unit == "meters") {
    return 1;
  }
  if (unit == "ft" || unit == "foot" || unit == "feet" || unit == "international foot") return FOOT;
  if (unit == "us-ft" || unit == "ftus" || unit == "us survey foot" || unit == "us survey feet" ||
      unit == "foot_us" || unit == "us_survey_foot") {
    return US_SURVEY_FOOT;
  }
  return 0;
}

// Metres per unit of a geographic coordinate system's angles, along a
// parallel and along a meridian at `latitude` (in those units), on its
// ellipsoid.
void metresPerAngle(OGRSpatialReferenceH srs, double latitude, double& alongParallel, double& alongMeridian) {
  const double radians = OSRGetAngularUnits(srs, nullptr);
  OGRErr error = OGRERR_NONE;
  const double a = OSRGetSemiMajor(srs, &error);
  const double inverseFlattening = OSRGetInvFlattening(srs, &error);
  const double f = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
  const double e2 = f * (2 - f);
  const double phi = latitude * radians;
  const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
  alongParallel = radians * a / std::sqrt(w) * std::fabs(std::cos(phi));
  alongMeridian = radians * a * (1 - e2) / (w * std::sqrt(w));
}

// A window of the north-up raster in pixels: x to the east, y to the south.
struct Window {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

// Metres on the ground of a pixel across and down, at the window's centre;
// a pixel of an image without georeferencing counts as square.
void pixelMetres(const OpenRaster& raster, const Window& window, double& across, double& down) {
  across = 1;
  down = 1;
  if (!raster.georeferenced) return;
  across = std::fabs(raster.transform[1]);
  down = std::fabs(raster.transform[5]);
  const OGRSpatialReferenceH srs = GDALGetSpatialRef(raster.dataset);
  if (srs != nullptr && OSRIsGeographic(srs)) {
    const double latitude = raster.transform[3] + raster.transform[5] * (window.y0 + window.y1) / 2;
    double alongParallel = 0;
    double alongMeridian = 0;
    metresPerAngle(srs, latitude, alongParallel, alongMeridian);
    across *= alongParallel;
    down *= alongMeridian;
  } else if (srs != nullptr) {
    const double metres = OSRGetLinearUnits(srs, nullptr);
    across *= metres;
    down *= metres;
  }
}

// The bounds in pixels of the north-up raster: "" or what is wrong.
std::string boundsWindow(const OpenRaster& raster, const GridRequest& request, Window& window) {
  const auto [west, south, east, north] = *request.bounds;
  const std::array<double, 6>& t = raster.transform;
  if (!raster.georeferenced) return "has no georeferencing, which --bounds needs";
  std::vector<double> xs;
  std::vector<double> ys;
  if (request.boundsInLonLat) {
    const OGRSpatialReferenceH srs = GDALGetSpatialRef(raster.dataset);
    if (srs == nullptr) return "has no coordinate system, which --bounds-lonlat needs";
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReferenceH target = OSRClone(srs);
    OSRSetAxisMappingStrategy(target, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH toRaster = OCTNewCoordinateTransformation(wgs84, target);
    // The rectangle's edges, a few points each: a parallel is curved in a
    // projection.
    constexpr int STEPS = 16;
    for (int k = 0; k <= STEPS; ++k) {
      const double u = static_cast<double>(k) / STEPS;
      const double lon = west + (east - west) * u;
      const double lat = south + (north - south) * u;
      for (const auto& [x, y] : {std::pair{lon, south}, std::pair{lon, north}, std::pair{west, lat},
                                 std::pair{east, lat}}) {
        xs.push_back(x);
        ys.push_back(y);
      }
    }
    std::vector<int> good(xs.size(), 0);
    const bool moved = toRaster != nullptr &&
                       OCTTransformEx(toRaster, static_cast<int>(xs.size()), xs.data(), ys.data(), nullptr,
                                      good.data()) != 0;
    if (toRaster != nullptr) OCTDestroyCoordinateTransformation(toRaster);
    OSRDestroySpatialReference(target);
    OSRDestroySpatialReference(wgs84);
    if (!moved || std::find(good.begin(), good.end(), 0) != good.end()) {
      return "--bounds-lonlat cannot be put into its coordinate system";
    }
  } else {
    xs = {west, east};
    ys = {south, north};
  }
  const auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.end());
  const auto [yLow, yHigh] = std::minmax_element(ys.begin(), ys.end());
  // North up: x grows to the east with the column, y to the north against the row.
  const Window asked{(*xLow - t[0]) / t[1], (*yHigh - t[3]) / t[5], (*xHigh - t[0]) / t[1], (*yLow - t[3]) / t[5]};
  window.x0 = std::max(asked.x0, 0.0);
  window.y0 = std::max(asked.y0, 0.0);
  window.x1 = std::min(asked.x1, static_cast<double>(raster.width));
  window.y1 = std::min(asked.y1, static_cast<double>(raster.height));
  char extent[160];
  std::snprintf(extent, sizeof extent, "%.10g %.10g %.10g %.10g", t[0], t[3] + t[5] * raster.height,
                t[0] + t[1] * raster.width, t[3]);
  if (!(window.width() > 0 && window.height() > 0)) {
    return std::string("the bounds lie outside it (its extent: west south east north ") + extent + ")";
  }
  return "";
}

// The region fitted to a square on the ground; `notes` gains what was
// left out, added or stretched.
void fitToSquare(const OpenRaster& raster, Fit fit, Window& window, std::vector<std::string>& notes) {
  double across = 0;
  double down = 0;
  pixelMetres(raster, window, across, down);
  const double wide = window.width() * across;
  const double high = window.height() * down;
  const double ratio = wide / high;
  if (std::fabs(ratio - 1) <= SQUARE_WITHIN) return;
  const bool wider = ratio > 1;
  const double factor = wider ? ratio : 1 / ratio;
  // The sides across the longer way, which a crop cuts, and along it, which a pad adds to.
  const char* const crossSides = raster.georeferenced ? "west and on the east" : "left and on the right";
  const char* const alongSides = raster.georeferenced ? "north and on the south" : "top and at the bottom";
  const char* const cutSides = wider ? crossSides : alongSides;
  const char* const padSides = wider ? alongSides : crossSides;
  const std::string shape = "its ground is " + factorText(factor) + (wider ? " times as wide as high" : " times as high as wide");
  if (fit == Fit::CROP) {
    // The largest square, centred: each side loses half of the rest.
    const double part = (1 - 1 / factor) / 2;
    if (wider) {
      const double cut = window.width() * part;
      window.x0 += cut;
      window.x1 -= cut;
    } else {
      const double cut = window.height() * part;
      window.y0 += cut;
      window.y1 -= cut;
    }
    notes.push_back("--fit crop leaves out " + percent(part) + " of its " + (wider ? "width" : "height") +
                    " on the " + cutSides + " (" + shape + "); --fit pad or --fit stretch keeps all of it");
  } else if (fit == Fit::PAD) {
    const double part = (factor - 1) / 2;
    if (wider) {
      const double added = window.height() * part;
      window.y0 -= added;
      window.y1 += added;
    } else {
      const double added = window.width() * part;
      window.x0 -= added;
      window.x1 += added;
    }
    notes.push_back("--fit pad adds " + percent(part / factor) + " of the square on the " + padSides +
                    " at its lowest height (" + shape + ")");
  } else {
    notes.push_back("--fit stretch stretches it " + factorText(factor) + " times " +
                    (wider ? (raster.georeferenced ? "from north to south" : "from top to bottom")
                           : (raster.georeferenced ? "from west to east" : "from left to right")) +
                    " (" + shape + ")");
  }
}

// The window with its edges on the nearest pixel edges, at least a pixel
// each way.
Window wholePixels(const Window& window) {
  Window whole{std::round(window.x0), std::round(window.y0), std::round(window.x1), std::round(window.y1)};
  whole.x1 = std::max(whole.x1, whole.x0 + 1);
  whole.y1 = std::max(whole.y1, whole.y0 + 1);
  return whole;
}

GDALRIOResampleAlg resamplingAlgorithm(const std::string& name) {
  if (name == "bilinear") return GRIORA_Bilinear;
  if (name == "cubic") return GRIORA_Cubic;
  if (name == "nearest") return GRIORA_NearestNeighbour;
  return GRIORA_Average;
}

// A memory dataset over cells of the caller's: band 1 the heights (double),
// band 2 their validity (255 valid, 0 not), both row by row.
Dataset memoryDataset(double* heights, std::uint8_t* valid, int width, int height) {
  Dataset dataset(GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 0, GDT_Float64, nullptr));
  if (!dataset) return dataset;
  for (const auto& [type, cells] : {std::pair{GDT_Float64, static_cast<void*>(heights)},
                                    std::pair{GDT_Byte, static_cast<void*>(valid)}}) {
    char pointer[64] = {};
    CPLPrintPointer(pointer, cells, static_cast<int>(sizeof pointer) - 1);
    const std::string options[] = {
        std::string("DATAPOINTER=") + pointer, "PIXELOFFSET=" + std::to_string(GDALGetDataTypeSizeBytes(type)),
        "LINEOFFSET=" + std::to_string(static_cast<long long>(width) * GDALGetDataTypeSizeBytes(type))};
    const char* list[] = {options[0].c_str(), options[1].c_str(), options[2].c_str(), nullptr};
    if (GDALAddBand(dataset.get(), type, const_cast<char**>(list)) != CE_None) return nullptr;
  }
  return dataset;
}

// The working grid: the region's heights, and which of them hold data.
struct WorkingGrid {
  int width = 0;
  int height = 0;
  std::vector<double> heights;
  std::vector<std::uint8_t> valid;  // 255 valid, 0 no data or outside the raster
};

// Reads the window (whole pixels within the raster) into the cells [c0, c1) × [r0,
// r1) of the working grid, the bands' brightness for a colour image: "" or
// what is wrong.
std::string readInto(const OpenRaster& raster, const Window& window, int c0, int r0, int c1, int r1,
                     GDALRIOResampleAlg algorithm, ProgressStage& stage, WorkingGrid& grid) {
  const int columns = c1 - c0;
  const int rows = r1 - r0;
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  extra.eResampleAlg = algorithm;
  const int x = static_cast<int>(window.x0);
  const int y = static_cast<int>(window.y0);
  const int xSize = static_cast<int>(window.x1) - x;
  const int ySize = static_cast<int>(window.y1) - y;
  const auto line = static_cast<GSpacing>(grid.width);
  double* const heights = grid.heights.data() + static_cast<std::size_t>(r0) * grid.width + c0;
  std::uint8_t* const valid = grid.valid.data() + static_cast<std::size_t>(r0) * grid.width + c0;
  std::vector<double> band;
  if (raster.bands.size() > 1) band.resize(cells);
  for (std::size_t k = 0; k < raster.bands.size(); ++k) {
    const GDALRasterBandH source = GDALGetRasterBand(raster.dataset, raster.bands[k]);
    const std::string name = "band " + std::to_string(raster.bands[k]);
    extra.pfnProgress = stage.callback();
    extra.pProgressData = stage.data();
    CPLErrorReset();
    const bool one = raster.bands.size() == 1;
    if (GDALRasterIOEx(source, GF_Read, x, y, xSize, ySize, one ? heights : band.data(), columns, rows,
                       GDT_Float64, sizeof(double), (one ? line : columns) * static_cast<GSpacing>(sizeof(double)),
                       &extra) != CE_None) {
      return name + " cannot be read" + gdalDetail();
    }
    if (!one) {
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          double& cell = heights[static_cast<std::size_t>(r) * line + c];
          const double value = band[static_cast<std::size_t>(r) * columns + c];
          cell = (k == 0 ? 0 : cell) + BRIGHTNESS[k] * value;
        }
      }
    }
  }
  // No data: not a finite number, the band's no-data value, or the mask's 0.
  const GDALRasterBandH first = GDALGetRasterBand(raster.dataset, raster.bands[0]);
  const int flags = GDALGetMaskFlags(first);
  int hasNoData = 0;
  const double noData = GDALGetRasterNoDataValue(first, &hasNoData);
  const bool byValue = (flags & GMF_NODATA) != 0 && hasNoData != 0;
  const bool byMask = (flags & (GMF_ALL_VALID | GMF_NODATA)) == 0;
  if (byMask) {
    // A working cell holds data when any of its pixels does.
    extra.eResampleAlg = algorithm == GRIORA_NearestNeighbour ? GRIORA_NearestNeighbour : GRIORA_Average;
    extra.pfnProgress = nullptr;
    CPLErrorReset();
    if (GDALRasterIOEx(GDALGetMaskBand(first), GF_Read, x, y, xSize, ySize, valid, columns, rows, GDT_Byte, 1,
                       line, &extra) != CE_None) {
      return "the mask of band " + std::to_string(raster.bands[0]) + " cannot be read" + gdalDetail();
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t k = static_cast<std::size_t>(r) * line + c;
      const bool missing = !std::isfinite(heights[k]) || (byValue && heights[k] == noData) || (byMask && valid[k] == 0);
      valid[k] = missing ? 0 : 255;
    }
  }
  return "";
}

}  // namespace

std::string openRaster(const std::string& path, const GridRequest& request, OpenRaster& raster,
                       std::vector<std::string>& notes) {
  if (std::string problem = fileProblem(path); !problem.empty()) return problem;
  GDALAllRegister();
  CPLErrorReset();
  raster.source.reset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (!raster.source) {
    const std::string detail = gdalDetail();
    const bool unknown = detail.find("not recognized as a supported file format") != std::string::npos;
    return "is not a raster that GDAL reads" + (unknown ? std::string() : detail);
  }
  raster.dataset = raster.source.get();
  const int width = GDALGetRasterXSize(raster.dataset);
  const int height = GDALGetRasterYSize(raster.dataset);
  const int bands = GDALGetRasterCount(raster.dataset);
  if (width < 1 || height < 1 || bands < 1) {
    return "is an empty raster (" + std::to_string(width) + " x " + std::to_string(height) + " cells, " +
           std::to_string(bands) + (bands == 1 ? " band)" : " bands)");
  }
  if (request.band > bands) {
    return "has " + std::to_string(bands) + (bands == 1 ? " band" : " bands") + ", so there is no band " +
           std::to_string(request.band);
  }
  const auto interpretation = [&](int band) {
    return GDALGetRasterColorInterpretation(GDALGetRasterBand(raster.dataset, band));
  };
  const bool palette = !request.bandGiven && interpretation(1) == GCI_PaletteIndex &&
                       GDALGetRasterColorTable(GDALGetRasterBand(raster.dataset, 1)) != nullptr;
  const bool rgb = !request.bandGiven && bands >= 3 && interpretation(1) == GCI_RedBand &&
                   interpretation(2) == GCI_GreenBand && interpretation(3) == GCI_BlueBand;
  const GDALRasterBandH band = GDALGetRasterBand(raster.dataset, static_cast<int>(request.band));
  raster.bands = {static_cast<int>(request.band)};
  raster.scale = GDALGetRasterScale(band, nullptr);
  raster.offset = GDALGetRasterOffset(band, nullptr);
  if (palette || rgb) {
    raster.bands = {1, 2, 3};
    raster.scale = 1;
    raster.offset = 0;
    notes.push_back(std::string("is a colour image (") + (palette ? "a palette" : "red, green and blue") +
                    "): its heights are the brightness of its colours; --band B takes one band's numbers instead");
  }
  if (palette) {
    const char* words[] = {"-of", "VRT", "-expand", "rgb", nullptr};
    AppOptions<GDALTranslateOptions> options{GDALTranslateOptionsNew(const_cast<char**>(words), nullptr),
                                             GDALTranslateOptionsFree};
    CPLErrorReset();
    raster.expanded.reset(GDALTranslate("", raster.dataset, options.options, nullptr));
    if (!raster.expanded) return "its palette cannot be read" + gdalDetail();
    raster.dataset = raster.expanded.get();
  }
  if (request.inMetres) {
    std::string unit;
    raster.metresPerUnit = metresOfHeightUnit(band, GDALGetSpatialRef(raster.dataset), unit);
    if (raster.metresPerUnit == 0) {
      raster.metresPerUnit = 1;
      notes.push_back("states its heights in \"" + unit + "\", a unit that convert does not know; they are taken as metres");
    }
  }

  double transform[6];
  raster.georeferenced = GDALGetGeoTransform(raster.dataset, transform) == CE_None;
  const bool northUp = transform[1] > 0 && transform[2] == 0 && transform[4] == 0 && transform[5] < 0;
  if (raster.georeferenced && !northUp) {
    // Turned north up: a mirror image needs no interpolation, a rotation does.
    const bool rotated = transform[2] != 0 || transform[4] != 0;
    const char* words[] = {"-of", "VRT", "-ot", "Float64", "-dstnodata", "nan", "-r", rotated ? "bilinear" : "near",
                           nullptr};
    AppOptions<GDALWarpAppOptions> options{GDALWarpAppOptionsNew(const_cast<char**>(words), nullptr),
                                           GDALWarpAppOptionsFree};
    GDALDatasetH sources[] = {raster.dataset};
    CPLErrorReset();
    raster.warped.reset(GDALWarp("", nullptr, 1, sources, options.options, nullptr));
    if (!raster.warped) return "cannot be turned north up" + gdalDetail();
    raster.dataset = raster.warped.get();
    GDALGetGeoTransform(raster.dataset, transform);
    notes.push_back(rotated ? "is rotated; it is turned north up first"
                            : "is not stored north up and west left; it is turned so first");
  }
  std::copy(transform, transform + 6, raster.transform.begin());
  if (!raster.georeferenced) raster.transform = {0, 1, 0, 0, 0, 1};
  raster.width = GDALGetRasterXSize(raster.dataset);
  raster.height = GDALGetRasterYSize(raster.dataset);
  if (request.inMetres && !raster.georeferenced) {
    return "has no cell size (it is not georeferenced), which --true-scale needs";
  }
  if (request.inMetres && GDALGetSpatialRef(raster.dataset) == nullptr) {
    notes.push_back("has no coordinate system; its cell size is taken as metres");
  }
  return "";
}

std::string inputFileAt(const OpenRaster& raster, const std::string& input, const std::string& output) {
  std::vector<std::string> files{input};
  char** list = GDALGetFileList(raster.source.get());
  for (char** file = list; file != nullptr && *file != nullptr; ++file) files.emplace_back(*file);
  CSLDestroy(list);
  std::error_code error;
  const bool exists = std::filesystem::exists(output, error);
  const std::filesystem::path outputPath = std::filesystem::weakly_canonical(output, error);
  for (const std::string& file : files) {
    std::error_code ignored;
    const bool same = exists ? std::filesystem::equivalent(output, file, ignored)
                             : std::filesystem::weakly_canonical(file, ignored) == outputPath;
    if (same) return file;
  }
  return "";
}

std::string makeGrid(const OpenRaster& raster, const GridRequest& request, ProgressBar& progress,
                     TerrainGrid& grid, std::vector<std::string>& notes) {
  Window window{0, 0, static_cast<double>(raster.width), static_cast<double>(raster.height)};
  if (request.bounds) {
    if (std::string problem = boundsWindow(raster, request, window); !problem.empty()) return problem;
    window = wholePixels(window);
  }
  fitToSquare(raster, request.fit, window, notes);
  // Whole pixels: GDAL's reads round a window's fractions their own way.
  window = wholePixels(window);

  // The working grid: as many cells as the region has pixels, up to a few
  // times the grid's.
  const int size = request.size;
  const int most = std::max(size, std::min(WORKING_FACTOR * size, WORKING_LIMIT));
  WorkingGrid working;
  working.width = std::min(static_cast<int>(window.width()), most);
  working.height = std::min(static_cast<int>(window.height()), most);
  const std::size_t cells = static_cast<std::size_t>(working.width) * static_cast<std::size_t>(working.height);
  try {
    working.heights.assign(cells, 0);
    working.valid.assign(cells, 0);
  } catch (const std::bad_alloc&) {
    return "not enough memory for its " + std::to_string(working.width) + " x " + std::to_string(working.height) +
           " working cells";
  }
  // The cells that the raster covers; with --fit pad the others stay outside.
  const double cellX = window.width() / working.width;
  const double cellY = window.height() / working.height;
  const int c0 = std::clamp(static_cast<int>(std::lround(-window.x0 / cellX)), 0, working.width - 1);
  const int r0 = std::clamp(static_cast<int>(std::lround(-window.y0 / cellY)), 0, working.height - 1);
  const int c1 = std::clamp(static_cast<int>(std::lround((raster.width - window.x0) / cellX)), c0 + 1, working.width);
  const int r1 = std::clamp(static_cast<int>(std::lround((raster.height - window.y0) / cellY)), r0 + 1, working.height);
  Window covered = wholePixels({window.x0 + c0 * cellX, window.y0 + r0 * cellY, window.x0 + c1 * cellX, window.y0 + r1 * cellY});
  covered = {std::max(covered.x0, 0.0), std::max(covered.y0, 0.0), std::min(covered.x1, static_cast<double>(raster.width)),
             std::min(covered.y1, static_cast<double>(raster.height))};
  const GDALRIOResampleAlg algorithm = resamplingAlgorithm(request.resampling);
  {
    ProgressStage stage(progress, 0, 0.5);
    if (std::string problem = readInto(raster, covered, c0, r0, c1, r1, algorithm, stage, working); !problem.empty()) {
      return problem;
    }
  }
  std::size_t missing = 0;
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) missing += working.valid[static_cast<std::size_t>(r) * working.width + c] == 0 ? 1 : 0;
  }
  const std::string band = "band " + std::to_string(raster.bands[0]);
  if (missing == static_cast<std::size_t>(c1 - c0) * static_cast<std::size_t>(r1 - r0)) {
    return band + " holds no data: every cell is no-data";
  }

  const Dataset memory = memoryDataset(working.heights.data(), working.valid.data(), working.width, working.height);
  if (!memory) return "not enough memory for its working cells";
  if (missing > 0) {
    // A search as far as the grid reaches, so that every hole is filled.
    const double reach = static_cast<double>(working.width) + static_cast<double>(working.height);
    ProgressStage stage(progress, 0.5, 0.7);
    CPLErrorReset();
    if (GDALFillNodata(GDALGetRasterBand(memory.get(), 1), GDALGetRasterBand(memory.get(), 2), reach, 0, 0, nullptr,
                       stage.callback(), stage.data()) != CE_None) {
      return "its no-data cells cannot be filled" + gdalDetail();
    }
    for (int r = r0; r < r1; ++r) {
      for (int c = c0; c < c1; ++c) {
        if (std::isnan(working.heights[static_cast<std::size_t>(r) * working.width + c])) {
          return "its no-data cells cannot all be filled";
        }
      }
    }
  }
  // Real heights: the stored numbers scaled, in metres when asked; the cells
  // outside the raster at the lowest.
  const double factor = raster.scale * raster.metresPerUnit;
  const double shift = raster.offset * raster.metresPerUnit;
  double lowest = std::numeric_limits<double>::infinity();
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      double& h = working.heights[static_cast<std::size_t>(r) * working.width + c];
      h = h * factor + shift;
      lowest = std::min(lowest, h);
    }
  }
  for (int r = 0; r < working.height; ++r) {
    for (int c = 0; c < working.width; ++c) {
      if (r < r0 || r >= r1 || c < c0 || c >= c1) working.heights[static_cast<std::size_t>(r) * working.width + c] = lowest;
    }
  }

  // The grid: averaged where it shrinks, interpolated where it grows.
  const bool grows = working.width < size || working.height < size;
  const std::string method = !request.resampling.empty() ? request.resampling : grows ? "bilinear" : "average";
  grid.heights.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  extra.eResampleAlg = resamplingAlgorithm(method);
  ProgressStage stage(progress, 0.7, 0.9);
  extra.pfnProgress = stage.callback();
  extra.pProgressData = stage.data();
  CPLErrorReset();
  if (GDALRasterIOEx(GDALGetRasterBand(memory.get(), 1), GF_Read, 0, 0, working.width, working.height,
                     grid.heights.data(), size, size, GDT_Float64, 0, 0, &extra) != CE_None) {
    return "cannot be resampled" + gdalDetail();
  }

  if (raster.georeferenced) {
    double across = 0;
    double down = 0;
    pixelMetres(raster, window, across, down);
    grid.cellMetres = (window.width() * across + window.height() * down) / 2 / size;
  }
  return "";
}

bool isRaster(const char* path) {
  GDALAllRegister();
  const Dataset dataset(GDALOpenEx(path, GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  return dataset != nullptr && GDALGetRasterCount(dataset.get()) > 0;
}
