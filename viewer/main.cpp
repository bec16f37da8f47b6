// The program's entry: one program per build of builds.def, named by its
// letter when it is built.
#include <string>
#include <vector>

#include "terrain_file.h"
#include "platform_types.h"
#include "startup.h"

#ifndef HALDRUN_BUILD_LETTER
#error "HALDRUN_BUILD_LETTER must name the build, a letter of builds.def ('a' for build A)"
#endif

// The C runtime's wide command line, as it splits it for wmain.
extern "C" int __cdecl __wgetmainargs(int* count, wchar_t*** arguments, wchar_t*** environment,
                                      int expandWildcards, int* startInfo);

namespace {

static_assert(buildIndex(HALDRUN_BUILD_LETTER) >= 0, "HALDRUN_BUILD_LETTER is no build of builds.def");
constexpr Build THIS_BUILD = BUILDS[buildIndex(HALDRUN_BUILD_LETTER)];

// The arguments after the program's name, in any letters (a path as
// Explorer passes it for "Open with").
std::vector<std::wstring> programArguments() {
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  int startInfo = 0;
  std::vector<std::wstring> taken;
  if (__wgetmainargs(&count, &arguments, &environment, 0, &startInfo) != 0 || arguments == nullptr) {
    return taken;
  }
  for (int n = 1; n < count; ++n) taken.emplace_back(arguments[n]);
  return taken;
}

}  // namespace

// A window program: the show state is not used; builds A, B and C look at
// no argument.
extern "C" int HALDRUN_API WinMain(void*, void*, char*, int) {
  runHaldrun(THIS_BUILD, THIS_BUILD.look == TerrainLook::SHADED ? programArguments()
                                                                : std::vector<std::wstring>{});
}
