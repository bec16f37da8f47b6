// Lists the desktop's top-level windows, one per line: visible (1 or 0),
// class name and title, tab-separated, as the system's window manager keeps
// them. The explorer groups find the Open dialog here by its class, #32770.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK listWindow(HWND window, LPARAM) {
  char className[256] = "";
  char title[512] = "";
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, title, sizeof title);
  std::printf("%d\t%s\t%s\n", IsWindowVisible(window) ? 1 : 0, className, title);
  return TRUE;
}

}  // namespace

int main() {
  EnumWindows(listWindow, 0);
  return 0;
}
