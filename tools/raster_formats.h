// The raster formats that a user of elevation models meets, by GDAL's
// driver names: for the lists of what this build reads (`--formats`, the
// words of a double click) and for naming the format of a file that GDAL
// here does not recognise. Free of GDAL: its driver names come in as text.
#pragma once

#include <string>
#include <string_view>

// GDAL's driver for a file from its first bytes or, failing them, from its
// name's extension; "" when neither tells.
std::string_view driverOfFile(std::string_view start, const std::string& path);

// A driver's name as users know it ("GeoTIFF" for GTiff), the driver's
// own name for one that is not among the formats of elevation models.
std::string formatName(std::string_view driver);

// The formats of elevation models that `drivers` (GDAL's short names, each
// followed by a blank) hold, as a list in words: "GeoTIFF (.tif), ...".
std::string readableFormats(const std::string& drivers);

// What `--formats` prints for `drivers`: the formats of elevation models
// read and not read, then the rest of GDAL's raster drivers here.
std::string formatsReport(const std::string& drivers);
