// The first character of a file's notation.
#include "notation_file.h"

#include <cerrno>

namespace {

// The notation's blanks.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

FileStart fileStart(std::FILE* file, int& error) {
  unsigned char block[4096];
  for (bool first = true;; first = false) {
    // Cleared before each read because fread need not set errno on failure: a leftover number
    // would be reported as the cause, and a zero becomes EIO.
    errno = 0;
    const std::size_t count = std::fread(block, 1, sizeof block, file);
    if (count == 0) {
      if (std::ferror(file) == 0) return FileStart::NOTHING;
      error = errno != 0 ? errno : EIO;
      return FileStart::UNREADABLE;
    }
    // Three bytes that form a mark are skipped only at the start of the first block.
    const bool mark = first && count >= 3 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF;
    for (std::size_t k = mark ? 3 : 0; k < count; ++k) {
      if (!isBlank(block[k])) return block[k] == '{' ? FileStart::LIST : FileStart::OTHER;
    }
  }
}
