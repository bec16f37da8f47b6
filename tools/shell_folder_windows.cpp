// PROJ's one call into shell32: SHGetFolderPathW, for the user's local
// application-data folder (the home of its cache, asked for only when no
// search path is set). Its import slot is defined here, so the linker takes
// it instead of shell32's import library and the program does not load
// shell32 at every start, which is a third of its start under Wine; shell32
// is loaded on the first call, from the system's folder only. (The binutils
// of Debian 12 make a delayed import that is wrong for 32-bit programs, so
// the slot is written by hand.)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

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
