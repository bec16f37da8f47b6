// Ctrl-C for a program in the middle of its work, as a user presses it in
// the program's console: starts the command line given on this console,
// waits until a file whose name begins with PREFIX appears in FOLDER (the
// work is under way), then sends Ctrl-C to every process of the console
// but itself, and waits for the program to end. Wine passes a terminal's
// ^C on to no console, so the terrain-tool tests send it so.
//
//   console-interrupt.exe FOLDER PREFIX COMMANDLINE
//
// Prints "interrupted" or "not seen", then the program's exit status.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: console-interrupt.exe FOLDER PREFIX COMMANDLINE\n");
    return 2;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = argv[3];
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
    return 2;
  }
  const std::wstring pattern = std::wstring(argv[1]) + L"\\" + argv[2] + L"*";
  bool seen = false;
  while (!seen && WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      seen = true;
    }
  }
  if (seen) {
    SetConsoleCtrlHandler(nullptr, TRUE);
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::printf("%s %lu\n", seen ? "interrupted" : "not seen", static_cast<unsigned long>(status));
  return 0;
}
