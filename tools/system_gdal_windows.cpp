// GDAL on Windows: a static GDAL linked into haldrun-terrain.exe, so nothing
// is loaded. PROJ's database is the proj.db beside the program and nowhere
// else, never a path compiled into the library: its folder is PROJ's one
// search path, set before GDAL is asked anything.
//
// PROJ's one call into shell32, SHGetFolderPathW (for the user's local
// application-data folder, the home of its cache, asked for only when no
// search path is set), goes through an import slot defined here, so the
// linker takes it instead of shell32's import library and the program does
// not load shell32 at every start, which is a third of its start under
// Wine; shell32 is loaded on the first call, from the system's folder only.
// (The binutils of Debian 12 make a delayed import that is wrong for 32-bit
// programs, so the slot is written by hand.)
#include <ogr_srs_api.h>

#include <string>

#include "raster_conversion.h"
#include "tool_system.h"
#include "tool_work.h"
#include "windows_text.h"

namespace {

constexpr const char* PROJ_DATABASE = "proj.db";

// The program's folder without its trailing separator, as PROJ takes a folder.
void useProjDataBesideProgram() {
  std::string folder = toolSystem.files.programFolder();
  if (!folder.empty()) folder.pop_back();
  const char* const paths[] = {folder.c_str(), nullptr};
  OSRSetPROJSearchPaths(paths);
}

ToolResult convertLinked(const ConvertRequest& request, const Progress& progress) {
  useProjDataBesideProgram();
  return convertRaster(request, progress);
}

bool isRasterLinked(const std::string& path) {
  useProjDataBesideProgram();
  return isRaster(path);
}

std::string projDataProblem() {
  const std::string path = toolSystem.files.programFolder() + PROJ_DATABASE;
  std::FILE* file = toolSystem.files.open(path, "rb");
  if (file == nullptr) return "needs PROJ's database " + path + ", which is missing (it comes beside haldrun-terrain.exe)";
  std::fclose(file);
  return "";
}

using FolderPathCall = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

HRESULT WINAPI folderPathFromShell(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path) {
  static const FolderPathCall shell = [] {
    HMODULE module = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module != nullptr ? reinterpret_cast<FolderPathCall>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "SHGetFolderPathW")))
                             : nullptr;
  }();
  return shell != nullptr ? shell(owner, folder, token, flags, path) : E_FAIL;
}

}  // namespace

SystemGdal systemGdal() { return SystemGdal{convertLinked, isRasterLinked, projDataProblem, rasterDriverNames}; }

// The slot's name as the compiler writes a call through a dllimport
// declaration: with the stdcall decoration on 32-bit Windows.
#ifdef _WIN64
#define FOLDER_PATH_SLOT "__imp_SHGetFolderPathW"
#else
#define FOLDER_PATH_SLOT "__imp__SHGetFolderPathW@20"
#endif
extern "C" {
extern FolderPathCall const folderPathSlot __asm__(FOLDER_PATH_SLOT);
FolderPathCall const folderPathSlot = folderPathFromShell;
}
