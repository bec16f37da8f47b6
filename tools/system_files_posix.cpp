// Files on a POSIX system: names are bytes, taken as they are; one file by
// its device and inode; the program's folder from /proc/self/exe. For the
// output: stat and lstat for what a path names, readlink to follow its
// links, a new file made exclusively and removed on Ctrl-C, fchown and
// fchmod for the mode kept, rename for the replacement, open for writing
// through a device or a FIFO.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "tool_system.h"

namespace {

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::filesystem::path systemPath(const std::string& path) { return std::filesystem::path(path); }

std::string pathText(const std::filesystem::path& path) { return path.string(); }

bool sameFile(const std::string& one, const std::string& other) {
  struct stat a;
  struct stat b;
  return stat(one.c_str(), &a) == 0 && stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

int canMakeFilesIn(const std::string& folder) {
  return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// Links followed in a row before the path counts as a loop, as the system's
// own limit for a path.
constexpr int MOST_LINKS = 40;

// The temporary file being written, for the signal handler: a Ctrl-C in a
// long conversion removes it too. One output at a time is pending.
char pendingTemporary[4096];

extern "C" void removePendingAndEnd(int number) {
  if (pendingTemporary[0] != 0) unlink(pendingTemporary);
  std::signal(number, SIG_DFL);
  std::raise(number);
}

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

// Interrupts held back while the file is made and named for the handler:
// one comes before the file exists or finds it named.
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

// The folder part of `path` with its '/', "" for a bare name.
std::string folderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with the symbolic links of its last part followed, as far as they
// lead (to a file, or to a name that nothing has yet); "" after a loop.
std::string followLinks(const std::string& path) {
  std::string target = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    if (links == MOST_LINKS) return "";
    char text[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), text, sizeof text);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return target;
    const std::string next(text, static_cast<std::size_t>(length));
    target = next[0] == '/' ? next : folderPart(target) + next;
  }
}

FoundOutput findOutput(const std::string& path) {
  FoundOutput found;
  found.target = followLinks(path);
  if (found.target.empty()) {
    found.error = ELOOP;
    return found;
  }
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    // Nothing there, or a link to a name that nothing has: the file is made there.
    if (errno == ELOOP) found.error = ELOOP;
    return found;
  }
  if (S_ISDIR(status.st_mode)) {
    found.kind = OutputKind::FOLDER;
  } else if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    found.kind = OutputKind::STREAM;
  } else {
    // A file that the links name can be replaced; one that they don't (an
    // open file without a name, such as a deleted one behind /dev/stdout) is
    // written through.
    struct stat named;
    const bool hasName = lstat(found.target.c_str(), &named) == 0 && named.st_dev == status.st_dev &&
                         named.st_ino == status.st_ino;
    found.kind = !hasName ? OutputKind::STREAM : S_ISREG(status.st_mode) ? OutputKind::REGULAR : OutputKind::OTHER;
  }
  if (found.kind == OutputKind::FOLDER || found.kind == OutputKind::STREAM) found.target = path;
  return found;
}

void removeFile(const std::string& temporary) {
  unlink(temporary.c_str());
  stopWatching();
}

int createNew(const std::string& path, const std::string& like, std::FILE*& file) {
  file = nullptr;
  struct stat replaced;
  if (!like.empty() && stat(like.c_str(), &replaced) != 0) return errno;
  if (path.size() >= sizeof pendingTemporary) return ENAMETOOLONG;
  watchForInterrupts();
  int descriptor = -1;
  {
    HeldInterrupts held;
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
  }
  if (descriptor < 0) return errno;
  // The owner first: a change of owner clears the set-id bits of the mode.
  // An owner that is not the process's to set stays its own.
  if (!like.empty() && fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) errno = 0;
  if (!(!like.empty() && fchmod(descriptor, replaced.st_mode & 07777) != 0)) file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int reason = errno;
    close(descriptor);
    removeFile(path);
    return reason;
  }
  return 0;
}

int openThrough(const std::string& path, std::FILE*& file) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int reason = errno;
    close(descriptor);
    return reason;
  }
  return 0;
}

int replaceFile(const std::string& temporary, const std::string& target) {
  if (rename(temporary.c_str(), target.c_str()) != 0) return errno;
  stopWatching();
  return 0;
}

// An open file is no obstacle to rename here.
std::string holderOf(const std::string& /*target*/) { return ""; }

constexpr std::string_view STREAMS_FOR_HELP = "device or a FIFO (/dev/null, /dev/stdout, ...)";

}  // namespace

SystemFiles systemFiles() {
  return SystemFiles{openFile,   systemPath,  pathText,        sameFile,    programFolder, canMakeFilesIn, findOutput,
                     createNew,  openThrough, closeWrittenFile, replaceFile, holderOf, removeFile, STREAMS_FOR_HELP};
}
