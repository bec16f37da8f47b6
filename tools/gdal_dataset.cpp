// GDAL's last message, fit for a one-line report.
#include "gdal_dataset.h"

#include <cpl_error.h>

std::string gdalDetail() {
  std::string message = CPLGetLastErrorMsg();
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return message.empty() ? "" : ": " + message;
}
