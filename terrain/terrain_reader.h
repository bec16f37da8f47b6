// The value reader of the terrain file: reads one value in the file's
// brace-and-comma notation and stops one character past it (the look-ahead).
// The file is opened in binary mode; the reader applies the text-mode rules
// of the Windows C runtime itself, the same on every platform: CR LF is one
// line end, a lone CR is a character of its own, and a Ctrl-Z (0x1A) ends
// the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "text_value.h"

constexpr int READ_OK = 0;
constexpr int READ_FAIL = 1;   // the text at the current position is not a valid value
constexpr int READ_EOF = -1;   // the file ended where a value had to begin

// What kept a read from its end, beside the notation's statuses: the reader
// never ends the process; its caller decides what each means.
enum class ReadProblem : std::uint8_t {
  NONE,
  NO_FILE,    // the file was not open (a null file)
  NO_MEMORY,  // not enough memory to hold the value: what was built is freed
  STREAM_ERROR,  // the file could not be read to its end (a failing disk, a broken pipe)
};

// Where a read failed: the character at which the failure was found (line
// and column from 1; at the end of the file, the place just past its last
// character) and what would have been valid there, in plain words.
struct ReadFailure {
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::string_view expected;
  bool byteOrderMark = false;  // the bytes there are a UTF-8 byte-order mark (EF BB BF)
};

struct ReadResult {
  int status = READ_OK;
  TextValue value;     // the number 0 unless status is READ_OK
  int lookAhead = -1;  // the character after the value (at a failure, the one found); -1 at the end
  ReadFailure failure; // set unless status is READ_OK
  ReadProblem problem = ReadProblem::NONE;  // with any but NONE, status is READ_FAIL
  int streamError = 0;  // with STREAM_ERROR, the system's errno (0 where it gave none)
};

// The size of the blocks in which the file is read, and the largest accepted.
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t LARGEST_READ_BLOCK_SIZE = 64 * 1024 * 1024;

// The block size that a read asking for `blockSize` takes: 1 to
// LARGEST_READ_BLOCK_SIZE (a block of 0 characters would read nothing for ever).
std::size_t readBlockSize(std::size_t blockSize);

// Reads one value from the file's current position. On return the file is
// positioned just past the look-ahead, as if it had been read one character
// at a time; a file whose position can't be taken (a pipe) is read one
// character at a time. A null file (one that could not be opened), a lack
// of memory and a read that fails are problems of the result, not of the
// notation: a failing read is never taken for the end of the file.
ReadResult readValue(std::FILE* file);
// The same with blocks of `blockSize` characters, as readBlockSize takes it.
ReadResult readValue(std::FILE* file, std::size_t blockSize);
