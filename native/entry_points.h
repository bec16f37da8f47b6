// The bound entry points: one typed pointer per entry point that the program
// calls, one untyped address per entry point that is only required to exist,
// and the table that the binder walks, all expanded from entry_points.def.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform_types.h"

// The libraries in load order; user32.dll is loaded twice.
enum class Library : std::uint8_t {
  USER32_FIRST,
  USER32,
  GDI32,
  WINMM,
  KERNEL32,
  COMDLG32,
  OPENGL32,
  GLU32,
};
constexpr std::size_t LIBRARY_COUNT = 8;

constexpr const char* libraryFileName(Library library) {
  constexpr const char* names[LIBRARY_COUNT] = {
      "user32.dll",   "user32.dll",   "gdi32.dll",    "winmm.dll",
      "kernel32.dll", "comdlg32.dll", "opengl32.dll", "glu32.dll",
  };
  return names[static_cast<std::size_t>(library)];
}

// Every bound entry point, by its exported name: bound.glVertex3f(x, y, z).
struct BoundEntryPoints {
#define HALDRUN_CALLED(library, name, result, parameters) \
  result(HALDRUN_API* name) parameters = nullptr;
#define HALDRUN_UNCALLED(library, name) ProcAddress name = nullptr;
#include "entry_points.def"
#undef HALDRUN_CALLED
#undef HALDRUN_UNCALLED
};
extern BoundEntryPoints bound;

// One row of the binder's table: where the name is looked up, and how the
// address found is stored in `bound`.
struct EntryPointRow {
  Library library;
  const char* name;
  void (*store)(ProcAddress address);
};

constexpr std::size_t ENTRY_POINT_COUNT = 0
#define HALDRUN_CALLED(library, name, result, parameters) +1
#define HALDRUN_UNCALLED(library, name) +1
#include "entry_points.def"
#undef HALDRUN_CALLED
#undef HALDRUN_UNCALLED
    ;

// The table in binding order.
extern const EntryPointRow entryPointTable[ENTRY_POINT_COUNT];
