// Whether a file is in the terrain notation, as far as the tools ask before
// they read it whole: the first character that the reader would take, after
// a UTF-8 byte-order mark and blanks. A file in the notation, however broken,
// is never a raster; the output rule replaces one without --overwrite.
#pragma once

#include <cstdio>

enum class FileStart {
  NOTHING,     // blanks at most: an empty file, or the blanks after a value
  LIST,        // "{": a terrain, or what is left of one
  OTHER,       // any other character
  UNREADABLE,  // a read failed: `error` says why
};

// What `file` holds from its current position, read up to the first
// character that is no blank; `error` gets the system's error number of a
// failed read.
FileStart fileStart(std::FILE* file, int& error);
