// Reading, judging and showing a terrain file, the Open dialog and the title.
#include "shown_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "binding.h"
#include "entry_points.h"
#include "explorer_state.h"
#include "platform_types.h"
#include "process.h"
#include "scene.h"
#include "services.h"
#include "shell_state.h"
#include "startup.h"
#include "terrain_drawer.h"
#include "terrain_file.h"

namespace {

constexpr std::size_t DIALOG_PATH_ROOM = 4096;
constexpr char DIALOG_FILTER[] = "Terrain files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
constexpr const char* SHOWN_TITLE = "ZizodeZezez";

// The verdict's message names the terrain file of builds A, B and C; build
// S names the file it was given.
std::string namingTheFile(std::string message, const std::string& name) {
  const std::size_t at = message.find(TERRAIN_FILE_NAME);
  if (at != std::string::npos) message.replace(at, std::strlen(TERRAIN_FILE_NAME), name);
  return message;
}

// The start-up's box; at the start, the end of the program after it.
void refuse(const std::string& text, FileMoment moment) {
  showErrorBox(text.c_str());
  if (moment == FileMoment::START) endProgram(1);
}

// The camera over the landscape just adopted: framed from the opening view
// for a new file, where it was for the same file read again.
void placeCameraOver(bool sameFile, const Landscape& before) {
  ExplorerState& state = explorer;
  const Landscape& now = state.landscape;
  const bool sameShape = sameFile && before.grid.columns == now.grid.columns &&
                         before.grid.rows == now.grid.rows;
  if (sameShape) return;
  state.camera.azimuth = OPENING_AZIMUTH;
  state.camera.elevation = OPENING_ELEVATION;
  frameLandscape(state.camera, now);
  state.framed = true;
}

}  // namespace

bool showTerrainFile(const FilePath& path, FileMoment moment) {
  ExplorerState& state = explorer;
  const std::string name = ansiText(path);
  errno = 0;
  std::FILE* file = openFile(path, L"rb");  // the reader applies text mode's rules
  if (file == nullptr) {
    // As builds A, B and C report it: the one file they read.
    if (moment == FileMoment::START && state.options.file.empty()) fatalError(NO_FILE_MESSAGE);
    refuse("The terrain file " + name + " can't be opened: " +
               (errno != 0 ? std::strerror(errno) : "the system gave no reason") + ".",
           moment);
    return false;
  }
  ReadResult read = readValue(file);
  std::fclose(file);
  const TerrainVerdict verdict = judgeTerrain(read, state.build);
  switch (verdict.status) {
    case TerrainStatus::NO_FILE:
    case TerrainStatus::NO_MEMORY:
      // As builds A, B and C report it for their one file; a file named on
      // the command line (as a dropped raster's is) gets the box.
      if (moment == FileMoment::START && state.options.file.empty()) fatalError(NO_MEMORY_MESSAGE);
      refuse("The terrain file " + name + " can't be shown: there is not enough memory to hold it.",
             moment);
      return false;
    case TerrainStatus::REFUSED: refuse(namingTheFile(verdict.message, name), moment); return false;
    case TerrainStatus::READ: break;
  }
  const bool sameFile = path == state.shownFile;
  const Landscape before = state.landscape;
  adoptTerrain(std::move(read.value), scene);
  state.shownFile = path;
  const StoredGrid grid{scene.heights, scene.columnCount, scene.rowCount};
  state.landscape = landscapeOf(grid, heightRange(grid));
  if (moment == FileMoment::START) {
    terrainDrawer.adopt();
    return true;
  }
  terrainDrawer.replace();
  placeCameraOver(sameFile, before);
  showWindowTitle();
  state.frameWanted = true;
  return true;
}

void openFromDialog() {
  ExplorerState& state = explorer;
  std::string chosen(DIALOG_PATH_ROOM, '\0');
  const std::string folder = ansiText(folderOf(fullPath(state.shownFile)));
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = shell.windowHandle;
  dialog.lpstrFilter = DIALOG_FILTER;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<std::uint32_t>(chosen.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = "Open a terrain file";
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (bound.GetOpenFileNameA(&dialog) == 0) return;  // cancelled
  chosen.resize(std::strlen(chosen.c_str()));
  showTerrainFile(chosenPath(chosen), FileMoment::LATER);
  state.frameWanted = true;  // the dialog covered the window
}

void reloadShownFile() { showTerrainFile(explorer.shownFile, FileMoment::LATER); }

void showWindowTitle() {
  setWindowText(std::string(SHOWN_TITLE) + " - " + ansiText(fileNameOf(explorer.shownFile)));
}
