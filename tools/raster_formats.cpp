// The formats of elevation models, their signatures and extensions.
#include "raster_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace {

// The driver has to be spelt exactly as GDAL spells it, since the lookups compare case. Extensions
// are in lower case with their dot, because driverOfFile lowers a file's extension before it
// searches them.
struct Format {
  std::string_view driver;      // GDAL's short name
  std::string_view name;        // as users know it
  std::string_view extensions;  // the usual ones, a blank between them
};

// In the order that the lists give them: the usual first.
constexpr Format FORMATS[] = {
    {"GTiff", "GeoTIFF", ".tif .tiff"},
    {"SRTMHGT", "SRTM height file", ".hgt"},
    {"AAIGrid", "ESRI ASCII grid", ".asc"},
    {"EHdr", "ESRI labelled raw raster", ".bil .bsq .bip .flt"},
    {"XYZ", "XYZ grid", ".xyz"},
    {"USGSDEM", "USGS DEM", ".dem"},
    {"DTED", "DTED", ".dt0 .dt1 .dt2"},
    {"HFA", "ERDAS Imagine", ".img"},
    {"BT", "VTP binary terrain", ".bt"},
    {"GSAG", "Golden Software ASCII grid", ".grd"},
    {"GS7BG", "Golden Software binary grid", ".grd"},
    {"VRT", "GDAL virtual raster", ".vrt"},
    {"netCDF", "netCDF", ".nc"},
    {"PNG", "PNG", ".png"},
    {"JPEG", "JPEG", ".jpg .jpeg"},
    {"JP2OpenJPEG", "JPEG 2000", ".jp2"},
    {"GIF", "GIF", ".gif"},
};

// A file's first bytes that tell its driver.
struct Signature {
  std::string_view bytes;
  std::string_view driver;
};

// Signatures that contain a zero byte need their length spelt out, since a string_view made from a
// plain literal ends at the first zero. The last entry would become empty, and an empty signature
// matches every file.
constexpr Signature SIGNATURES[] = {
    {std::string_view("II*\0", 4), "GTiff"},
    {std::string_view("MM\0*", 4), "GTiff"},
    {std::string_view("II+\0", 4), "GTiff"},
    {std::string_view("MM\0+", 4), "GTiff"},
    {"\xFF\xD8\xFF", "JPEG"},
    {"\x89PNG\r\n\x1A\n", "PNG"},
    {"CDF\x01", "netCDF"},
    {"CDF\x02", "netCDF"},
    {"CDF\x05", "netCDF"},
    {"\x89HDF\r\n\x1A\n", "netCDF"},
    {"GIF8", "GIF"},
    {"EHFA_HEADER_TAG", "HFA"},
    {"<VRTDataset", "VRT"},
    {"binterr", "BT"},
    {"DSAA", "GSAG"},
    {"DSRB", "GS7BG"},
    {std::string_view("\0\0\0\x0CjP  ", 8), "JP2OpenJPEG"},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A word between blanks, to be found whole in a list of words each followed by one.
std::string between(std::string_view word) {
  std::string text(1, ' ');
  text.append(word).push_back(' ');
  return text;
}

// The blank put in front lets the first name match as well; the last one matches only because
// `drivers` ends in a blank. In "GTiff PNG " both are found, but "Tiff" is not.
bool holds(const std::string& drivers, std::string_view driver) {
  std::string list(1, ' ');
  list.append(drivers);
  return list.find(between(driver)) != std::string::npos;
}

// The extension as the list gives it: the first.
std::string_view firstExtension(const Format& format) {
  // With a single extension find gives npos, and substr then takes the whole text; ".tif .tiff"
  // gives ".tif".
  return format.extensions.substr(0, format.extensions.find(' '));
}

// "A, B and C".
std::string inWords(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // The last item is joined by "and", the earlier ones by commas; one item stands alone and an
    // empty list gives "".
    if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
    text += items[k];
  }
  return text;
}

}  // namespace

// Contents go before the name, so a PNG called dem.tif is told as PNG. The returned view points
// into the constant tables and stays valid after the call.
std::string_view driverOfFile(std::string_view start, const std::string& path) {
  for (const Signature& signature : SIGNATURES) {
    // substr stops at the end of a short `start`, so a file with fewer bytes than the signature
    // just compares unequal.
    if (start.substr(0, signature.bytes.size()) == signature.bytes) return signature.driver;
  }
  const std::string extension = lowered(std::filesystem::path(path).extension().string());
  if (extension.empty()) return "";
  for (const Format& format : FORMATS) {
    // Both sides have blanks around them, so ".tif" is not found inside ".tiff". The first format
    // in the table wins: ".grd" alone gives GSAG, and GS7BG is told only by its signature.
    if (between(format.extensions).find(between(extension)) != std::string::npos) {
      return format.driver;
    }
  }
  return "";
}

std::string formatName(std::string_view driver) {
  for (const Format& format : FORMATS) {
    if (format.driver == driver) return std::string(format.name);
  }
  return std::string(driver);
}

std::string readableFormats(const std::string& drivers) {
  std::vector<std::string> items;
  for (const Format& format : FORMATS) {
    // The table is walked rather than `drivers`, so the list keeps the table's order whatever
    // order GDAL names its drivers in.
    if (holds(drivers, format.driver)) {
      items.push_back(std::string(format.name) + " (" + std::string(firstExtension(format)) + ")");
    }
  }
  return inWords(items);
}

std::string formatsReport(const std::string& drivers) {
  std::string read;
  std::string missing;
  for (const Format& format : FORMATS) {
    if (!holds(drivers, format.driver)) {
      missing += "  " + std::string(format.name) + " (" + std::string(format.driver) + ")\n";
      continue;
    }
    std::string line = "  " + std::string(format.name);
    // Pads the name so that the extensions start in one column: "  GeoTIFF" grows from 9
    // characters to 32. A name too long for that still gets one blank after it.
    line.resize(std::max<std::size_t>(line.size() + 1, 32), ' ');
    read += line + std::string(format.extensions) + "  (" + std::string(format.driver) + ")\n";
  }
  // The others in lines of at most 79 characters.
  std::string others;
  // One blank here and one before each name give the same indent of two as the lists above.
  std::string line = " ";
  std::size_t count = 0;
  for (std::size_t at = 0; at < drivers.size();) {
    // After the last name without a blank, find gives npos and min turns it into the end of the
    // text; `at` then steps past the end and the loop stops.
    const std::size_t end = std::min(drivers.find(' ', at), drivers.size());
    const std::string_view driver = std::string_view(drivers).substr(at, end - at);
    at = end + 1;
    const bool listed = std::any_of(std::begin(FORMATS), std::end(FORMATS),
                                    [&](const Format& format) { return format.driver == driver; });
    // Two blanks in a row give an empty name, which is skipped here and not counted.
    if (driver.empty() || listed) continue;
    // The 1 is the blank before the name: a line of 70 takes a name of 8 to reach 79, while one of
    // 9 starts a new line.
    if (line.size() + 1 + driver.size() > 79) {
      others += line + "\n";
      line = " ";
    }
    line.append(1, ' ').append(driver);
    ++count;
  }
  // The loop stores a line only when the next name doesn't fit, so the last one is still waiting
  // here.
  if (count > 0) others += line + "\n";
  std::string text = "Elevation rasters that this haldrun-terrain reads:\n" + read;
  if (!missing.empty()) text += "Not read by this build:\n" + missing;
  if (count > 0) text += "GDAL's other raster drivers in it (" + std::to_string(count) + "):\n" + others;
  return text;
}
