// Wide paths through the C runtime: its wide file functions on Windows, and
// on a test host the same paths encoded in UTF-8. The ANSI forms follow the
// C runtime's character type locale, which build S sets to the system's.
#include "file_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cwchar>
#ifdef _WIN32
#include <filesystem>
#include <system_error>
#endif

namespace {

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

#ifndef _WIN32
// A wide path in UTF-8, as the host's file functions take it.
std::string utf8(const FilePath& path) {
  std::string text;
  for (const wchar_t letter : path) {
    const auto c = static_cast<std::uint32_t>(letter);
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}
#endif

}  // namespace

std::FILE* openFile(const FilePath& path, const wchar_t* mode) {
#ifdef _WIN32
  return _wfopen(path.c_str(), mode);
#else
  std::string narrowMode;
  for (const wchar_t* m = mode; *m != L'\0'; ++m) narrowMode += static_cast<char>(*m);
  return std::fopen(utf8(path).c_str(), narrowMode.c_str());
#endif
}

bool removeFile(const FilePath& path) {
#ifdef _WIN32
  return _wremove(path.c_str()) == 0;
#else
  return std::remove(utf8(path).c_str()) == 0;
#endif
}

bool renameFile(const FilePath& from, const FilePath& to) {
#ifdef _WIN32
  return _wrename(from.c_str(), to.c_str()) == 0;
#else
  return std::rename(utf8(from).c_str(), utf8(to).c_str()) == 0;
#endif
}

bool fileExists(const FilePath& path) {
  std::FILE* file = openFile(path, L"rb");
  if (file == nullptr) return errno != ENOENT;  // there, but not to be read
  std::fclose(file);
  return true;
}

FilePath fullPath(const FilePath& path) {
#ifdef _WIN32
  if (wchar_t* full = _wfullpath(nullptr, path.c_str(), 0)) {
    FilePath made(full);
    std::free(full);
    return made;
  }
#endif
  return path;
}

std::string ansiText(const FilePath& path) {
  std::string text;
  char letter[MB_LEN_MAX];
  std::mbstate_t state{};
  for (const wchar_t c : path) {
    const std::size_t length = std::wcrtomb(letter, c, &state);
    if (length == static_cast<std::size_t>(-1)) {
      text += '?';
      state = std::mbstate_t{};
    } else {
      text.append(letter, length);
    }
  }
  return text;
}

FilePath widePath(std::string_view ansi) {
  FilePath path;
  std::mbstate_t state{};
  const char* next = ansi.data();
  std::size_t left = ansi.size();
  while (left > 0) {
    wchar_t c = 0;
    const std::size_t length = std::mbrtowc(&c, next, left, &state);
    if (length == 0 || length > left) {
      // A byte the code page does not know: kept as its own value.
      path += static_cast<wchar_t>(static_cast<unsigned char>(*next));
      state = std::mbstate_t{};
      ++next;
      --left;
      continue;
    }
    path += c;
    next += length;
    left -= length;
  }
  return path;
}

FilePath chosenPath(std::string_view ansi) {
  const FilePath wide = widePath(ansi);
#ifndef _WIN32
  return wide;  // an ANSI code page is Windows' own: elsewhere the answer is whole
#else
  if (ansi.find('?') == std::string_view::npos) return wide;
  if (std::FILE* file = openFile(wide, L"rb")) {  // a name with a '?' of its own
    std::fclose(file);
    return wide;
  }
  namespace fs = std::filesystem;
  FilePath built;
  std::size_t start = 0;
  while (start <= ansi.size()) {
    std::size_t end = ansi.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = ansi.size();
    const std::string_view part = ansi.substr(start, end - start);
    FilePath found = widePath(part);
    if (part.find('?') != std::string_view::npos) {
      // The folder's entries, one of which has this ANSI form.
      int matches = 0;
      std::error_code error;
      for (fs::directory_iterator entry(built.empty() ? FilePath(L".") : built, error), last;
           !error && entry != last; entry.increment(error)) {
        const FilePath name = entry->path().filename().wstring();
        if (ansiText(name) == part) {
          found = name;
          ++matches;
        }
      }
      if (matches != 1) return wide;
    }
    built += found;
    if (end < ansi.size()) built += static_cast<wchar_t>(ansi[end]);
    start = end + 1;
  }
  return built;
#endif
}

FilePath fileNameOf(const FilePath& path) {
  std::size_t start = path.size();
  while (start > 0 && !isSeparator(path[start - 1]) && path[start - 1] != L':') --start;
  return path.substr(start);
}

FilePath folderOf(const FilePath& path) {
  const std::size_t name = path.size() - fileNameOf(path).size();
  if (name == 0) return {};
  // "C:\" and "/" keep their separator: without it they name another folder.
  if (name == 1 || (name == 3 && path[1] == L':')) return path.substr(0, name);
  return path.substr(0, isSeparator(path[name - 1]) ? name - 1 : name);
}
