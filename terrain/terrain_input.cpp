// The terrain file's character stream: blocks, the text-mode rules, line
// counting, the byte-order mark and the file's position afterwards.
#include "terrain_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

#ifdef _WIN32
std::int64_t tellPosition(std::FILE* file) { return _ftelli64(file); }
bool seekPosition(std::FILE* file, std::int64_t position, int origin = SEEK_SET) {
  return _fseeki64(file, position, origin) == 0;
}
#else
std::int64_t tellPosition(std::FILE* file) { return ftello(file); }
bool seekPosition(std::FILE* file, std::int64_t position, int origin = SEEK_SET) {
  return fseeko(file, static_cast<off_t>(position), origin) == 0;
}
#endif

// The first byte `c` in [p, end), or end. Windows' C runtime (msvcrt)
// tests one byte at a time in memchr: there eight bytes are tested at once.
const unsigned char* findByte(const unsigned char* p, const unsigned char* end, unsigned char c) {
#ifdef _WIN32
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    word ^= ONES * c;
    if (((word - ONES) & ~word & HIGH_BITS) != 0) break;  // a byte of the eight is c
  }
  while (p < end && *p != c) ++p;
  return p;
#else
  const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
  return found != nullptr ? static_cast<const unsigned char*>(found) : end;
#endif
}

// Counts the line ends of the current block up to `upTo`. The one place
// where lines are counted: when a block is left, and at a failure.
void countLines(Input& in, const unsigned char* upTo) {
  const unsigned char* p = in.counted;
  while ((p = findByte(p, upTo, '\n')) < upTo) {
    ++p;
    ++in.line;
    in.lineStart = streamIndex(in, p);
  }
  in.counted = upTo;
}

}  // namespace

Input::~Input() { std::free(buffer); }

bool startInput(Input& in, std::FILE* file, std::size_t blockSize) {
  in.file = file;
  in.start = tellPosition(file);
  if (in.start >= 0 && seekPosition(file, 0, SEEK_END)) {
    const std::int64_t end = tellPosition(file);
    in.length = end >= in.start ? end - in.start : -1;
    errno = 0;
    if (!seekPosition(file, in.start)) {
      // Not back where reading begins: what the file holds from there is
      // unknown, which is no end of the file.
      in.failed = true;
      in.error = errno;
      in.atEnd = true;
    }
  }
  in.blockSize = in.start < 0 ? 1 : blockSize;
  in.buffer = static_cast<unsigned char*>(std::malloc(in.blockSize + 2));
  if (in.buffer == nullptr) {
    return false;
  }
  in.next = in.end = in.counted = in.buffer;
  in.buffer[0] = 0;
  return true;
}

bool refill(Input& in) {
  while (!in.atEnd) {
    countLines(in, in.end);
    in.blockIndex = streamIndex(in, in.end);
    std::size_t length = 0;
    if (in.carriedReturn) {
      in.buffer[length++] = '\r';
      in.carriedReturn = false;
    }
    errno = 0;
    const std::size_t got = std::fread(in.buffer + length, 1, in.blockSize, in.file);
    in.atEnd = got < in.blockSize;
    if (in.atEnd && std::ferror(in.file)) {
      in.failed = true;
      in.error = errno;
    }
    const unsigned char* const ctrlZ = findByte(in.buffer + length, in.buffer + length + got, CTRL_Z);
    in.atEnd = in.atEnd || ctrlZ < in.buffer + length + got;
    length = static_cast<std::size_t>(ctrlZ - in.buffer);
    if (!in.atEnd && in.buffer[length - 1] == '\r') {
      in.carriedReturn = true;
      --length;
    }
    in.buffer[length] = 0;
    in.next = in.counted = in.buffer;
    in.end = in.buffer + length;
    if (length > 0) {
      return true;
    }
  }
  return false;
}

InputPlace placeOfLookAhead(Input& in) {
  countLines(in, in.next);
  // The CR of a CR LF pair before the look-ahead is no character of the line.
  const bool pairedReturn = in.next > in.buffer && *in.next == '\n' && in.next[-1] == '\r';
  return InputPlace{in.line, streamIndex(in, in.next) - in.lineStart + 1 - pairedReturn};
}

bool atByteOrderMark(Input& in) {
  unsigned char bytes[3] = {0, 0, 0};
  std::size_t have = static_cast<std::size_t>(in.end - in.next);
  std::memcpy(bytes, in.next, have < 3 ? have : 3);
  if (have < 3 && in.start >= 0 && !in.atEnd && !in.carriedReturn) {
    static_cast<void>(std::fread(bytes + have, 1, 3 - have, in.file));
  }
  return bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

bool leaveFileAfterLookAhead(Input& in) {
  const unsigned char* past = in.next < in.end ? in.next + 1 : in.end;
  errno = 0;
  bool left = true;
  if (in.start >= 0) {
    left = seekPosition(in.file, in.start + streamIndex(in, past));
  } else if (in.carriedReturn) {
    left = std::ungetc('\r', in.file) != EOF;
  } else if (past < in.end) {
    left = std::ungetc(*past, in.file) != EOF;
  }
  if (!left) {
    in.failed = true;
    in.error = errno;
  }
  return left;
}
