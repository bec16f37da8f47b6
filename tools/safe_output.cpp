// The rule of the tool's output: what an existing output may be replaced by,
// written through or refused, and the messages that say why. Free of the
// system: its side is the record of output_files.h.
#include "safe_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "output_files.h"
#include "system_files.h"

// The system's record unless a test installs another.
OutputFiles outputFiles = systemOutputFiles();

namespace {

// What an existing regular file holds, as far as the rule needs to know.
enum class Content { NOTATION, OTHER, UNREADABLE };

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the file is empty or "{" is its first character after a UTF-8
// byte-order mark and blanks: a terrain, or what is left of one.
Content contentOf(const std::string& path, int& error) {
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) {
    error = errno;
    return Content::UNREADABLE;
  }
  Content content = Content::NOTATION;
  unsigned char block[4096];
  bool decided = false;
  for (bool first = true; !decided; first = false) {
    const std::size_t count = std::fread(block, 1, sizeof block, file);
    if (count == 0) {
      if (std::ferror(file) != 0) {
        error = errno != 0 ? errno : EIO;
        content = Content::UNREADABLE;
      }
      break;
    }
    const bool mark = first && count >= 3 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF;
    for (std::size_t k = mark ? 3 : 0; k < count && !decided; ++k) {
      if (isBlank(block[k])) continue;
      content = block[k] == '{' ? Content::NOTATION : Content::OTHER;
      decided = true;
    }
  }
  std::fclose(file);
  return content;
}

// The folder that holds `path`, as a user would name it.
std::string folderOf(const std::string& path) {
  const std::filesystem::path folder = systemPath(path).parent_path();
  return folder.empty() ? "." : pathText(folder);
}

constexpr const char* OVERWRITE_SAYS = "; --overwrite replaces it";

}  // namespace

std::string cannotBeWritten(int error) { return "cannot be written: " + std::string(std::strerror(error)); }

PendingOutput::~PendingOutput() { abandonOutput(*this); }

std::string beginOutput(const std::string& path, bool overwrite, PendingOutput& output) {
  const FoundOutput found = outputFiles.find(path);
  if (found.error != 0) return cannotBeWritten(found.error);
  output.target = found.target;
  switch (found.kind) {
    case OutputKind::FOLDER:
      return "is a folder, not a file";
    case OutputKind::STREAM:
      if (const int error = outputFiles.openThrough(found.target, output.file); error != 0) {
        return cannotBeWritten(error);
      }
      return "";
    case OutputKind::REGULAR: {
      int error = 0;
      const Content content = contentOf(found.target, error);
      if (content == Content::OTHER && !overwrite) return std::string("exists and is not a terrain file") + OVERWRITE_SAYS;
      if (content == Content::UNREADABLE && !overwrite) {
        return "exists and cannot be read (" + std::string(std::strerror(error)) +
               "), so it may not be a terrain file" + OVERWRITE_SAYS;
      }
      break;
    }
    case OutputKind::OTHER:
      if (!overwrite) return std::string("exists and is not a terrain file") + OVERWRITE_SAYS;
      break;
    case OutputKind::MISSING:
      break;
  }
  const bool replacing = found.kind == OutputKind::REGULAR;
  if (const int error = outputFiles.createTemporary(found.target, replacing, output.temporary, output.file);
      error != 0) {
    return "cannot write in the folder " + folderOf(found.target) + ": " + std::strerror(error);
  }
  return "";
}

std::string commitOutput(PendingOutput& output) {
  std::FILE* file = output.file;
  output.file = nullptr;
  errno = 0;
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int writeError = errno != 0 ? errno : EIO;
  const int closeError = outputFiles.close(file);
  if (!written || closeError != 0) {
    abandonOutput(output);
    return cannotBeWritten(written ? closeError : writeError);
  }
  if (output.temporary.empty()) return "";
  if (const int error = outputFiles.replace(output.temporary, output.target); error != 0) {
    abandonOutput(output);
    return "cannot be replaced: " + std::string(std::strerror(error));
  }
  output.temporary.clear();
  return "";
}

void abandonOutput(PendingOutput& output) {
  if (output.file != nullptr) {
    outputFiles.close(output.file);
    output.file = nullptr;
  }
  if (!output.temporary.empty()) {
    outputFiles.remove(output.temporary);
    output.temporary.clear();
  }
}
