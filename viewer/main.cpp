// The program's entry: one program per build of builds.def, named by its
// letter when it is built.
#include "terrain_file.h"
#include "platform_types.h"
#include "startup.h"

#ifndef HALDRUN_BUILD_LETTER
#error "HALDRUN_BUILD_LETTER must name the build, a letter of builds.def ('a' for build A)"
#endif

namespace {

static_assert(buildIndex(HALDRUN_BUILD_LETTER) >= 0, "HALDRUN_BUILD_LETTER is no build of builds.def");
constexpr Build THIS_BUILD = BUILDS[buildIndex(HALDRUN_BUILD_LETTER)];

}  // namespace

// A window program: the command line and the show state are not used.
extern "C" int HALDRUN_API WinMain(void*, void*, char*, int) {
  runHaldrun(THIS_BUILD);
}
