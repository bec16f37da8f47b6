// haldrun-terrain.exe's entry: the command line taken wide and handed on in
// UTF-8, the console's output read as UTF-8, a file dropped on the program
// converted for build S, and the console of a failed run held open when it
// is the program's own (Explorer's), so that its message can be read.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "dropped_file.h"
#include "wide_text.h"

namespace {

// A console that no process but this one uses was opened for it (a double
// click, a dropped file); it closes when the program ends.
bool consoleIsOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnter() {
  std::fputs("Press Enter to close this window.\n", stderr);
  std::fflush(stderr);
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

}  // namespace

// The C runtime's wide arguments (-municode), as the user typed or Explorer
// passed them; taken from it rather than from shell32, whose loading is a
// third of the program's start under Wine.
int wmain(int wideCount, wchar_t** wide) {
  std::vector<std::string> words;
  for (int k = 0; k < wideCount; ++k) words.push_back(utf8Of(wide[k]));
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  const int count = static_cast<int>(words.size());

  const UINT codePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  // One argument that is no command: a file dropped on the program, or
  // opened with it.
  const int status = count == 2 && !isCommandWord(words[1]) ? convertDroppedFile(words[1])
                                                            : runHaldrunTerrain(count, arguments.data());
  std::fflush(nullptr);
  if (status != 0 && consoleIsOwn()) waitForEnter();
  if (codePage != 0) SetConsoleOutputCP(codePage);
  return status;
}
