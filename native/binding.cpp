// Loading the seven system libraries by file name and binding every entry
// point of the table by name, in the start-up order, with the first failure
// reported (error output before MessageBoxA is bound, a message box after)
// and the program ended with exit status 1.
#include "binding.h"

#include <cstddef>
#include <string>

#include "message_box.h"
#include "process.h"

BindingState binding;

namespace {

constexpr const char* FAILED_TITLE = "FAILED!!!";
constexpr std::int32_t FAILED_STYLE = MB_TASKMODAL | MB_ICONINFORMATION;  // 8256

// A name or a window-system library not found: the "FAILED!!!" box.
[[noreturn]] void stopWithFailedBox(const std::string& text) {
  showMessageBox(text.c_str(), FAILED_TITLE, FAILED_STYLE);
  endProgram(1);
}

// A graphics library not loaded: the "Error" box.
[[noreturn]] void stopWithErrorBox(const char* text) {
  showErrorBox(text);
  endProgram(1);
}

// The first two names have no box to report through yet.
void bindOrReportOnErrorOutput(const EntryPointRow& row, Handle library) {
  const ProcAddress address = processSeam.findName(library, row.name);
  if (address == nullptr) {
    processSeam.writeErrorOutput(std::string("couldn't find ") + row.name + "\n");
    endProgram(1);
  }
  row.store(address);
}

void bindRow(const EntryPointRow& row) {
  const Handle library = binding.libraryHandle[static_cast<std::size_t>(row.library)];
  row.store(bindEntryPoint(library, row.name));
}

// Binds the rows of the table from `first` up to the first row of another
// group of libraries; returns the index after the last row bound.
std::size_t bindRowsWhile(std::size_t first, bool (*inGroup)(Library)) {
  std::size_t index = first;
  while (index < ENTRY_POINT_COUNT && inGroup(entryPointTable[index].library)) {
    bindRow(entryPointTable[index]);
    ++index;
  }
  return index;
}

bool isWindowSystemLibrary(Library library) {
  return library == Library::USER32 || library == Library::GDI32 || library == Library::WINMM ||
         library == Library::KERNEL32 || library == Library::COMDLG32;
}
bool isOpenGlLibrary(Library library) { return library == Library::OPENGL32; }
bool isGluLibrary(Library library) { return library == Library::GLU32; }

Handle loadInto(Library library) {
  const Handle handle = loadLibrary(libraryFileName(library));
  binding.libraryHandle[static_cast<std::size_t>(library)] = handle;
  return handle;
}

}  // namespace

Handle loadLibrary(const char* fileName) {
  const Handle handle = processSeam.loadLibrary(fileName);
  if (handle != 0 && binding.loadedCount < binding.loaded.size()) {
    binding.loaded[binding.loadedCount] = handle;
    ++binding.loadedCount;
  }
  return handle;
}

ProcAddress bindEntryPoint(Handle library, const char* name) {
  const ProcAddress address = processSeam.findName(library, name);
  if (address == nullptr)
    stopWithFailedBox(std::string("Couldn't find ") + name);
  return address;
}

void bindEntryPoints(void (*betweenLists)()) {
  // 1. The message-box pair; the handle of this first load is not tested.
  const Handle firstUser32 = loadInto(Library::USER32_FIRST);
  std::size_t index = 0;
  while (index < ENTRY_POINT_COUNT && entryPointTable[index].library == Library::USER32_FIRST) {
    bindOrReportOnErrorOutput(entryPointTable[index], firstUser32);
    ++index;
  }

  // 2. The shell's values between the lists.
  if (betweenLists != nullptr) betweenLists();

  // 3. The five window-system libraries, each tested right after its load.
  for (const Library library :
       {Library::USER32, Library::GDI32, Library::WINMM, Library::KERNEL32, Library::COMDLG32}) {
    if (loadInto(library) == 0) {
      stopWithFailedBox(std::string("Couldn't find ") + libraryFileName(library));
    }
  }

  // 4. The window-system list.
  index = bindRowsWhile(index, isWindowSystemLibrary);

  // 5, 6. opengl32.dll, OpenGL 1.1 and WGL.
  if (loadInto(Library::OPENGL32) == 0) {
    stopWithErrorBox("Missing a required dll file: opengl32.dll");
  }
  index = bindRowsWhile(index, isOpenGlLibrary);

  // 7. The call layer's parameter block, kept until the process ends.
  binding.parameterBlock = new unsigned char[PARAMETER_BLOCK_SIZE]();

  // 8, 9. glu32.dll and GLU.
  if (loadInto(Library::GLU32) == 0) {
    stopWithErrorBox("Can't load glu32.dll.");
  }
  bindRowsWhile(index, isGluLibrary);
}

void releaseLoadedLibraries() {
  const std::size_t count = binding.loadedCount;
  binding.loadedCount = 0;  // an end reached twice releases nothing twice
  for (std::size_t i = 0; i < count; ++i) processSeam.freeLibrary(binding.loaded[i]);
}
