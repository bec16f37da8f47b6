// A dropped raster: converted into the program's folder, then build S from
// that folder, started by its full path with that folder as its working
// folder (the viewer reads myterrain.txt from there).
#include "dropped_file.h"

#include <cstdio>
#include <string>

#include "commands.h"
#include "terrain_file.h"
#include "tool_system.h"

namespace {

constexpr char SHADED_BUILD = 's';
static_assert(buildIndex(SHADED_BUILD) >= 0, "the dropped file is shown by build S");

void waitForEnter() {
  writeError("Press Enter to close this window.\n");
  std::fflush(stderr);
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

}  // namespace

int convertDroppedFile(const std::string& input) {
  const std::string folder = toolSystem.files.programFolder();
  ConvertRequest request;
  request.input = input;
  request.output.path = folder + TERRAIN_FILE_NAME;
  if (const int status = runConversion(request); status != 0) return status;
  // The working folder without its trailing separator, but a drive's root with it.
  std::string workingFolder = folder;
  if (workingFolder.size() > 3) workingFolder.pop_back();
  const std::string viewer = folder + "haldrun-" + SHADED_BUILD + ".exe";
  if (const std::string reason = toolSystem.process.startProgram(viewer, workingFolder); !reason.empty()) {
    return sayResult(badInput(viewer, "cannot be started: " + reason), false);
  }
  return 0;
}

int runWindowsProgram(int argc, char** argv) {
  const int status = argc == 2 && !isCommandWord(argv[1]) ? endOfOutput(convertDroppedFile(argv[1]))
                                                          : runHaldrunTerrain(argc, argv);
  if (status != 0 && toolSystem.console.isOwn()) waitForEnter();
  return status;
}
