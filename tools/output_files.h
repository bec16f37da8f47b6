// The system's side of the tool's output: what the rule of safe_output.cpp
// asks of the file system, as one record of procedures. The operating
// system's record is in use (output_files_posix.cpp on POSIX systems); a test
// may install another, as the viewer's tests install the fake platform.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

// What an output's path names, symbolic links followed.
enum class OutputKind {
  MISSING,  // nothing: a new file is made
  FOLDER,
  REGULAR,  // a file with a name of its own, which a complete one replaces
  STREAM,   // a character device, a FIFO, a socket, or an open file without a name: written through
  OTHER,    // anything else (a block device)
};

struct FoundOutput {
  OutputKind kind = OutputKind::MISSING;
  // The file to replace or to make: the path with the links of its last
  // part followed; the path itself for a folder and a stream.
  std::string target;
  int error = 0;  // when the links can't be followed: the system's error number
};

struct OutputFiles {
  // What `path` names.
  FoundOutput (*find)(const std::string& path);
  // A new, empty temporary file beside `target`, removed if the process is
  // interrupted; with the mode and owner of `target` when `likeTarget` (the
  // owner where the process may set it). 0 or the system's error number.
  int (*createTemporary)(const std::string& target, bool likeTarget, std::string& temporary, std::FILE*& file);
  // `path`, a stream, opened to write through it: 0 or the system's error number.
  int (*openThrough)(const std::string& path, std::FILE*& file);
  // Closes a file that was written: 0 or the system's error number.
  int (*close)(std::FILE* file);
  // Gives `temporary` the name `target` at once, in place of what had it: 0
  // or the system's error number.
  int (*replace)(const std::string& temporary, const std::string& target);
  // Removes a temporary file that is not wanted.
  void (*remove)(const std::string& temporary);
};

// Closes a file that was written, as both systems do: 0 or the system's
// error number (EIO where the C library sets none).
inline int closeWrittenFile(std::FILE* file) { return std::fclose(file) == 0 ? 0 : errno != 0 ? errno : EIO; }

// The operating system's record.
OutputFiles systemOutputFiles();
extern OutputFiles outputFiles;
