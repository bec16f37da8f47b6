// Files on Windows: UTF-8 names turned wide for _wfopen and std::filesystem
// (whose narrow names are the ANSI code page's); one file by its volume's
// serial number and its index on the volume, as GetFileInformationByHandle
// tells them (the same for "DEM.tif", "dem.TIF", a short name or a link to
// it); the program's folder from GetModuleFileNameW. For the output:
// GetFileAttributesW and GetFileType for what a path names (a device such as
// NUL or CON, or a pipe, is written through), GetFinalPathNameByHandleW to
// follow a symbolic link, a new file made exclusively, marked to be deleted
// when its handle closes until it is complete and removed on Ctrl-C by a
// console control handler, and ReplaceFileW for the replacement, which
// keeps the replaced file's attributes and security (so the new file needs
// no mode of its own), or MoveFileExW for a new file; a file held open is
// not replaced, and the Restart Manager names the program that holds it.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <vector>

#include "tool_system.h"
#include "windows_text.h"

// After windows.h, which it needs.
#include <restartmanager.h>

namespace {

std::FILE* openFile(const std::string& path, const char* mode) {
  return _wfopen(wideOf(path).c_str(), wideOf(mode).c_str());
}

std::filesystem::path systemPath(const std::string& path) { return std::filesystem::path(wideOf(path)); }

std::string pathText(const std::filesystem::path& path) { return utf8Of(path.wstring()); }

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The identity of the file at `path`; false when it can't be opened.
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity) {
  // No access asked, every sharing allowed: the file may be open elsewhere.
  const HANDLE file =
      CreateFileW(wideOf(path).c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &identity) != 0;
  CloseHandle(file);
  return known;
}

bool sameFile(const std::string& one, const std::string& other) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return identityOf(one, a) && identityOf(other, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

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

// The temporary file being written, for the control handler, which runs on
// a thread of its own: a Ctrl-C in a long conversion removes it too. One
// output at a time is pending.
wchar_t pendingTemporary[32768];
CRITICAL_SECTION pendingLock;
bool handlerInstalled = false;

// Removes the pending file and lets the next handler (the system's, which
// ends the process) go on. The file is open shared for deletion, so it goes
// as the process ends.
BOOL WINAPI removePendingOnInterrupt(DWORD /*event*/) {
  EnterCriticalSection(&pendingLock);
  if (pendingTemporary[0] != 0) DeleteFileW(pendingTemporary);
  pendingTemporary[0] = 0;
  LeaveCriticalSection(&pendingLock);
  return FALSE;
}

void watchForInterrupts() {
  if (handlerInstalled) return;
  InitializeCriticalSection(&pendingLock);
  SetConsoleCtrlHandler(removePendingOnInterrupt, TRUE);
  handlerInstalled = true;
}

void stopWatching() {
  if (!handlerInstalled) return;
  EnterCriticalSection(&pendingLock);
  pendingTemporary[0] = 0;
  LeaveCriticalSection(&pendingLock);
}

// The C runtime's error number for a system error, as the messages give it.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    default:
      return EIO;
  }
}

// A probe made and gone at once: the folder's permissions as the system
// applies them, which its attributes do not tell.
int canMakeFilesIn(const std::string& folder) {
  const std::wstring probe = wideOf(folder + ".haldrun-terrain." + std::to_string(GetCurrentProcessId()) + ".probe");
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
  CloseHandle(file);
  return 0;
}

// The path that a symbolic link leads to, in the form the user gave ("C:\..."
// rather than "\\?\C:\..."); the path itself when it can't be told.
std::wstring finalPath(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  wchar_t name[32768];
  const DWORD length = GetFinalPathNameByHandleW(file, name, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(file);
  if (length == 0 || length >= 32768) return path;
  std::wstring target(name, length);
  if (target.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + target.substr(7);
  if (target.rfind(L"\\\\?\\", 0) == 0) return target.substr(4);
  return target;
}

FoundOutput findOutput(const std::string& path) {
  FoundOutput found;
  found.target = path;
  const std::wstring wide = wideOf(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    found.kind = OutputKind::FOLDER;
    return found;
  }
  // A device (NUL, CON, COM1) has no attributes of a file; its handle tells.
  const HANDLE file = CreateFileW(wide.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Nothing there, or a link to a name that nothing has: the file is made there.
    if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME) found.error = ELOOP;
    return found;
  }
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
    found.kind = OutputKind::STREAM;
  } else if (type == FILE_TYPE_DISK) {
    found.kind = OutputKind::REGULAR;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      found.target = utf8Of(finalPath(wide));
    }
  } else {
    found.kind = OutputKind::OTHER;
  }
  return found;
}

// A C runtime stream on a system handle, binary; the handle is closed when
// the stream can't be made.
std::FILE* streamOf(HANDLE handle) {
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
  return file;
}

// Sets or clears the deletion of a file when its last handle closes.
bool markForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// A written file closed: a temporary one kept first, to be given its name.
int closeWritten(std::FILE* file) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK) markForDeletion(handle, false);
  return closeWrittenFile(file);
}

void removeFile(const std::string& temporary) {
  DeleteFileW(wideOf(temporary).c_str());
  stopWatching();
}

int createNew(const std::string& path, const std::string& /*like: ReplaceFileW keeps the target's*/,
              std::FILE*& file) {
  file = nullptr;
  const std::wstring wide = wideOf(path);
  if (wide.size() >= sizeof pendingTemporary / sizeof pendingTemporary[0]) return ENAMETOOLONG;
  watchForInterrupts();
  // Named for the handler under its lock, so that a Ctrl-C finds the file
  // either not yet made or named.
  EnterCriticalSection(&pendingLock);
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = GetLastError();
  if (handle != INVALID_HANDLE_VALUE) std::wmemcpy(pendingTemporary, wide.c_str(), wide.size() + 1);
  LeaveCriticalSection(&pendingLock);
  if (handle == INVALID_HANDLE_VALUE) return errnoOf(error);
  // Deleted when its last handle closes, until it is kept: a process ended
  // by any means (its console closed, the task manager) leaves no file.
  markForDeletion(handle, true);
  file = streamOf(handle);
  if (file == nullptr) {
    const int reason = errno != 0 ? errno : EIO;
    removeFile(path);
    return reason;
  }
  return 0;
}

int openThrough(const std::string& path, std::FILE*& file) {
  const HANDLE device = CreateFileW(wideOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
  file = streamOf(device);
  return file == nullptr ? (errno != 0 ? errno : EIO) : 0;
}

// The full path of `path`: ReplaceFileW under Wine fails on relative names.
std::wstring fullPath(const std::string& path) {
  const std::wstring wide = wideOf(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

// A file that a program holds open without letting it be deleted, as a
// viewer that reads it for its whole run does: it can't be replaced.
bool isHeld(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), DELETE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The names of the files in `folder` (with its separator) that match `pattern`.
std::vector<std::wstring> filesLike(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
  return names;
}

// The work file "rf*.tmp" that Wine's ReplaceFileW makes beside the target
// (Windows' own makes none) and leaves when the replace fails.
constexpr const wchar_t* REPLACE_WORK_FILES = L"rf*.tmp";

int replaceFile(const std::string& temporary, const std::string& target) {
  const std::wstring from = fullPath(temporary);
  const std::wstring to = fullPath(target);
  const bool exists = GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) == 0) return errnoOf(GetLastError());
    stopWatching();
    return 0;
  }
  if (isHeld(to)) return EBUSY;
  const std::wstring folder = to.substr(0, to.find_last_of(L"\\/") + 1);
  const std::vector<std::wstring> before = filesLike(folder, REPLACE_WORK_FILES);
  if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) == 0) {
    const DWORD error = GetLastError();
    for (const std::wstring& name : filesLike(folder, REPLACE_WORK_FILES)) {
      if (std::find(before.begin(), before.end(), name) == before.end()) DeleteFileW((folder + name).c_str());
    }
    return error == ERROR_SHARING_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED ? EBUSY : errnoOf(error);
  }
  stopWatching();
  return 0;
}

using StartSession = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using RegisterResources = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*);
using GetList = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, LPDWORD);
using EndSession = DWORD(WINAPI*)(DWORD);

// The Restart Manager's name for the first program that has `path` open;
// "" when it can't tell (it is missing, or Wine's, which knows none).
std::wstring restartManagerHolder(const std::wstring& path) {
  static const HMODULE module = LoadLibraryExW(L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return L"";
  const auto bound = [](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
  const auto start = reinterpret_cast<StartSession>(bound("RmStartSession"));
  const auto add = reinterpret_cast<RegisterResources>(bound("RmRegisterResources"));
  const auto list = reinterpret_cast<GetList>(bound("RmGetList"));
  const auto end = reinterpret_cast<EndSession>(bound("RmEndSession"));
  if (start == nullptr || add == nullptr || list == nullptr || end == nullptr) return L"";
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (start(&session, 0, key) != ERROR_SUCCESS) return L"";
  std::wstring holder;
  LPCWSTR files[] = {path.c_str()};
  RM_PROCESS_INFO found[4];
  UINT needed = 0;
  UINT count = 4;
  DWORD reasons = 0;
  if (add(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    const DWORD status = list(session, &needed, &count, found, &reasons);
    if ((status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && count > 0) holder = found[0].strAppName;
  }
  end(session);
  return holder;
}

std::string holderOf(const std::string& target) {
  const std::wstring path = fullPath(target);
  if (!isHeld(path)) return "";
  const std::wstring holder = restartManagerHolder(path);
  return holder.empty() ? "another program" : utf8Of(holder);
}

constexpr std::string_view STREAMS_FOR_HELP = "device or a pipe (NUL, CON, ...)";

}  // namespace

SystemFiles systemFiles() {
  return SystemFiles{openFile,   systemPath,  pathText,         sameFile,    programFolder, canMakeFilesIn, findOutput,
                     createNew,  openThrough, closeWritten, replaceFile, holderOf, removeFile, STREAMS_FOR_HELP};
}
