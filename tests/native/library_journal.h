// The journal lines of the binding's loads and of the release at an end, for
// the tests of the binding and of the program's ends.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace native_test {

using Lines = std::vector<std::string>;

// The seven libraries in load order, user32.dll twice.
inline const Lines LOAD_ORDER = {"user32.dll",   "user32.dll",   "gdi32.dll",    "winmm.dll",
                                 "kernel32.dll", "comdlg32.dll", "opengl32.dll", "glu32.dll"};

inline const std::string PRESS_ENTER = "\n\nPress Enter...\n";

// The first `count` loads.
inline Lines loadsOf(std::size_t count) {
  Lines lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back("LoadLibraryA(\"" + LOAD_ORDER[i] + "\")");
  return lines;
}

// The release of the first `count` libraries loaded.
inline Lines freesOf(std::size_t count) {
  Lines lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back("FreeLibrary(\"" + LOAD_ORDER[i] + "\")");
  return lines;
}

inline Lines concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace native_test
