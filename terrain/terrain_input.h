// The terrain file as a stream of characters, as the reader sees it: read a
// block at a time, with the text-mode rules of the Windows C runtime applied
// the same on every platform (CR LF is one line feed, a lone CR is a
// character of its own, a Ctrl-Z ends the file), line and column counted
// for a failure, a UTF-8 byte-order mark told, and the file left just past
// the look-ahead at the end. What the characters mean is the reader's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The character that ends a file in text mode.
constexpr unsigned char CTRL_Z = 0x1A;

// The notation's blanks: space, tab, line feed and carriage return (-1, the
// end of the file, is none). One bit each, tested at once: the loops over
// blanks between a terrain's heights stay as fast as four comparisons
// written out.
constexpr bool isBlank(int c) {
  constexpr std::uint64_t BLANKS = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\r';
  return static_cast<unsigned>(c) <= ' ' && (BLANKS >> c & 1) != 0;
}

// `next` points at the look-ahead while it is below `end`; at `end` (where a
// zero byte stands guard, so digit and blank loops need no bounds test) the
// next block is due, or the file has ended. A CR that ends a block waits for
// the next one, so that a CR LF pair is always seen whole.
struct Input {
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input();

  std::FILE* file = nullptr;
  std::size_t blockSize = 0;
  unsigned char* buffer = nullptr;  // a waiting CR, the block, the guard
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
  std::int64_t start = -1;       // the file position where reading began; -1: none
  // The bytes from there to the file's end, as measured at the start; -1:
  // not known. Only a hint: a file may grow or shrink while it is read,
  // and some (/proc's) say 0 and hold more.
  std::int64_t length = -1;
  std::int64_t blockIndex = 0;   // the stream index of buffer[0]
  bool atEnd = false;            // the file has ended, or a Ctrl-Z ended it, or a read failed
  bool failed = false;           // a read of the file failed: what follows is unknown
  int error = 0;                 // then the system's errno
  bool carriedReturn = false;    // a CR ended the last block
  const unsigned char* counted = nullptr;  // lines are counted up to here
  std::int64_t line = 1;
  std::int64_t lineStart = 0;    // the stream index of the current line's first character
};

// Where a character stands: line and column, both from 1.
struct InputPlace {
  std::int64_t line = 0;
  std::int64_t column = 0;
};

// Starts reading at the file's current position, in blocks of `blockSize`
// (at least 1) characters; a file whose position can't be taken (a pipe)
// is read one character at a time. One whose length is measured but which
// can't be positioned back has failed. False when there is no memory for
// the block.
bool startInput(Input& in, std::FILE* file, std::size_t blockSize);

// Reads the next block; false at the end of the file, and where a read
// fails (then `failed` and `error` say so).
bool refill(Input& in);

// The number of characters of the stream before `p`.
inline std::int64_t streamIndex(const Input& in, const unsigned char* p) {
  return in.blockIndex + (p - in.buffer);
}

// The look-ahead: the current character, or -1 at the end of the file. The
// CR of a CR LF pair is passed over: the pair is one line feed.
inline int peek(Input& in) {
  if (in.next == in.end && !refill(in)) {
    return -1;
  }
  if (*in.next == '\r' && in.next[1] == '\n') {
    ++in.next;
  }
  return *in.next;
}

// Moves past the look-ahead (precondition: peek() was not -1).
inline void fetch(Input& in) { ++in.next; }

// Skips blanks (space, tab, line feed, carriage return); returns the look-ahead.
inline int skipBlanks(Input& in) {
  for (;;) {
    const unsigned char* p = in.next;
    while (isBlank(*p)) {
      ++p;
    }
    in.next = p;
    if (p != in.end) {
      return *p;
    }
    if (!refill(in)) {
      return -1;
    }
  }
}

// Where the look-ahead stands (just past the last character at the end).
InputPlace placeOfLookAhead(Input& in);

// Whether the bytes at the look-ahead are a UTF-8 byte-order mark. Past the
// block they are read ahead, where the file can be positioned again.
bool atByteOrderMark(Input& in);

// Leaves the file just past the look-ahead: repositioned there, or, where it
// can't be positioned (and is read a character at a time), given back the
// one character read beyond it. False, with `failed` and `error` set, where
// the file could not be left so.
bool leaveFileAfterLookAhead(Input& in);
