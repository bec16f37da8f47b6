// A dropped raster: convert into the program's folder, then build S from
// that folder, started by its full path with that folder as its working
// folder (the viewer reads myterrain.txt from there), through no shell.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "terrain_file.h"
#include "command_line.h"
#include "commands.h"
#include "dropped_file.h"
#include "system_files.h"
#include "wide_text.h"

namespace {

constexpr char SHADED_BUILD = 's';
static_assert(buildIndex(SHADED_BUILD) >= 0, "the dropped file is shown by build S");

// The system's message for `error`, on one line.
std::string systemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? utf8Of(std::wstring(text, length)) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

// Starts the program at `path` in `folder` and lets it run on its own.
int startViewer(const std::string& path, const std::string& folder) {
  const std::wstring program = wideOf(path);
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, wideOf(folder).c_str(),
                     &startup, &process) == 0) {
    return reportBadInput(path, "cannot be started: " + systemMessage(GetLastError()));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace

int convertDroppedFile(const std::string& input) {
  const std::string folder = programFolder();
  std::string words[] = {input, "-o", folder + TERRAIN_FILE_NAME};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  if (const int status = convertCommand(static_cast<int>(arguments.size()), arguments.data()); status != 0) {
    return status;
  }
  // The working folder without its trailing separator, but a drive's root with it.
  std::string workingFolder = folder;
  if (workingFolder.size() > 3) workingFolder.pop_back();
  return startViewer(folder + "haldrun-" + SHADED_BUILD + ".exe", workingFolder);
}
