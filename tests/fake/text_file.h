// A small file of a test's own, opened for reading in binary mode as the
// start-up opens "myterrain.txt" (or in another mode), and removed afterwards.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "scratch_folder.h"

namespace reader_test {

using test_support::uniqueTemporaryPath;

class TextFile {
 public:
  explicit TextFile(const std::string& bytes, const char* mode = "rb")
      : path_(uniqueTemporaryPath("haldrun-reader") += ".txt") {
    std::FILE* out = std::fopen(path_.string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    file_ = std::fopen(path_.string().c_str(), mode);
  }
  ~TextFile() {
    std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  std::FILE* get() const { return file_; }
  // What is left in the file from its current position.
  std::string rest() const {
    std::string text;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace reader_test
