// Reading, filling and resampling a raster with GDAL, and the size of its
// cells on the ground.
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
#include <memory>
#include <new>
#include <system_error>

namespace {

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

struct DatasetCloser {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// A MEM band over memory of the caller's: cells of `type`, row by row.
GDALRasterBandH addMemoryBand(GDALDatasetH dataset, GDALDataType type, void* cells, int width) {
  char pointer[64] = {};
  CPLPrintPointer(pointer, cells, static_cast<int>(sizeof pointer) - 1);
  const std::string options[] = {
      std::string("DATAPOINTER=") + pointer,
      "PIXELOFFSET=" + std::to_string(GDALGetDataTypeSizeBytes(type)),
      "LINEOFFSET=" + std::to_string(static_cast<long long>(width) * GDALGetDataTypeSizeBytes(type))};
  const char* list[] = {options[0].c_str(), options[1].c_str(), options[2].c_str(), nullptr};
  if (GDALAddBand(dataset, type, const_cast<char**>(list)) != CE_None) return nullptr;
  return GDALGetRasterBand(dataset, GDALGetRasterCount(dataset));
}

Dataset memoryDataset(int width, int height) {
  return Dataset(GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 0, GDT_Float64, nullptr));
}

// A band's cells in memory: as float where float holds every value of the
// band's type exactly (half the memory of double), else as double.
struct Cells {
  GDALDataType type = GDT_Float64;
  std::unique_ptr<float[]> floats;
  std::unique_ptr<double[]> doubles;

  void* data() const { return type == GDT_Float32 ? static_cast<void*>(floats.get()) : doubles.get(); }
};

// Room for `count` cells of a band of `bandType`, left uninitialised for the
// read to fill; false when there is not enough memory.
bool allocateCells(GDALDataType bandType, std::size_t count, Cells& cells) {
  const bool exactInFloat = bandType == GDT_Byte || bandType == GDT_UInt16 || bandType == GDT_Int16 ||
                            bandType == GDT_Float32;
  cells.type = exactInFloat ? GDT_Float32 : GDT_Float64;
  if (exactInFloat) {
    cells.floats.reset(new (std::nothrow) float[count]);
    return cells.floats != nullptr;
  }
  cells.doubles.reset(new (std::nothrow) double[count]);
  return cells.doubles != nullptr;
}

// Whether a cell holds no data: the band's no-data value, the mask's 0, or
// not a finite number.
struct NoDataRule {
  bool byValue = false;
  double value = 0;
  bool byMask = false;
};

NoDataRule noDataRule(GDALRasterBandH band) {
  NoDataRule rule;
  const int flags = GDALGetMaskFlags(band);
  if ((flags & GMF_NODATA) != 0) {
    int has = 0;
    rule.value = GDALGetRasterNoDataValue(band, &has);
    rule.byValue = has != 0 && std::isfinite(rule.value);
  } else if ((flags & GMF_ALL_VALID) == 0) {
    rule.byMask = true;
  }
  return rule;
}

// Whether a cell holds no data by its value: not a finite number, or the
// band's no-data value (`noData` is NaN when the band has none).
template <typename Cell>
bool isNoData(Cell cell, Cell noData) {
  return !(std::fabs(cell) <= std::numeric_limits<Cell>::max()) || cell == noData;
}

// Makes every no-data cell NaN (`valid`: the mask, when the rule reads one);
// returns how many there are. A first pass only counts, without branches,
// since most rasters have none.
template <typename Cell>
std::size_t markNoData(Cell* cells, std::size_t count, const NoDataRule& rule, const std::uint8_t* valid) {
  const Cell noData = rule.byValue ? static_cast<Cell>(rule.value) : std::numeric_limits<Cell>::quiet_NaN();
  std::size_t missing = 0;
  if (valid == nullptr) {
    for (std::size_t k = 0; k < count; ++k) missing += isNoData(cells[k], noData) ? 1 : 0;
    if (missing == 0) return 0;
  }
  missing = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (isNoData(cells[k], noData) || (valid != nullptr && valid[k] == 0)) {
      cells[k] = std::numeric_limits<Cell>::quiet_NaN();
      ++missing;
    }
  }
  return missing;
}

template <typename Cell>
void maskOf(const Cell* cells, std::size_t count, std::uint8_t* valid) {
  for (std::size_t k = 0; k < count; ++k) valid[k] = std::isnan(cells[k]) ? 0 : 255;
}

template <typename Cell>
bool anyNaN(const Cell* cells, std::size_t count) {
  return std::any_of(cells, cells + count, [](Cell cell) { return std::isnan(cell); });
}

// Reads the band into `cells` and fills its no-data cells from their
// neighbours; "" or what is wrong.
std::string readAndFill(const OpenRaster& raster, Cells& cells, ProgressBar& progress) {
  const int width = raster.width;
  const int height = raster.height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::string band = "band " + std::to_string(raster.bandNumber);
  if (!allocateCells(GDALGetRasterDataType(raster.band), count, cells)) {
    return "not enough memory for its " + std::to_string(width) + " x " + std::to_string(height) + " cells";
  }
  {
    ProgressStage stage(progress, 0, 0.4);
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.pfnProgress = stage.callback();
    extra.pProgressData = stage.data();
    CPLErrorReset();
    if (GDALRasterIOEx(raster.band, GF_Read, 0, 0, width, height, cells.data(), width, height, cells.type,
                       0, 0, &extra) != CE_None) {
      return band + " cannot be read" + gdalDetail();
    }
  }
  const NoDataRule rule = noDataRule(raster.band);
  std::vector<std::uint8_t> valid;
  if (rule.byMask) {
    valid.resize(count);
    CPLErrorReset();
    if (GDALRasterIO(GDALGetMaskBand(raster.band), GF_Read, 0, 0, width, height, valid.data(), width,
                     height, GDT_Byte, 0, 0) != CE_None) {
      return "the mask of " + band + " cannot be read" + gdalDetail();
    }
  }
  const std::uint8_t* mask = rule.byMask ? valid.data() : nullptr;
  const std::size_t missing = cells.type == GDT_Float32 ? markNoData(cells.floats.get(), count, rule, mask)
                                                        : markNoData(cells.doubles.get(), count, rule, mask);
  if (missing == count) return band + " holds no data: every cell is no-data";
  if (missing == 0) return "";

  valid.resize(count);
  if (cells.type == GDT_Float32) {
    maskOf(cells.floats.get(), count, valid.data());
  } else {
    maskOf(cells.doubles.get(), count, valid.data());
  }
  const Dataset memory = memoryDataset(width, height);
  GDALRasterBandH target = memory ? addMemoryBand(memory.get(), cells.type, cells.data(), width) : nullptr;
  GDALRasterBandH maskBand = memory ? addMemoryBand(memory.get(), GDT_Byte, valid.data(), width) : nullptr;
  if (target == nullptr || maskBand == nullptr) return "not enough memory for filling its no-data cells";
  // A search as far as the raster reaches, so that every hole is filled.
  const double reach = static_cast<double>(width) + static_cast<double>(height);
  ProgressStage stage(progress, 0.4, 0.7);
  CPLErrorReset();
  if (GDALFillNodata(target, maskBand, reach, 0, 0, nullptr, stage.callback(), stage.data()) != CE_None) {
    return "its no-data cells cannot be filled" + gdalDetail();
  }
  const bool unfilled = cells.type == GDT_Float32 ? anyNaN(cells.floats.get(), count)
                                                  : anyNaN(cells.doubles.get(), count);
  return unfilled ? "its no-data cells cannot all be filled" : "";
}

// Metres per unit of a geographic coordinate system's angles, along a
// parallel and along a meridian at `latitude` (in those units), on its
// ellipsoid.
void metresPerAngle(OGRSpatialReferenceH srs, double latitude, double& alongParallel,
                    double& alongMeridian) {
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

}  // namespace

OpenRaster::~OpenRaster() {
  if (dataset != nullptr) GDALClose(dataset);
}

std::string openRaster(const std::string& path, long long bandNumber, OpenRaster& raster) {
  if (std::string problem = fileProblem(path); !problem.empty()) return problem;
  GDALAllRegister();
  CPLErrorReset();
  raster.dataset = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
  if (raster.dataset == nullptr) {
    const std::string detail = gdalDetail();
    const bool unknown = detail.find("not recognized as a supported file format") != std::string::npos;
    return "is not a raster that GDAL reads" + (unknown ? std::string() : detail);
  }
  raster.width = GDALGetRasterXSize(raster.dataset);
  raster.height = GDALGetRasterYSize(raster.dataset);
  const int bands = GDALGetRasterCount(raster.dataset);
  if (raster.width < 1 || raster.height < 1 || bands < 1) {
    return "is an empty raster (" + std::to_string(raster.width) + " x " +
           std::to_string(raster.height) + " cells, " + std::to_string(bands) +
           (bands == 1 ? " band)" : " bands)");
  }
  if (bandNumber < 1 || bandNumber > bands) {
    return "has " + std::to_string(bands) + (bands == 1 ? " band" : " bands") + ", so there is no band " +
           std::to_string(bandNumber);
  }
  raster.bandNumber = static_cast<int>(bandNumber);
  raster.band = GDALGetRasterBand(raster.dataset, raster.bandNumber);
  return "";
}

std::string resampleRaster(const OpenRaster& raster, int size, const char* resampling,
                           ProgressBar& progress, std::vector<double>& heights) {
  Cells cells;
  if (std::string problem = readAndFill(raster, cells, progress); !problem.empty()) return problem;
  const Dataset filled = memoryDataset(raster.width, raster.height);
  if (!filled || addMemoryBand(filled.get(), cells.type, cells.data(), raster.width) == nullptr) {
    return "not enough memory for resampling its cells";
  }

  const std::string side = std::to_string(size);
  const char* arguments[] = {"-of", "MEM", "-ot", "Float64", "-outsize", side.c_str(), side.c_str(),
                             "-r", resampling, nullptr};
  GDALTranslateOptions* options = GDALTranslateOptionsNew(const_cast<char**>(arguments), nullptr);
  ProgressStage stage(progress, 0.7, 0.9);
  GDALTranslateOptionsSetProgress(options, stage.callback(), stage.data());
  CPLErrorReset();
  const Dataset grid(GDALTranslate("", filled.get(), options, nullptr));
  GDALTranslateOptionsFree(options);
  heights.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  if (!grid || GDALRasterIO(GDALGetRasterBand(grid.get(), 1), GF_Read, 0, 0, size, size,
                            heights.data(), size, size, GDT_Float64, 0, 0) != CE_None) {
    return "cannot be resampled" + gdalDetail();
  }
  return "";
}

GroundCell groundCell(const OpenRaster& raster, int size) {
  GroundCell cell;
  double transform[6];
  if (GDALGetGeoTransform(raster.dataset, transform) != CE_None) {
    cell.problem = "has no cell size (it is not georeferenced), which --true-scale needs";
    return cell;
  }
  // The resampled cell in the raster's units: its steps along a row and down
  // a column, the raster's extent shared among `size` cells.
  double width = std::hypot(transform[1], transform[4]) * raster.width / size;
  double height = std::hypot(transform[2], transform[5]) * raster.height / size;
  const OGRSpatialReferenceH srs = GDALGetSpatialRef(raster.dataset);
  if (srs != nullptr && OSRIsGeographic(srs)) {
    const double latitude = transform[3] + transform[4] * raster.width / 2 + transform[5] * raster.height / 2;
    double alongParallel = 0;
    double alongMeridian = 0;
    metresPerAngle(srs, latitude, alongParallel, alongMeridian);
    width *= alongParallel;
    height *= alongMeridian;
  } else if (srs != nullptr) {
    const double metres = OSRGetLinearUnits(srs, nullptr);
    width *= metres;
    height *= metres;
  } else {
    cell.note = "has no coordinate system; its cell size is taken as metres";
  }
  if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) {
    cell.problem = "has no usable cell size, which --true-scale needs";
    return cell;
  }
  cell.widthMetres = width;
  cell.heightMetres = height;
  return cell;
}
