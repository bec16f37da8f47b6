// The picture's file: the check of what is there, the write beside it, and
// the replace.
#include "picture_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "png_image.h"

namespace {

std::string reason() { return errno != 0 ? std::strerror(errno) : "an error of the system"; }

// Whether the file begins as a PNG file does; false also when it can't be read.
bool beginsAsPng(const FilePath& path) {
  std::FILE* file = openFile(path, L"rb");
  if (file == nullptr) return false;
  std::uint8_t start[sizeof PNG_SIGNATURE] = {};
  const std::size_t read = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return read == sizeof start && std::equal(std::begin(start), std::end(start), PNG_SIGNATURE);
}

// A name beside the picture's that no file has yet.
FilePath partName(const FilePath& path) {
  FilePath part = path + L".part";
  for (int n = 1; fileExists(part); ++n) part = path + L"." + std::to_wstring(n) + L".part";
  return part;
}

bool writeAll(const FilePath& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = openFile(path, L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

}  // namespace

bool writePictureFile(const FilePath& path, const std::vector<std::uint8_t>& png,
                      std::string& problem) {
  const std::string name = ansiText(path);
  const bool there = fileExists(path);
  if (there && !beginsAsPng(path)) {
    problem = "The picture " + name + " can't be written: a file of that name is there and is "
              "not a PNG picture, so it is left as it is.";
    return false;
  }
  const FilePath part = partName(path);
  errno = 0;
  if (!writeAll(part, png)) {
    problem = "The picture " + name + " can't be written: " + reason() + ".";
    removeFile(part);
    return false;
  }
#ifdef _WIN32
  // The C runtime's rename does not replace a file: the old picture goes first.
  if (there && !removeFile(path)) {
    problem = "The picture " + name + " can't be replaced: " + reason() + ".";
    removeFile(part);
    return false;
  }
#endif
  if (!renameFile(part, path)) {
    problem = "The picture " + name + " can't be put in place: " + reason() + "; it is in " +
              ansiText(part) + ".";
    return false;
  }
  return true;
}
