// sample-terrain: writes a deterministic sample terrain for the viewer, a
// 256 × 256 landscape by default, to standard output or to a file.
//
//   sample-terrain [--size N] [FILE]
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "sample_landscape.h"

namespace {

int usage() {
  std::fputs("usage: sample-terrain [--size N] [FILE]\n"
             "  writes an N x N terrain (256 x 256 by default, N from 1 to 100000) in the\n"
             "  notation of myterrain.txt to FILE, or to standard output\n",
             stderr);
  // Returned so that main can leave with it directly; 2 marks a wrong command line, 1 a failed
  // write.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 256;
  const char* path = nullptr;
  for (int n = 1; n < argc; ++n) {
    const std::string_view argument = argv[n];
    // A --size with no word after it fails this test, then the next one for its leading dash, and
    // so ends in the usage text.
    if (argument == "--size" && n + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++n], &end, 10);
      // "12x" is refused by the character left at `end`, an empty word by its value of 0, and an
      // overflowing number because strtol clamps it beyond the range.
      if (*end != 0 || value < 1 || value > 100000) return usage();
      size = static_cast<int>(value);
    } else if (path == nullptr && !argument.empty() && argument[0] != '-') {
      path = argv[n];
    } else {
      return usage();
    }
  }
  std::FILE* out = path != nullptr ? std::fopen(path, "w") : stdout;
  if (out == nullptr) {
    std::perror(path);
    return 1;
  }
  const bool written = sample_landscape::writeTerrain(out, size);
  // Closing writes out what is still buffered, so a full disk may show only here. Standard output
  // is not closed.
  if (path != nullptr && std::fclose(out) != 0) {
    std::perror(path);
    return 1;
  }
  if (!written) {
    std::fputs("sample-terrain: writing failed\n", stderr);
    return 1;
  }
  return 0;
}
