// The one rule for every file that the tool writes, so that no output
// destroys what the user had. An existing OUTPUT in the terrain notation
// (empty, or "{" its first character after blanks and a
// UTF-8 byte-order mark) is replaced only by a complete file, at once,
// keeping its mode (and owner where the process may set it); through a
// symbolic link its target is replaced and the link kept. A device, a FIFO
// or a socket is written through, never replaced. Any other existing file is
// refused unless the user asks to overwrite it, and is then replaced in the
// same way. The system's side is the files part of the system face.
#pragma once

#include <cstdio>
#include <string>

#include "terrain_file.h"

// What the refusal of an existing file advises, for a user of the command line.
constexpr const char* OVERWRITE_ADVICE = "--overwrite replaces it";

// The file that a command writes, as asked.
struct OutputRequest {
  std::string path = TERRAIN_FILE_NAME;
  bool overwrite = false;  // an OUTPUT that is not a terrain file is replaced too
  std::string advice = OVERWRITE_ADVICE;  // after "; " in a refusal
};

struct PendingOutput {
  std::string target;     // the file written or replaced, links followed
  std::string temporary;  // beside it, until it is committed; "" when written through
  std::FILE* file = nullptr;  // open on `temporary` or on the stream, binary

  PendingOutput() = default;
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  ~PendingOutput();  // abandons an output that was not committed
};

// Opens the output by the rule: "" or what is wrong (the output is a folder
// or a file that is not replaced, its folder can't be written, ...).
std::string beginOutput(const OutputRequest& request, PendingOutput& output);

// Completes the output: the temporary file closed and given the output's
// name, or the stream flushed and closed. "" or what is wrong; on failure
// the temporary file is gone and the output untouched.
std::string commitOutput(PendingOutput& output);

// "cannot be written: " and the system's reason for `error` (an errno).
std::string cannotBeWritten(int error);

// Closes the output and removes the temporary file.
void abandonOutput(PendingOutput& output);
