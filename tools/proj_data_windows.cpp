// On Windows PROJ's database is the proj.db beside haldrun-terrain.exe: its
// folder is PROJ's one search path, set before anything else looks.
#include <ogr_srs_api.h>

#include <string>

#include "proj_data.h"
#include "system_files.h"

namespace {

constexpr const char* PROJ_DATABASE = "proj.db";

// The program's folder without its trailing separator, as PROJ takes a folder.
std::string projFolder() {
  std::string folder = programFolder();
  if (!folder.empty()) folder.pop_back();
  return folder;
}

}  // namespace

void useProjDataBesideProgram() {
  const std::string folder = projFolder();
  const char* const paths[] = {folder.c_str(), nullptr};
  OSRSetPROJSearchPaths(paths);
}

std::string projDataProblem() {
  const std::string path = programFolder() + PROJ_DATABASE;
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) return "needs PROJ's database " + path + ", which is missing (it comes beside haldrun-terrain.exe)";
  std::fclose(file);
  return "";
}
