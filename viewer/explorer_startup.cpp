// Build S's start and end.
#include "explorer_startup.h"

#include <clocale>

#include "demand_loop.h"
#include "explorer_frame.h"
#include "explorer_input.h"
#include "explorer_shot.h"
#include "explorer_state.h"
#include "process.h"
#include "shell_state.h"
#include "shown_file.h"
#include "startup.h"

// Takes build S from its arguments to the end of the program around this one shared record. The
// record is reset and the options are checked first, so a bad command line ends the run before any
// terrain or window is touched.
ExplorerState explorer;

namespace {

// The window class's style: the shell's own, and double-clicks.
constexpr std::size_t CLASS_STYLE_FIELD = 1;

FilePath defaultTerrainFile() {
  FilePath path;
  for (const char* c = TERRAIN_FILE_NAME; *c != '\0'; ++c) path += static_cast<wchar_t>(*c);
  return path;
}

}  // namespace

void runExplorer(const Build& build, const std::vector<std::wstring>& arguments) {
  // Paths and titles in the system's ANSI letters, as the dialog and the
  // window text take them.
  std::setlocale(LC_CTYPE, "");
  explorer = ExplorerState{};
  explorer.build = build;
  // Parsed after the locale is set, since the problem texts go through ansiText, which follows it.
  const ParsedOptions parsed = parseExplorerOptions(arguments);
  if (!parsed.problem.empty()) {
    processSeam.writeErrorOutput(usageText(parsed.problem));
    endProgram(USAGE_STATUS);
  }
  ExplorerState& state = explorer;
  state.options = parsed.options;
  const ExplorerOptions& options = state.options;
  const bool picture = !options.shot.empty();
  // Turns by default; --view alone holds it still, --view with --turntable turns it, and a picture
  // never turns.
  state.turntable = !picture && (!options.viewGiven || options.turntable);
  state.hintShown = !picture && !options.viewGiven;
  state.shotPending = picture;
  if (picture) {
    state.camera.viewportWidth = shotWidth();
    state.camera.viewportHeight = shotHeight();
  }
  showTerrainFile(options.file.empty() ? defaultTerrainFile() : options.file, FileMoment::START);

  // Set before the run loop is entered; without CS_DBLCLKS Windows sends the window no
  // double-click messages.
  shell.windowClassOverrides[CLASS_STYLE_FIELD] = CS_OWNDC | CS_DBLCLKS;
  shell.engineFlags = 1;
  shell.displayHook = displayExplorer;
  runEngineOnDemand(ExplorerProc, WINDOW_TITLE, explorerWantsFrames);
  endProgram(state.exitStatus);
}
