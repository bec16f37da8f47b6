// Whether a file is in the notation: its first character after a byte-order
// mark and blanks, and for a value that is no record, the value read whole
// by the reader and nothing but blanks after it.
#include <cerrno>
#include <cstdio>

#include "number_reader.h"
#include "terrain_file.h"
#include "terrain_input.h"

namespace {

// A character that begins a value other than a list.
bool beginsValue(int c) { return isNumberStart(c) || c == '"' || c == '\''; }

// The end of the file, or where it could not be read.
FileTextFound atEnd(std::FILE* file, FileText text) {
  if (std::ferror(file) != 0) return {FileText::UNREADABLE, errno};
  return {text, 0};
}

}  // namespace

FileTextFound fileText(std::FILE* file) {
  errno = 0;
  int c = std::fgetc(file);
  if (c == 0xEF) {
    // A UTF-8 byte-order mark, which an editor may put first; no other
    // text of the notation begins with this byte.
    if (std::fgetc(file) != 0xBB || std::fgetc(file) != 0xBF) return atEnd(file, FileText::OTHER);
    c = std::fgetc(file);
  }
  while (isBlank(c)) c = std::fgetc(file);
  if (c == EOF) return atEnd(file, FileText::BLANK);
  if (c == CTRL_Z) return {FileText::CUT, 0};
  if (c == '{') return {FileText::RECORD, 0};
  if (!beginsValue(c) || std::ungetc(c, file) == EOF) return {FileText::OTHER, 0};
  const ReadResult read = readValue(file);
  if (read.problem == ReadProblem::STREAM_ERROR) return {FileText::UNREADABLE, read.streamError};
  if (read.status != READ_OK) return {FileText::OTHER, 0};
  errno = 0;
  for (c = read.lookAhead; isBlank(c);) c = std::fgetc(file);
  if (c == EOF) return atEnd(file, FileText::VALUE);
  return {c == CTRL_Z ? FileText::VALUE : FileText::OTHER, 0};
}
