// Writing a file in full or not at all: the text goes to a new temporary file
// in the output's folder, which takes the output's name only once it is
// complete. A failed run removes it and leaves what was there before.
// POSIX: open, getpid, sigprocmask.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

struct PendingOutput {
  std::filesystem::path path;       // the output
  std::filesystem::path temporary;  // beside it, until it is committed
  std::FILE* file = nullptr;        // open on `temporary`, binary

  PendingOutput() = default;
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  ~PendingOutput();  // abandons an output that was not committed
};

// Opens a new temporary file for `path`: "" or what is wrong (the output is
// a folder, or its folder can't be written).
std::string beginOutput(const std::string& path, PendingOutput& output);

// Closes the temporary file and gives it the output's name: "" or what is
// wrong; on failure the temporary file is gone and the output untouched.
std::string commitOutput(PendingOutput& output);

// "cannot be written: " and the system's reason for `error` (an errno).
std::string cannotBeWritten(int error);

// Closes and removes the temporary file.
void abandonOutput(PendingOutput& output);
