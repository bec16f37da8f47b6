// Loading the seven system libraries by file name and binding every entry
// point of entry_points.def by name, with the failure reports of start-up.
#pragma once

#include <array>
#include <cstddef>

#include "entry_points.h"
#include "platform_types.h"

// The binder's state: the libraries loaded so far, in load order, and the
// call layer's parameter block.
struct BindingState {
  std::array<Handle, LIBRARY_COUNT> loaded{};
  std::size_t loadedCount = 0;
  std::array<Handle, LIBRARY_COUNT> libraryHandle{};  // by Library
  unsigned char* parameterBlock = nullptr;            // 512 bytes, from the binding on
};
extern BindingState binding;

constexpr std::size_t PARAMETER_BLOCK_SIZE = 512;

// Loads a library by file name and records a successful load for the release
// at the end; 0 when it can't be loaded.
Handle loadLibrary(const char* fileName);

// Looks `name` up in `library`. A name that is not found stops the program
// with the box "Couldn't find <name>", so the caller never sees a failed
// binding.
ProcAddress bindEntryPoint(Handle library, const char* name);

// The whole start-up binding. `betweenLists` runs after the message-box entry
// points are bound and before the window-system libraries are loaded (the
// shell sets its window style and text block there); it may be nullptr.
void bindEntryPoints(void (*betweenLists)());

// Releases every library loaded so far, in load order (user32.dll twice).
void releaseLoadedLibraries();
