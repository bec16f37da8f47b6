// The tool's files on Windows: UTF-8 names turned wide for _wfopen and
// std::filesystem (whose narrow names are the ANSI code page's), the
// program's folder from GetModuleFileNameW.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>
#include <vector>

#include "system_files.h"
#include "wide_text.h"

std::FILE* openFile(const std::string& path, const char* mode) {
  return _wfopen(wideOf(path).c_str(), wideOf(mode).c_str());
}

std::filesystem::path systemPath(const std::string& path) { return std::filesystem::path(wideOf(path)); }

std::string pathText(const std::filesystem::path& path) { return utf8Of(path.wstring()); }

std::string programFolder() {
  // A long path is told by a full buffer: grow it and ask again.
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::vector<wchar_t> name(size);
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), size);
    if (length == 0) return {};
    if (length < size) {
      std::wstring program(name.data(), length);
      const std::size_t slash = program.find_last_of(L"\\/");
      return slash == std::wstring::npos ? std::string() : utf8Of(program.substr(0, slash + 1));
    }
    if (size > 32768) return {};
  }
}
