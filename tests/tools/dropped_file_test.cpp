// A raster dropped on haldrun-terrain.exe, as the front end does it on any
// system: converted with the defaults into myterrain.txt in the program's
// folder, then build S started there, from that folder; a build S that
// can't be started fails the drop. The system face's program folder is the
// test's folder, and its programs are not started but noted.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dropped_file.h"
#include "tool_fixture.h"
#include "tool_system.h"

namespace {

using tool_test::ScratchFolder;

struct Started {
  std::string program;
  std::string folder;
};

// What the drop asked of the face.
struct DropRecord {
  std::string programFolder;
  std::vector<Started> started;
  std::string refusal;  // what startProgram says
  std::string said;     // on standard error
};
DropRecord record;

class DroppedFile : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    record = DropRecord();
    toolSystem.files.programFolder = [] { return record.programFolder; };
    toolSystem.process.startProgram = [](const std::string& program, const std::string& folder) {
      record.started.push_back({program, folder});
      return record.refusal;
    };
    toolSystem.console.write = [](std::FILE* stream, std::string_view text) {
      if (stream == stderr) record.said += text;
      return 0;
    };
  }
  void TearDown() override { toolSystem = tool_test::testSystem(); }
};

TEST_P(DroppedFile, BecomesMyterrainBesideTheProgramAndBuildSShowsIt) {
  ScratchFolder folder;
  tool_test::writeRaster(tool_test::rasterOf(16, 16, [](int r, int c) { return 10.0 * r + c; }), "GTiff",
                         folder / "dem.tif");
  const std::string programs = folder.path().string() + "/";
  record.programFolder = programs;
  record.refusal = GetParam();

  const int status = convertDroppedFile((folder / "dem.tif").string());
  EXPECT_EQ(status, record.refusal.empty() ? 0 : 1);
  EXPECT_EQ(tool_test::readBack(folder / "myterrain.txt").columns, 256);
  ASSERT_EQ(record.started.size(), 1u);
  EXPECT_EQ(record.started[0].program, programs + "haldrun-s.exe");
  EXPECT_EQ(record.started[0].folder, folder.path().string());
  EXPECT_EQ(record.said, record.refusal.empty() ? ""
                                                : "haldrun-terrain: " + programs + "haldrun-s.exe: cannot be started: " +
                                                      record.refusal + "\n");
}

INSTANTIATE_TEST_SUITE_P(Viewer, DroppedFile, ::testing::Values("", "The system cannot find the file specified"),
                         [](const auto& parameter) {
                           return std::string(*parameter.param == 0 ? "Started" : "NotStarted");
                         });

}  // namespace
