// The one rule for every file that the tool writes, so that no output
// destroys what the user had. An existing OUTPUT in the terrain notation
// (empty, or "{" its first character after blanks and a UTF-8 byte-order
// mark) is replaced only by a complete file, at once, keeping its mode (and
// owner where the process may set it); through a symbolic link its target is
// replaced and the link kept. A device, a FIFO or a socket is written
// through, never replaced. Any other existing file is refused unless the
// user asks to overwrite it, and is then replaced in the same way. The
// system's side is in output_files.h.
#pragma once

#include <cstdio>
#include <string>

// The rule in two sentences for the help of the commands that write: a
// string literal, so that their help texts, made at compile time, take it in.
// Its devices are the ones of the system the tool runs on.
#ifdef _WIN32
#define OUTPUT_DEVICES_HELP "device or a pipe (NUL, CON, ...) is written through, never\n"
#else
#define OUTPUT_DEVICES_HELP "device or a FIFO (/dev/null, /dev/stdout, ...) is written through, never\n"
#endif
#define OUTPUT_RULE_HELP                                                        \
  "An existing OUTPUT in the terrain notation (or empty) is replaced only by a\n" \
  "complete file, keeping its mode, and a symbolic link's target is replaced,\n" \
  "the link kept; any other file is refused unless --overwrite is given. A\n"   \
  OUTPUT_DEVICES_HELP                                                         \
  "replaced.\n"

struct PendingOutput {
  std::string target;     // the file written or replaced, links followed
  std::string temporary;  // beside it, until it is committed; "" when written through
  std::FILE* file = nullptr;  // open on `temporary` or on the stream, binary

  PendingOutput() = default;
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  ~PendingOutput();  // abandons an output that was not committed
};

// Opens the output at `path` by the rule; `overwrite` replaces a file that
// is not in the notation too. "" or what is wrong (the output is a folder or
// a file that is not refused, its folder can't be written, ...).
std::string beginOutput(const std::string& path, bool overwrite, PendingOutput& output);

// Completes the output: the temporary file closed and given the output's
// name, or the stream flushed and closed. "" or what is wrong; on failure
// the temporary file is gone and the output untouched.
std::string commitOutput(PendingOutput& output);

// "cannot be written: " and the system's reason for `error` (an errno).
std::string cannotBeWritten(int error);

// Closes the output and removes the temporary file.
void abandonOutput(PendingOutput& output);
