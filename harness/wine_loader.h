// Wine's loader for a Windows program's bitness, as environment.py's
// wine_loader gives it to the Python side. The 64-bit loader runs a PE32+
// program in the process it starts; plain `wine` hands it to a child, so a
// signal to the process started (Ctrl-C) or its peak memory would not be the
// program's.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace test_support {

inline std::string wineLoaderFor(const std::string& exe) {
  std::FILE* file = std::fopen(exe.c_str(), "rb");
  unsigned char header[4096] = {};
  const std::size_t length = file != nullptr ? std::fread(header, 1, sizeof header, file) : 0;
  if (file != nullptr) std::fclose(file);
  // The PE header's offset at 0x3c; its optional header's magic 0x20b for PE32+.
  const std::size_t pe = length >= 0x40 ? static_cast<std::size_t>(header[0x3c] | header[0x3d] << 8) : 0;
  const bool plus = pe + 26 <= length && header[pe + 24] == 0x0b && header[pe + 25] == 0x02;
  return plus ? "/usr/lib/wine/wine64" : "/usr/bin/wine";
}

}  // namespace test_support
