// The process on Windows: its id, its environment, and a program started by
// its full path in a working folder of its own, through no shell, to run on
// its own.
#include <cstdlib>
#include <string>

#include "tool_system.h"
#include "windows_text.h"

namespace {

unsigned long long processId() { return GetCurrentProcessId(); }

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

std::string startProgram(const std::string& path, const std::string& file, const std::string& folder) {
  const std::wstring program = wideOf(path);
  // A file's name holds no quotation mark on Windows, so quoting is all it needs.
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!file.empty()) commandLine += L" \"" + wideOf(file) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, wideOf(folder).c_str(),
                     &startup, &process) == 0) {
    return systemMessage(GetLastError());
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return "";
}

std::string environment(const char* name) {
  const wchar_t* value = _wgetenv(wideOf(name).c_str());
  return value != nullptr ? utf8Of(value) : "";
}

}  // namespace

SystemProcess systemProcess() { return SystemProcess{processId, startProgram, environment}; }
