// Opening a raster: the file checked before GDAL looks at it, its band or
// colours chosen, its heights' unit, and the raster turned north up.
#include "raster_open.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "raster_conversion.h"
#include "raster_formats.h"
#include "tool_system.h"

namespace {

// International and US survey feet differ by about two parts in a million: 10000 ft is 3048 m by
// the first and about 3048.006 m by the second.
constexpr double FOOT = 0.3048;
constexpr double US_SURVEY_FOOT = 1200.0 / 3937.0;

// What is wrong with a file before GDAL looks at it: it can't be opened, it
// is a folder, or it is empty. GDAL's virtual file names (/vsizip/...) are
// left to GDAL.
std::string fileProblem(const std::string& path) {
  // Such a name need not exist on the disk, so the checks below would refuse paths that GDAL can
  // open.
  if (path.rfind("/vsi", 0) == 0) return "";
  std::error_code error;
  // With an error code the check does not throw: a path that cannot be examined counts as no
  // folder, and the open below then gives the reason.
  if (std::filesystem::is_directory(toolSystem.files.systemPath(path), error)) return "is a folder, not a raster";
  std::FILE* probe = toolSystem.files.open(path, "rb");
  if (probe == nullptr) return "cannot be opened: " + std::string(std::strerror(errno));
  const bool empty = std::fgetc(probe) == EOF;
  std::fclose(probe);
  return empty ? "is empty" : "";
}

// A GDAL application's options from words; freed by `free`.
template <typename Options>
struct AppOptions {
  // One object owns the options, and a copy would free them a second time. Holding them here frees
  // them on the early returns of openRaster too.
  Options* options;
  void (*free)(Options*);
  ~AppOptions() { free(options); }
};

// The metres of the heights' unit, from the band's unit or the vertical
// coordinate system; 0 when the unit is named but not known.
double metresOfHeightUnit(GDALRasterBandH band, OGRSpatialReferenceH srs, std::string& name) {
  std::string unit = GDALGetRasterUnitType(band);
  // The name is kept as the raster spells it, for the caller's note; only the copy compared below
  // is made lower case.
  name = unit;
  // The cast to unsigned char matters for units with bytes above 127, since tolower is undefined
  // for negative values other than EOF.
  for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The band's own unit wins; the coordinate system is asked only when the band names none. With
  // neither, the empty unit counts as metres below, so 0 always goes with a name to report.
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

// The driver that a file's first bytes or its extension name, when this
// GDAL has no such driver; "" otherwise.
std::string_view missingDriverOf(const std::string& path) {
  // The first bytes are passed on with the length actually read, so a file shorter than 16 bytes
  // works and zero bytes among them are kept. If the file cannot be opened, the extension alone is
  // left to decide.
  char start[16] = {};
  std::size_t length = 0;
  if (std::FILE* file = toolSystem.files.open(path, "rb"); file != nullptr) {
    length = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
  }
  const std::string_view driver = driverOfFile(std::string_view(start, length), path);
  return !driver.empty() && GDALGetDriverByName(std::string(driver).c_str()) == nullptr ? driver : "";
}

}  // namespace

// Works in a fixed order: file checks, band choice, palette expansion, height unit, turning north
// up, then size and transform. raster.dataset moves on to each new dataset, while the earlier ones
// stay owned by `raster`. GDAL's drivers must be registered before the call, as prepareGdal is not
// called here.
std::string openRaster(const std::string& path, const GridRequest& request, OpenRaster& raster,
                       std::vector<std::string>& notes) {
  if (std::string problem = fileProblem(path); !problem.empty()) return problem;
  // Cleared before each GDAL step whose failure is reported, so that gdalDetail cannot pick up a
  // message from an earlier one.
  CPLErrorReset();
  raster.source.reset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (!raster.source) {
    const std::string detail = gdalDetail();
    // GDAL's message for an unknown format gives no reason, so it is dropped and the missing
    // driver looked for instead. Other messages, such as one about a damaged file, are passed on.
    const bool unknown = detail.find("not recognized as a supported file format") != std::string::npos;
    if (!unknown && !detail.empty()) return "is not a raster that GDAL reads" + detail;
    if (const std::string_view driver = missingDriverOf(path); !driver.empty()) {
      return "is " + formatName(driver) + " (GDAL's driver " + std::string(driver) +
             "), a format that this haldrun-terrain does not read; haldrun-terrain --formats lists those it reads";
    }
    return "is not a raster that GDAL reads";
  }
  raster.dataset = raster.source.get();
  const int width = GDALGetRasterXSize(raster.dataset);
  const int height = GDALGetRasterYSize(raster.dataset);
  const int bands = GDALGetRasterCount(raster.dataset);
  if (width < 1 || height < 1 || bands < 1) {
    return "is an empty raster (" + std::to_string(width) + " x " + std::to_string(height) + " cells, " +
           std::to_string(bands) + (bands == 1 ? " band)" : " bands)");
  }
  // Checked before the band number is narrowed to int below, so a huge number is refused rather
  // than cut to some other band.
  if (request.band > bands) {
    return "has " + std::to_string(bands) + (bands == 1 ? " band" : " bands") + ", so there is no band " +
           std::to_string(request.band);
  }
  const auto interpretation = [&](int band) {
    return GDALGetRasterColorInterpretation(GDALGetRasterBand(raster.dataset, band));
  };
  // Both colour cases need the band to be left to the tool: with a band given, even band 1, its
  // stored numbers are the heights. A palette must also have its colour table, without which there
  // is nothing to expand.
  const bool palette = !request.bandGiven && interpretation(1) == GCI_PaletteIndex &&
                       GDALGetRasterColorTable(GDALGetRasterBand(raster.dataset, 1)) != nullptr;
  const bool rgb = !request.bandGiven && bands >= 3 && interpretation(1) == GCI_RedBand &&
                   interpretation(2) == GCI_GreenBand && interpretation(3) == GCI_BlueBand;
  const GDALRasterBandH band = GDALGetRasterBand(raster.dataset, static_cast<int>(request.band));
  raster.bands = {static_cast<int>(request.band)};
  raster.scale = GDALGetRasterScale(band, nullptr);
  raster.offset = GDALGetRasterOffset(band, nullptr);
  if (palette || rgb) {
    // For a palette image bands 2 and 3 come into being only with the expansion below. Scale and
    // offset belong to the stored numbers, not to colours, so they are reset.
    raster.bands = {1, 2, 3};
    raster.scale = 1;
    raster.offset = 0;
    notes.push_back(std::string("is a colour image (") + (palette ? "a palette" : "red, green and blue") +
                    "): its heights are the brightness of its colours; --band B takes one band's numbers instead");
  }
  if (palette) {
    // The word list must end with a null pointer. The VRT has an empty name and is not written to
    // disk; its pixels are worked out from the source as they are read.
    const char* words[] = {"-of", "VRT", "-expand", "rgb", nullptr};
    AppOptions<GDALTranslateOptions> options{GDALTranslateOptionsNew(const_cast<char**>(words), nullptr),
                                             GDALTranslateOptionsFree};
    CPLErrorReset();
    raster.expanded.reset(GDALTranslate("", raster.dataset, options.options, nullptr));
    if (!raster.expanded) return "its palette cannot be read" + gdalDetail();
    raster.dataset = raster.expanded.get();
  }
  double transform[6];
  // Without georeferencing GDAL still fills in 0, 1, 0, 0, 0, 1.
  raster.georeferenced = GDALGetGeoTransform(raster.dataset, transform) == CE_None;
  // A unit of the heights matters only beside a cell size.
  if (request.inMetres && raster.georeferenced) {
    std::string unit;
    // `band` belongs to the source, which stays open, so it remains valid after a palette's
    // expansion.
    raster.metresPerUnit = metresOfHeightUnit(band, GDALGetSpatialRef(raster.dataset), unit);
    if (raster.metresPerUnit == 0) {
      raster.metresPerUnit = 1;
      notes.push_back("states its heights in \"" + unit + "\", a unit that convert does not know; they are taken as metres");
    }
  }
  // North up means that columns run east, rows run south and neither is skewed: a transform of
  // 500000, 10, 0, 4600000, 0, -10 passes, while +10 at the end means rows stored from the south.
  // The default transform fails this too, hence the separate test of georeferenced: such a raster
  // is read as stored.
  const bool northUp = transform[1] > 0 && transform[2] == 0 && transform[4] == 0 && transform[5] < 0;
  if (raster.georeferenced && !northUp) {
    // Turned north up: a mirror image needs no interpolation, a rotation does.
    const bool rotated = transform[2] != 0 || transform[4] != 0;
    // A rotated raster leaves empty corners in its upright frame. As NaN no-data they count as
    // missing instead of as height 0, and Float64 can hold NaN whatever the band's type.
    const char* words[] = {"-of", "VRT", "-ot", "Float64", "-dstnodata", "nan", "-r", rotated ? "bilinear" : "near",
                           nullptr};
    AppOptions<GDALWarpAppOptions> options{GDALWarpAppOptionsNew(const_cast<char**>(words), nullptr),
                                           GDALWarpAppOptionsFree};
    GDALDatasetH sources[] = {raster.dataset};
    CPLErrorReset();
    raster.warped.reset(GDALWarp("", nullptr, 1, sources, options.options, nullptr));
    if (!raster.warped) return "cannot be turned north up" + gdalDetail();
    raster.dataset = raster.warped.get();
    CPLErrorReset();
    // The turned raster has its own origin and cell size, so the transform is read again.
    if (GDALGetGeoTransform(raster.dataset, transform) != CE_None) {
      return "cannot be turned north up: the turned raster has no georeferencing" + gdalDetail();
    }
    notes.push_back(rotated ? "is rotated; it is turned north up first"
                            : "is not stored north up and west left; it is turned so first");
  }
  std::copy(transform, transform + 6, raster.transform.begin());
  if (!raster.georeferenced) raster.transform = {0, 1, 0, 0, 0, 1};
  // Taken from the final dataset, since turning can change the size: a quarter turn swaps width
  // and height.
  raster.width = GDALGetRasterXSize(raster.dataset);
  raster.height = GDALGetRasterYSize(raster.dataset);
  if (request.inMetres && raster.georeferenced && GDALGetSpatialRef(raster.dataset) == nullptr) {
    notes.push_back("has no coordinate system; its cell size is taken as metres");
  }
  return "";
}

std::string inputFileAt(const OpenRaster& raster, const std::string& input, const std::string& output) {
  std::vector<std::string> files{input};
  // The source is asked, not raster.dataset, which may be a VRT made here rather than the user's
  // file.
  char** list = GDALGetFileList(raster.source.get());
  for (char** file = list; file != nullptr && *file != nullptr; ++file) files.emplace_back(*file);
  CSLDestroy(list);
  const SystemFiles& system = toolSystem.files;
  std::error_code error;
  // An existing output is compared by file identity, which finds hard links that paths cannot
  // show. A missing one has no identity, so resolved paths are compared; that still catches a
  // listed file that does not exist yet.
  const bool exists = std::filesystem::exists(system.systemPath(output), error);
  const std::filesystem::path outputPath = std::filesystem::weakly_canonical(system.systemPath(output), error);
  for (const std::string& file : files) {
    std::error_code ignored;
    const bool same = exists ? system.sameFile(output, file)
                             : std::filesystem::weakly_canonical(system.systemPath(file), ignored) == outputPath;
    if (same) return file;
  }
  return "";
}

bool isRaster(const std::string& path) {
  prepareGdal();
  const Dataset dataset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  // GDAL can open a container that holds only subdatasets and has no bands of its own; that does
  // not count as a raster.
  return dataset != nullptr && GDALGetRasterCount(dataset.get()) > 0;
}

std::string rasterDriverNames() {
  prepareGdal();
  std::string names;
  for (int k = 0; k < GDALGetDriverCount(); ++k) {
    const GDALDriverH driver = GDALGetDriver(k);
    // Drivers for vector data alone are left out. Each name is followed by a blank, the last one
    // too.
    if (GDALGetMetadataItem(driver, GDAL_DCAP_RASTER, nullptr) != nullptr) {
      names += GDALGetDriverShortName(driver);
      names += ' ';
    }
  }
  return names;
}
