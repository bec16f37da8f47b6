// The temporary file beside the output, its commit by renaming, and its
// removal on failure.
#include "safe_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <system_error>

#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace {

// The temporary file being written, for the signal handler: a Ctrl-C in a
// long conversion removes it too. One output at a time is pending.
char pendingTemporary[4096];

extern "C" void removePendingAndEnd(int number) {
  if (pendingTemporary[0] != 0) unlink(pendingTemporary);
  std::signal(number, SIG_DFL);
  std::raise(number);
}

void watchForInterrupts(const std::filesystem::path& temporary) {
  const std::string name = temporary.string();
  if (name.size() >= sizeof pendingTemporary) return;
  std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
  for (int number : {SIGINT, SIGTERM}) std::signal(number, removePendingAndEnd);
#ifdef SIGHUP
  std::signal(SIGHUP, removePendingAndEnd);
#endif
}

void stopWatching() { pendingTemporary[0] = 0; }

// The folder that holds `path`, as a user would name it.
std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string cannotWrite(const std::filesystem::path& folder, int error) {
  return "cannot write in the folder " + folder.string() + ": " + std::strerror(error);
}

}  // namespace

PendingOutput::~PendingOutput() { abandonOutput(*this); }

std::string beginOutput(const std::string& path, PendingOutput& output) {
  output.path = path;
  std::error_code error;
  if (std::filesystem::is_directory(output.path, error)) return "is a folder, not a file";
  const std::filesystem::path folder = folderOf(output.path);
  // A name of this process's own: the process id, the time and a counter,
  // created exclusively so that no other file is ever opened.
  const auto stamp = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name.append(output.path.filename().string());
    for (const unsigned long long part : {static_cast<unsigned long long>(getpid()), stamp % 1000000007u,
                                          static_cast<unsigned long long>(attempt)}) {
      name.append(".").append(std::to_string(part));
    }
    name.append(".tmp");
    const std::filesystem::path temporary = folder / name;
    const int descriptor =
        open(temporary.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return cannotWrite(folder, errno);
    }
    output.file = fdopen(descriptor, "wb");
    if (output.file == nullptr) {
      const int reason = errno;
      close(descriptor);
      std::filesystem::remove(temporary, error);
      return cannotWrite(folder, reason);
    }
    output.temporary = temporary;
    watchForInterrupts(temporary);
    return "";
  }
  return cannotWrite(folder, EEXIST);
}

std::string commitOutput(PendingOutput& output) {
  std::FILE* file = output.file;
  output.file = nullptr;
  stopWatching();
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int reason = errno;
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (!written || !closed) {
    std::filesystem::remove(output.temporary, error);
    output.temporary.clear();
    return "cannot be written: " + std::string(std::strerror(written ? errno : reason));
  }
  std::filesystem::rename(output.temporary, output.path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(output.temporary, ignored);
    output.temporary.clear();
    return "cannot be replaced: " + error.message();
  }
  output.temporary.clear();
  return "";
}

void abandonOutput(PendingOutput& output) {
  stopWatching();
  if (output.file != nullptr) {
    std::fclose(output.file);
    output.file = nullptr;
  }
  if (!output.temporary.empty()) {
    std::error_code ignored;
    std::filesystem::remove(output.temporary, ignored);
    output.temporary.clear();
  }
}
