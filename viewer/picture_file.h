// Writing build S's picture (--shot) to a PNG file without harm: a file
// there that is not a PNG is never replaced, and a failed write leaves what
// was there as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_path.h"

// Writes the bytes of a PNG file to `path` through a file of its own
// beside it, then puts it in place; false, with what went wrong in
// `problem` (a sentence naming the file), when it can't.
bool writePictureFile(const FilePath& path, const std::vector<std::uint8_t>& png,
                      std::string& problem);
