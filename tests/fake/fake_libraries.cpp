// The seven fake libraries: for each file name, the table of the names it
// exports, taken from the binder's own table, each the fake of that name or
// the one no-op shared by the entry points that are only bound.
#include <array>
#include <vector>

#include "fake_state.h"

namespace fake::detail {

namespace {

// Never called: the program only requires these names to exist.
void noOperation() {}

struct FakeLibrary {
  std::string_view fileName;
  std::vector<NamedFake> exports;
};

ProcAddress fakeFor(std::string_view name) {
  for (const auto group : {windowSystemFakes(), graphicsFakes(), timeAndDialogFakes()}) {
    for (const NamedFake& named : group) {
      if (named.name == name) return named.address;
    }
  }
  return &noOperation;
}

std::vector<FakeLibrary> buildLibraries() {
  std::vector<FakeLibrary> libraries;
  for (const char* fileName : {"user32.dll", "gdi32.dll", "winmm.dll", "kernel32.dll",
                               "comdlg32.dll", "opengl32.dll", "glu32.dll"}) {
    FakeLibrary library{fileName, {}};
    for (const EntryPointRow& row : entryPointTable) {
      if (std::string_view(libraryFileName(row.library)) == library.fileName) {
        library.exports.push_back(NamedFake{row.name, fakeFor(row.name)});
      }
    }
    libraries.push_back(std::move(library));
  }
  return libraries;
}

const std::vector<FakeLibrary>& libraries() {
  static const std::vector<FakeLibrary> built = buildLibraries();
  return built;
}

}  // namespace

bool isFakeLibrary(std::string_view fileName) {
  for (const FakeLibrary& library : libraries()) {
    if (library.fileName == fileName) return true;
  }
  return false;
}

ProcAddress exportedAddress(std::string_view fileName, std::string_view name) {
  for (const FakeLibrary& library : libraries()) {
    if (library.fileName != fileName) continue;
    for (const NamedFake& exported : library.exports) {
      if (exported.name == name) return exported.address;
    }
  }
  return nullptr;
}

}  // namespace fake::detail
