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

namespace {

// The temporary file being written, for the signal handler: a Ctrl-C in a
// long conversion removes it too. One output at a time is pending.
char pendingTemporary[4096];

extern "C" void removePendingAndEnd(int number) {
  if (pendingTemporary[0] != 0) unlink(pendingTemporary);
  std::signal(number, SIG_DFL);
  std::raise(number);
}

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

// Interrupts held back while the temporary file is made and named for the
// handler: one comes before the file exists or finds it named.
class HeldInterrupts {
 public:
  HeldInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int number : INTERRUPTS) sigaddset(&interrupts, number);
    sigprocmask(SIG_BLOCK, &interrupts, &before_);
  }
  ~HeldInterrupts() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

void watchForInterrupts() {
  for (int number : INTERRUPTS) std::signal(number, removePendingAndEnd);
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

std::string cannotBeWritten(int error) { return "cannot be written: " + std::string(std::strerror(error)); }

PendingOutput::~PendingOutput() { abandonOutput(*this); }

std::string beginOutput(const std::string& path, PendingOutput& output) {
  output.path = path;
  std::error_code error;
  if (std::filesystem::is_directory(output.path, error)) return "is a folder, not a file";
  const std::filesystem::path folder = folderOf(output.path);
  watchForInterrupts();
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
    const std::string temporaryName = temporary.string();
    if (temporaryName.size() >= sizeof pendingTemporary) return cannotWrite(folder, ENAMETOOLONG);
    int descriptor = -1;
    {
      HeldInterrupts held;
      descriptor = open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (descriptor >= 0) std::memcpy(pendingTemporary, temporaryName.c_str(), temporaryName.size() + 1);
    }
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return cannotWrite(folder, errno);
    }
    output.temporary = temporary;
    output.file = fdopen(descriptor, "wb");
    if (output.file == nullptr) {
      const int reason = errno;
      close(descriptor);
      abandonOutput(output);
      return cannotWrite(folder, reason);
    }
    return "";
  }
  return cannotWrite(folder, EEXIST);
}

std::string commitOutput(PendingOutput& output) {
  std::FILE* file = output.file;
  output.file = nullptr;
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    abandonOutput(output);
    return cannotBeWritten(written ? closeError : writeError);
  }
  std::error_code error;
  std::filesystem::rename(output.temporary, output.path, error);
  if (error) {
    abandonOutput(output);
    return "cannot be replaced: " + error.message();
  }
  stopWatching();
  output.temporary.clear();
  return "";
}

void abandonOutput(PendingOutput& output) {
  if (output.file != nullptr) {
    std::fclose(output.file);
    output.file = nullptr;
  }
  if (!output.temporary.empty()) {
    std::error_code ignored;
    std::filesystem::remove(output.temporary, ignored);
    output.temporary.clear();
  }
  stopWatching();
}
