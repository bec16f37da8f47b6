// The fake's process seam (loading by file name, name lookup, release, error
// output, the wait and the exit) and the test controls: install, dropping
// libraries and names, scripted results, frames and the run to the exit.
#include <algorithm>

#include "binding.h"
#include "entry_points.h"
#include "fake_state.h"
#include "process.h"

namespace fake::detail {

// install() assigns a fresh value to this same object, so references from results() or
// frameLimit() stay valid but then see the defaults.
FakeState state;

namespace {

// Load number n, from 0, gets base + n * step: 0x100000, 0x110000 and so on, well above the fixed
// handles in fake_platform.h.
constexpr Handle LIBRARY_HANDLE_BASE = 0x100000;
constexpr Handle LIBRARY_HANDLE_STEP = 0x10000;

bool isDropped(std::string_view fileName) {
  return std::find(state.droppedLibraries.begin(), state.droppedLibraries.end(), fileName) !=
         state.droppedLibraries.end();
}

bool isDropped(std::string_view fileName, std::string_view name) {
  return std::any_of(
      state.droppedNames.begin(), state.droppedNames.end(),
      [&](const auto& dropped) { return dropped.first == fileName && dropped.second == name; });
}

// A distinct handle per load, so that user32.dll's two loads differ.
Handle loadLibrary(const char* fileName) {
  record("LoadLibraryA", fileName);
  // The attempt is already journaled, so failed loads appear there too. They take no place in
  // `loads`, and so do not shift later handles.
  if (!isFakeLibrary(fileName) || isDropped(fileName)) return 0;
  state.loads.emplace_back(fileName);
  return LIBRARY_HANDLE_BASE + static_cast<Handle>(state.loads.size() - 1) * LIBRARY_HANDLE_STEP;
}

ProcAddress findName(Handle library, const char* name) {
  const std::string_view fileName = fileNameOf(library);
  state.lookups.push_back("GetProcAddress(" + quoted(std::string(fileName).c_str()) + ", " +
                          quoted(name) + ")");
  // The lookup is logged before this test, so names that are refused can be seen in lookups(); an
  // unknown handle is logged with an empty file name.
  if (fileName.empty() || isDropped(fileName, name)) return nullptr;
  return exportedAddress(fileName, name);
}

void freeLibrary(Handle library) {
  // The load stays in `loads`, since removing it would change which file the later handles stand
  // for.
  const std::string fileName(fileNameOf(library));
  if (fileName.empty()) {
    record("FreeLibrary", library);
  } else {
    record("FreeLibrary", fileName.c_str());
  }
}

Handle moduleInstance() {
  record("GetModuleHandleA", 0);
  return MODULE_INSTANCE;
}

void maskFloatingPointExceptions() { record("maskFloatingPointExceptions"); }

void writeErrorOutput(std::string_view text) { state.errorOutput.append(text); }

void waitForEnter() { record("waitForEnter"); }

void exitProcess(int status) {
  record("ExitProcess", status);
  // Unwinds to runToExit, so code between the two must let Exit pass.
  throw Exit{status};
}

}  // namespace

// Undoes loadLibrary's arithmetic: 0x120000 is offset 0x20000, index 2, the third load. The view
// points into `loads`, so use it before another load or install() changes that list.
std::string_view fileNameOf(Handle library) {
  const Handle offset = library - LIBRARY_HANDLE_BASE;
  if (library < LIBRARY_HANDLE_BASE || offset % LIBRARY_HANDLE_STEP != 0) return {};
  const auto index = static_cast<std::size_t>(offset / LIBRARY_HANDLE_STEP);
  if (index >= state.loads.size()) return {};
  return state.loads[index];
}

}  // namespace fake::detail

namespace fake {

void install() {
  delete[] binding.parameterBlock;  // the program keeps it for the process; a test run does not
  // Must come after the delete, which needs the old pointer.
  binding = BindingState{};
  bound = BoundEntryPoints{};
  // Drops and scripted results go too, so a test sets them after this call.
  detail::state = detail::FakeState{};
  processSeam = ProcessSeam{detail::loadLibrary,
                            detail::findName,
                            detail::freeLibrary,
                            detail::moduleInstance,
                            detail::maskFloatingPointExceptions,
                            detail::writeErrorOutput,
                            detail::waitForEnter,
                            detail::exitProcess};
}

void installAndBind() {
  // This clears earlier drops; to test a failed binding, call install(), drop, then bind.
  install();
  bindEntryPoints(nullptr);
  clearJournal();
  detail::state.lookups.clear();
}

void dropLibrary(std::string_view fileName) {
  detail::state.droppedLibraries.emplace_back(fileName);
}

void dropName(std::string_view fileName, std::string_view name) {
  detail::state.droppedNames.emplace_back(std::string(fileName), std::string(name));
}

Results& results() { return detail::state.results; }

void setWindowProcedure(WindowProcedure windowProcedure) {
  detail::state.windowProcedure = windowProcedure;
}

unsigned& frameLimit() { return detail::state.frameLimit; }
unsigned framesPresented() { return detail::state.frames; }

std::vector<unsigned char> registeredClassBytes() { return detail::state.classBytes; }
std::vector<unsigned char> pixelFormatBytes() { return detail::state.pixelFormatBytes; }
std::vector<unsigned char> mipmapImageBytes() { return detail::state.mipmapImageBytes; }

int runToExit(const std::function<void()>& body) {
  try {
    body();
  } catch (const Exit& exit) {
    // Only Exit is caught; other exceptions reach the test.
    return exit.status;
  }
  return -1;
}

}  // namespace fake
