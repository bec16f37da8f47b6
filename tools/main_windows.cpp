// haldrun-terrain.exe's entry: the command line taken wide and handed on in
// UTF-8, and the console's output read as UTF-8 while it runs.
#include <string>
#include <vector>

#include "dropped_file.h"
#include "windows_text.h"

// The C runtime's wide arguments (-municode), as the user typed or Explorer
// passed them; taken from it rather than from shell32, whose loading is a
// third of the program's start under Wine.
int wmain(int wideCount, wchar_t** wide) {
  std::vector<std::string> words;
  for (int k = 0; k < wideCount; ++k) words.push_back(utf8Of(wide[k]));
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  const UINT codePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  const int status = runWindowsProgram(static_cast<int>(words.size()), arguments.data());
  if (codePage != 0) SetConsoleOutputCP(codePage);
  return status;
}
