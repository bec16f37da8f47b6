// Files and folders of a test's own in the temporary folder: a fresh name,
// a folder removed with everything in it at the end, and the same folder
// made the working directory for as long as the test runs. The one helper
// that every test program uses for them.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <system_error>

namespace test_support {

// A name in the temporary folder that no other test, run or process takes.
inline std::filesystem::path uniqueTemporaryPath(const std::string& stem) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::filesystem::temp_directory_path() /
         (stem + "-" + std::to_string(stamp) + "-" + std::to_string(std::random_device{}()));
}

// A fresh folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& stem = "haldrun-test")
      : path_(uniqueTemporaryPath(stem)) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The names of the files in it, hidden ones included.
  std::set<std::string> names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

// A scratch folder that is the working directory until the end, when the
// one before is restored (before the folder is removed).
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& stem)
      : previous_(std::filesystem::current_path()), folder_(stem) {
    std::filesystem::current_path(folder_.path());
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  std::filesystem::path previous_;
  ScratchFolder folder_;  // removed after the working directory is restored
};

}  // namespace test_support
