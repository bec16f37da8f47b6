// Streams of a test's own, for what a file on disk does not do on demand.
// Where there are processes (POSIX), a text through a pipe, written by a
// process of its own. Where the C library takes procedures for a stream
// (glibc's fopencookie), bytes in memory as a stream that can't be
// positioned (as a pipe's), one whose end is not where it says (a file that
// grows or shrinks while it is read, or one of /proc's files, of length 0),
// one whose read fails after its bytes (a failing disk), and one that can't
// be positioned again; HALDRUN_MEMORY_STREAMS is 0 where there are none.
#pragma once

#if !defined(_WIN32)

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace test_support {

// `text` through a pipe: a stream with no position and no length, which a
// process of its own fills while it is read, so the text may be larger
// than the pipe holds.
class PipedText {
 public:
  explicit PipedText(const std::string& text) {
    int ends[2];
    if (pipe(ends) != 0) return;
    std::fflush(nullptr);
    writer_ = fork();
    if (writer_ == 0) {
      close(ends[0]);
      for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = write(ends[1], text.data() + written, text.size() - written);
        if (n <= 0) _exit(1);  // the reader has stopped
        written += static_cast<std::size_t>(n);
      }
      _exit(0);
    }
    close(ends[1]);
    file_ = fdopen(ends[0], "rb");
  }
  ~PipedText() {
    if (file_ != nullptr) std::fclose(file_);  // a writer still writing ends on the broken pipe
    if (writer_ > 0) waitpid(writer_, nullptr, 0);
  }
  PipedText(const PipedText&) = delete;
  PipedText& operator=(const PipedText&) = delete;

  // nullptr where no pipe could be made.
  std::FILE* get() const { return file_; }

 private:
  pid_t writer_ = -1;
  std::FILE* file_ = nullptr;
};

}  // namespace test_support

#endif

#if defined(__GLIBC__)

#define HALDRUN_MEMORY_STREAMS 1

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace test_support {

struct StreamShape {
  bool positionable = true;        // false: its position can't be taken, as a pipe's
  std::int64_t statedLength = -1;  // where a seek to its end lands; -1: just past its bytes
  bool failsAtEnd = false;         // past its bytes a read fails with EIO instead of ending
  // Bit k set: the k-th seek to a position from its start (from 0) fails
  // with EIO, where the C library passes it on to the stream.
  unsigned failingRepositions = 0;
};

class MemoryStream {
 public:
  MemoryStream(std::string_view bytes, const StreamShape& shape) : bytes_(bytes), shape_(shape) {
    cookie_io_functions_t functions{};
    functions.read = readBytes;
    if (shape.positionable) functions.seek = seekBytes;
    file_ = fopencookie(this, "r", functions);
  }
  ~MemoryStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  // nullptr only where the C library could not make the stream.
  std::FILE* get() const { return file_; }
  // What the stream still gives from where it stands.
  std::string rest() const {
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) text.append(chunk, n);
    return text;
  }

 private:
  static ssize_t readBytes(void* cookie, char* into, std::size_t count) {
    auto& stream = *static_cast<MemoryStream*>(cookie);
    const std::size_t size = stream.bytes_.size();
    if (stream.position_ >= size) {
      if (!stream.shape_.failsAtEnd) return 0;
      errno = EIO;
      return -1;
    }
    const std::size_t n = count < size - stream.position_ ? count : size - stream.position_;
    std::memcpy(into, stream.bytes_.data() + stream.position_, n);
    stream.position_ += n;
    return static_cast<ssize_t>(n);
  }

  static int seekBytes(void* cookie, off64_t* offset, int whence) {
    auto& stream = *static_cast<MemoryStream*>(cookie);
    if (whence == SEEK_SET && (stream.shape_.failingRepositions >> stream.repositions_++ & 1) != 0) {
      errno = EIO;
      return -1;
    }
    const auto end = static_cast<off64_t>(stream.shape_.statedLength >= 0 ? stream.shape_.statedLength
                                                                          : static_cast<std::int64_t>(stream.bytes_.size()));
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(stream.position_) : end;
    if (base + *offset < 0) {
      errno = EINVAL;
      return -1;
    }
    *offset += base;
    stream.position_ = static_cast<std::size_t>(*offset);
    return 0;
  }

  std::string bytes_;
  StreamShape shape_;
  std::size_t position_ = 0;
  unsigned repositions_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace test_support

#else

#define HALDRUN_MEMORY_STREAMS 0

#endif
