// The rule of the tool's output: what an existing output may be replaced by,
// written through or refused, the temporary file beside it, and the messages
// that say why. Free of the system: its side is toolSystem.files.
#include "safe_output.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "tool_system.h"

namespace {

// What an existing regular file holds, as far as the rule needs to know.
enum class Content { NOTATION, OTHER, UNREADABLE };

Content contentOf(const std::string& path, int& error) {
  std::FILE* file = toolSystem.files.open(path, "rb");
  if (file == nullptr) {
    error = errno;
    return Content::UNREADABLE;
  }
  const FileTextFound found = fileText(file);
  std::fclose(file);
  if (found.text == FileText::UNREADABLE) {
    error = found.error != 0 ? found.error : EIO;
    return Content::UNREADABLE;
  }
  // Blanks or a record are replaced; a lone value or a Ctrl+Z first may be
  // anything of the user's (a video begins with one).
  return found.text == FileText::BLANK || found.text == FileText::RECORD ? Content::NOTATION : Content::OTHER;
}

// The folder that holds `path`, as a user would name it.
std::string folderOf(const std::string& path) {
  const std::filesystem::path folder = toolSystem.files.systemPath(path).parent_path();
  return folder.empty() ? "." : toolSystem.files.pathText(folder);
}

// A new, empty temporary file beside `target`, with the mode and owner of
// `target` when `likeTarget`: a name of this process's own (the process id,
// the time and a counter), made exclusively so that no other file is ever
// opened. 0 or the system's error number.
int createTemporary(const std::string& target, bool likeTarget, std::string& temporary, std::FILE*& file) {
  // The target's folder as it is written, separator and all.
  const std::string name = toolSystem.files.pathText(toolSystem.files.systemPath(target).filename());
  const std::string folder = target.substr(0, target.size() - name.size());
  const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folder + "." + name;
    for (const unsigned long long part :
         {toolSystem.process.id(), stamp % 1000000007u, static_cast<unsigned long long>(attempt)}) {
      candidate.append(".").append(std::to_string(part));
    }
    candidate.append(".tmp");
    const int error = toolSystem.files.createNew(candidate, likeTarget ? target : std::string(), file);
    if (error == EEXIST) continue;
    if (error == 0) temporary = candidate;
    return error;
  }
  return EEXIST;
}

}  // namespace

std::string cannotBeWritten(int error) { return "cannot be written: " + std::string(std::strerror(error)); }

PendingOutput::~PendingOutput() { abandonOutput(*this); }

std::string beginOutput(const OutputRequest& request, PendingOutput& output) {
  const FoundOutput found = toolSystem.files.findOutput(request.path);
  if (found.error != 0) return cannotBeWritten(found.error);
  output.target = found.target;
  switch (found.kind) {
    case OutputKind::FOLDER:
      return "is a folder, not a file";
    case OutputKind::STREAM:
      if (const int error = toolSystem.files.openThrough(found.target, output.file); error != 0) {
        return cannotBeWritten(error);
      }
      return "";
    case OutputKind::REGULAR: {
      int error = 0;
      const Content content = contentOf(found.target, error);
      if (content == Content::OTHER && !request.overwrite) {
        return "exists and is not a terrain file; " + request.advice;
      }
      if (content == Content::UNREADABLE && !request.overwrite) {
        return "exists and cannot be read (" + std::string(std::strerror(error)) +
               "), so it may not be a terrain file; " + request.advice;
      }
      break;
    }
    case OutputKind::OTHER:
      if (!request.overwrite) return "exists and is not a terrain file; " + request.advice;
      break;
    case OutputKind::MISSING:
      break;
  }
  const bool replacing = found.kind == OutputKind::REGULAR;
  if (const int error = createTemporary(found.target, replacing, output.temporary, output.file); error != 0) {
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
  const int closeError = toolSystem.files.closeWritten(file);
  if (!written || closeError != 0) {
    abandonOutput(output);
    return cannotBeWritten(written ? closeError : writeError);
  }
  if (output.temporary.empty()) return "";
  if (const int error = toolSystem.files.replace(output.temporary, output.target); error != 0) {
    abandonOutput(output);
    if (const std::string holder = toolSystem.files.holderOf(output.target); !holder.empty()) {
      return "cannot be replaced: " + holder + " has it open; close it, then try again";
    }
    return "cannot be replaced: " + std::string(std::strerror(error));
  }
  output.temporary.clear();
  return "";
}

void abandonOutput(PendingOutput& output) {
  if (output.file != nullptr) {
    toolSystem.files.closeWritten(output.file);
    output.file = nullptr;
  }
  if (!output.temporary.empty()) {
    toolSystem.files.remove(output.temporary);
    output.temporary.clear();
  }
}
