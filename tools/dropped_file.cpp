// A dropped raster: converted into a terrain file of its own name beside
// the programs, or in the user's own folder when nobody may write there,
// then build S started on it from the programs' folder, by its full path,
// in the terrain's folder as its working folder.
#include "dropped_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "commands.h"
#include "raster_formats.h"
#include "terrain_file.h"
#include "tool_system.h"

namespace {

constexpr char SHADED_BUILD = 's';
static_assert(buildIndex(SHADED_BUILD) >= 0, "the dropped file is shown by build S");

// What a refusal of an existing file advises a user who drops a raster,
// who has no command line to add --overwrite to.
constexpr const char* DROP_ADVICE = "rename or move it, then drop the raster again";
// The terrain's name when its own would be the viewer's file or the input:
// the stem and this.
constexpr const char* SECOND_NAME = " (converted)";
constexpr const char* TERRAIN_EXTENSION = ".txt";
// Where a drop writes when the programs' folder can't be written: this
// folder in the user's local application data.
constexpr const char* USER_DATA_VARIABLE = "LOCALAPPDATA";
constexpr const char* USER_DATA_FOLDER = "Haldrun";
// How long the console of a drop that worked stays for its notes.
constexpr int NOTES_SECONDS = 10;

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

char separator() { return static_cast<char>(std::filesystem::path::preferred_separator); }

// The folder that holds `path`, with its trailing separator, as it is written.
std::string folderOf(const std::string& path) {
  const std::string name = toolSystem.files.pathText(toolSystem.files.systemPath(path).filename());
  return path.substr(0, path.size() - name.size());
}

// A folder without its trailing separator, as a working folder is given,
// but a root ("C:\", "/") with it.
std::string workingFolderOf(std::string folder) {
  const bool root = folder.size() <= 1 || (folder.size() == 3 && folder[1] == ':');
  if (!root && !folder.empty()) folder.pop_back();
  return folder;
}

// A file of the terrain notation with the terrain file's extension: shown
// as it is, not converted.
bool isTerrainFile(const std::string& path) {
  const std::filesystem::path name = toolSystem.files.systemPath(path);
  if (lowered(toolSystem.files.pathText(name.extension())) != TERRAIN_EXTENSION) return false;
  std::FILE* file = toolSystem.files.open(path, "rb");
  if (file == nullptr) return false;
  const FileText text = fileText(file).text;
  std::fclose(file);
  return text == FileText::RECORD;
}

// Build S started on `terrain` (a full path): 0, or 1 with the reason said.
int showInViewer(const std::string& terrain) {
  const std::string viewer = toolSystem.files.programFolder() + "haldrun-" + SHADED_BUILD + ".exe";
  if (const std::string reason = toolSystem.process.startProgram(viewer, terrain, workingFolderOf(folderOf(terrain)));
      !reason.empty()) {
    return sayResult(badInput(viewer, "cannot be started: " + reason), false);
  }
  return 0;
}

// The folder that a drop writes in: the programs', or when nobody may write
// there the user's own, made if need be, with a note that says so.
std::string outputFolder(ToolResult& said) {
  const std::string programs = toolSystem.files.programFolder();
  const int error = toolSystem.files.canMakeFilesIn(programs);
  const std::string userData = error != 0 ? toolSystem.process.environment(USER_DATA_VARIABLE) : "";
  if (userData.empty()) return programs;
  const std::filesystem::path folder = toolSystem.files.systemPath(userData) / USER_DATA_FOLDER;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::string text = toolSystem.files.pathText(folder) + separator();
  said.notes.push_back("note: the folder " + programs + " cannot be written (" + std::strerror(error) +
                       "), so the terrain goes to " + text);
  return text;
}

void waitForEnter() {
  writeError("Press Enter to close this window.\n");
  std::fflush(stderr);
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

// The console of a drop that worked, held for its notes, a second at a time.
void holdForNotes(const std::string& terrain) {
  writeError("haldrun-terrain: " + terrain + " is written; build S shows it\n");
  for (int left = NOTES_SECONDS; left > 0; --left) {
    writeError("\rThis window closes in " + std::to_string(left) + " s; Enter closes it now. ");
    std::fflush(stderr);
    if (toolSystem.console.enterWithin(1000)) break;
  }
  writeError("\n");
}

// What a double click says: the drop, and what the tool reads.
void sayDropWords() {
  const std::string formats = readableFormats(toolSystem.gdal.rasterDrivers());
  writeError("To see an elevation raster in build S, drop its file on haldrun-terrain.exe" +
             (formats.empty() ? std::string() : ": it reads " + formats) + ".\n");
}

bool isFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(toolSystem.files.systemPath(path), error);
}

}  // namespace

std::string dropOutputPath(const std::string& folder, const std::string& input) {
  const std::string stem = toolSystem.files.pathText(toolSystem.files.systemPath(input).stem());
  const std::string output = folder + stem + TERRAIN_EXTENSION;
  if (lowered(stem + TERRAIN_EXTENSION) != lowered(TERRAIN_FILE_NAME) && !toolSystem.files.sameFile(output, input)) {
    return output;
  }
  return folder + stem + SECOND_NAME + TERRAIN_EXTENSION;
}

int convertDroppedFile(const std::string& input) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(toolSystem.files.systemPath(input), error);
  const std::string file = error ? input : toolSystem.files.pathText(full);
  if (isTerrainFile(file)) return showInViewer(file);
  ToolResult placed;
  ConvertRequest request;
  request.input = input;
  request.output.path = dropOutputPath(outputFolder(placed), file);
  request.output.advice = DROP_ADVICE;
  sayResult(placed, false);
  if (const int status = runConversion(request); status != 0) return status;
  if (const int status = showInViewer(request.output.path); status != 0) return status;
  if (toolSystem.console.isOwn()) holdForNotes(request.output.path);
  return 0;
}

int runWindowsProgram(int argc, char** argv) {
  const bool own = toolSystem.console.isOwn();
  if (argc == 1 && own) {
    sayDropWords();
    waitForEnter();
    return endOfOutput(0);
  }
  bool dropped = argc >= 2 && !isCommandWord(argv[1]);
  for (int k = 2; dropped && k < argc; ++k) dropped = isFile(argv[k]);
  int status = 0;
  if (dropped && argc > 2) {
    status = endOfOutput(sayResult(
        badInput("", std::to_string(argc - 1) + " files dropped at once: drop one raster at a time"), false));
  } else if (dropped) {
    status = endOfOutput(convertDroppedFile(argv[1]));
  } else {
    status = runHaldrunTerrain(argc, argv);
  }
  if (status != 0 && own) waitForEnter();
  return status;
}
