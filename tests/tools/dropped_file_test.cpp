// A file dropped on haldrun-terrain.exe, as the front end does it on any
// system: a raster converted with the defaults into a terrain file of its
// own name in the programs' folder (or the user's own when that can't be
// written), never myterrain.txt, then build S started from the programs'
// folder on that file; a terrain file shown as it is; two files refused.
// The system face's program folder is the test's folder, its environment
// and the folder's permission the test's, and programs are not started but
// noted.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dropped_file.h"
#include "tool_fixture.h"
#include "tool_system.h"

namespace {

using tool_test::ScratchFolder;

// One call of startProgram, its arguments in the call's order. All three are strings, so a swapped
// pair would still compile.
struct Started {
  std::string program;
  std::string file;
  std::string folder;
};

// What the drop asked of the face.
struct DropRecord {
  // Ends in a slash, so a file name is appended to it directly; the working folder in Started has
  // none.
  std::string programFolder;
  // An errno value, 0 when files can be made there.
  int folderError = 0;    // what canMakeFilesIn says of the programs' folder
  std::string userData;   // %LOCALAPPDATA%
  std::vector<Started> started;
  // Empty when the program starts; otherwise the system's reason, which ends up in the tool's
  // message.
  std::string refusal;  // what startProgram says
  std::string said;     // on standard error
};
// At namespace scope because the face's lambdas capture nothing and still have to reach it. It
// outlives each test, so SetUp resets it first.
DropRecord record;

class Drop : public ::testing::Test {
 protected:
  void SetUp() override {
    record = DropRecord();
    record.programFolder = folder.path().string() + "/";
    toolSystem.files.programFolder = [] { return record.programFolder; };
    // Matches the exact text of the path, slash included; any other folder, such as the user's
    // own, counts as writable.
    toolSystem.files.canMakeFilesIn = [](const std::string& path) {
      return path == record.programFolder ? record.folderError : 0;
    };
    toolSystem.process.environment = [](const char* name) {
      return std::string_view(name) == "LOCALAPPDATA" ? record.userData : std::string();
    };
    toolSystem.process.startProgram = [](const std::string& program, const std::string& file,
                                         const std::string& working) {
      // Noted before the refusal is returned, so a start that fails is in the list too.
      record.started.push_back({program, file, working});
      return record.refusal;
    };
    toolSystem.console.isOwn = [] { return false; };
    toolSystem.console.write = [](std::FILE* stream, std::string_view text) {
      // Text for other streams is dropped, so an empty `said` tells nothing about standard output.
      if (stream == stderr) record.said += text;
      return 0;
    };
    tool_test::writeRaster(tool_test::rasterOf(16, 16, [](int r, int c) { return 10.0 * r + c; }), "GTiff",
                           folder / "dem.tif");
    // Stands ready in the programs' folder so that a conversion that wrote to it would show as
    // changed text.
    writeFile("myterrain.txt", SAMPLE);
  }
  void TearDown() override { toolSystem = tool_test::testSystem(); }

  // A failed ASSERT_NE leaves this helper alone, not the test that called it.
  void writeFile(const std::string& name, const std::string& text) {
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }

  static constexpr const char* SAMPLE = "{ 2, 2, 1, 1, 1, {1, 2, 3, 4}}\n";
  ScratchFolder folder;
};

TEST_F(Drop, ARasterBecomesATerrainOfItsOwnNameAndBuildSShowsIt) {
  EXPECT_EQ(convertDroppedFile(path("dem.tif")), 0);
  EXPECT_EQ(tool_test::readBack(folder / "dem.txt").columns, 256);
  EXPECT_EQ(tool_test::textOf(folder / "myterrain.txt"), SAMPLE);
  ASSERT_EQ(record.started.size(), 1u);
  EXPECT_EQ(record.started[0].program, record.programFolder + "haldrun-s.exe");
  EXPECT_EQ(record.started[0].file, path("dem.txt"));
  EXPECT_EQ(record.started[0].folder, folder.path().string());
  EXPECT_EQ(record.said, "");
}

// The old dem.txt holds a terrain, which is what lets it be replaced; its 2 columns becoming 256
// proves the rewrite.
TEST_F(Drop, TheSameDropAgainReplacesItsOwnConversion) {
  writeFile("dem.txt", "{ 2, 2, 1, 1, 1, {0, 0, 0, 0}}\n");
  EXPECT_EQ(convertDroppedFile(path("dem.tif")), 0);
  EXPECT_EQ(tool_test::readBack(folder / "dem.txt").columns, 256);
}

// What the file holds decides, not its name: notes under the very name the drop would use stay
// untouched, and nothing is started.
TEST_F(Drop, AFileOfTheUsersOwnIsRefusedWithAdviceADroppingUserCanFollow) {
  writeFile("dem.txt", "my notes\n");
  EXPECT_EQ(convertDroppedFile(path("dem.tif")), 1);
  EXPECT_EQ(tool_test::textOf(folder / "dem.txt"), "my notes\n");
  EXPECT_EQ(record.said, "haldrun-terrain: " + path("dem.txt") +
                             ": exists and is not a terrain file; rename or move it, then drop the raster again\n");
  EXPECT_TRUE(record.started.empty());
}

TEST_F(Drop, BuildSThatCannotBeStartedFailsTheDrop) {
  record.refusal = "The system cannot find the file specified";
  EXPECT_EQ(convertDroppedFile(path("dem.tif")), 1);
  EXPECT_EQ(record.said, "haldrun-terrain: " + record.programFolder +
                             "haldrun-s.exe: cannot be started: The system cannot find the file specified\n");
}

TEST_F(Drop, ATerrainFileIsShownAsItIs) {
  EXPECT_EQ(convertDroppedFile(path("myterrain.txt")), 0);
  EXPECT_EQ(tool_test::textOf(folder / "myterrain.txt"), SAMPLE);
  ASSERT_EQ(record.started.size(), 1u);
  EXPECT_EQ(record.started[0].file, path("myterrain.txt"));
  EXPECT_EQ(record.said, "");
}

TEST_F(Drop, AReadOnlyProgramsFolderSendsTheTerrainToTheUsersOwn) {
  // The folder on disk stays writable; only the face's answer says otherwise, and the note's
  // "Permission denied" is this error's text.
  record.folderError = EACCES;
  // Nothing has made this folder yet, so the drop has to create both Local and Haldrun in it.
  // Build S's working folder then moves there along with the terrain.
  record.userData = path("Local");
  EXPECT_EQ(convertDroppedFile(path("dem.tif")), 0);
  EXPECT_EQ(tool_test::readBack(folder / "Local" / "Haldrun" / "dem.txt").columns, 256);
  EXPECT_FALSE(std::filesystem::exists(folder / "dem.txt"));
  ASSERT_EQ(record.started.size(), 1u);
  EXPECT_EQ(record.started[0].file, path("Local/Haldrun/dem.txt"));
  EXPECT_EQ(record.started[0].folder, path("Local/Haldrun"));
  EXPECT_EQ(record.said, "haldrun-terrain: note: the folder " + record.programFolder +
                             " cannot be written (Permission denied), so the terrain goes to " +
                             path("Local/Haldrun/") + "\n");
}

TEST_F(Drop, TwoFilesAtOnceAreRefused) {
  std::string program = "haldrun-terrain.exe";
  std::string one = path("dem.tif");
  std::string two = path("myterrain.txt");
  // Laid out as main gets it: the program's name first and a null pointer last, so a count of 3
  // means two dropped files.
  char* argv[] = {program.data(), one.data(), two.data(), nullptr};
  EXPECT_EQ(runWindowsProgram(3, argv), 1);
  EXPECT_EQ(record.said, "haldrun-terrain: 2 files dropped at once: drop one raster at a time\n");
  EXPECT_TRUE(record.started.empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "dem.txt"));
}

// The name of a drop's terrain: its own, but never the viewer's file nor the input.
struct NameCase {
  // Without a slash it names a file in the programs' folder; the output is always relative to that
  // folder.
  const char* input;
  const char* output;
};

class DropName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DropName, IsTheInputsOwnButNeitherTheViewersNorTheInput) {
  ScratchFolder folder;
  const std::string programs = folder.path().string() + "/";
  // Makes the input of the "grid.txt" case a real file, which its own output name would overwrite.
  std::FILE* file = std::fopen((folder / "grid.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const std::string input = GetParam().input;
  const std::string given = input.find('/') == std::string::npos ? programs + input : input;
  EXPECT_EQ(dropOutputPath(programs, given), programs + GetParam().output);
}

// MyTerrain.asc shows that the viewer's name is matched whatever its case, while the output keeps
// the input's spelling. The last two cases differ just in folder: /data/grid.txt keeps its name
// although a grid.txt already stands in the programs' folder, since choosing the name doesn't
// settle whether that file may be replaced.
INSTANTIATE_TEST_SUITE_P(Names, DropName,
                         ::testing::Values(NameCase{"/data/N47E011.hgt", "N47E011.txt"},
                                           NameCase{"/data/Höhe 1.tif", "Höhe 1.txt"},
                                           NameCase{"/data/myterrain.tif", "myterrain (converted).txt"},
                                           NameCase{"/data/MyTerrain.asc", "MyTerrain (converted).txt"},
                                           NameCase{"grid.txt", "grid (converted).txt"},
                                           NameCase{"/data/grid.txt", "grid.txt"}));

}  // namespace
