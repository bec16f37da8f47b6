// One file by its volume's serial number and its index on the volume, as
// GetFileInformationByHandle tells them: the same for "DEM.tif", "dem.TIF",
// a short name or a link to it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "file_identity.h"
#include "wide_text.h"

namespace {

// The identity of the file at `path`; false when it can't be opened.
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity) {
  // No access asked, every sharing allowed: the file may be open elsewhere.
  const HANDLE file = CreateFileW(wideOf(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &identity) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool sameFile(const std::string& one, const std::string& other) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return identityOf(one, a) && identityOf(other, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}
