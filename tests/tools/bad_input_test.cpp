// Bad inputs and usage errors: one line that names the file or the option and
// what is wrong, the exit status, and nothing left in the output's folder.
#include <gdal_version.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "haldrun_version.h"
#include "tool_fixture.h"

namespace {

using tool_test::rasterOf;
using tool_test::runTool;
using tool_test::runToolCopy;
using tool_test::ScratchFolder;

// The scratch folder of every case holds these inputs.
void writeInputs(const ScratchFolder& folder) {
  tool_test::writeRaster(rasterOf(16, 16, [](int r, int c) { return r + c; }), "GTiff", folder / "dem.tif");
  tool_test::Raster empty = rasterOf(16, 16, [](int, int) { return -32768.0; });
  empty.noData = -32768;
  tool_test::writeRaster(empty, "GTiff", folder / "voids.tif");
  tool_test::writeRaster(rasterOf(16, 16, [](int r, int c) { return 100 * r + c; }), "PNG", folder / "plain.png");
  std::FILE* text = std::fopen((folder / "notes.txt").c_str(), "w");
  std::fputs("a note, not a raster\n", text);
  std::fclose(text);
  std::fclose(std::fopen((folder / "nothing.tif").c_str(), "w"));
  std::filesystem::create_directory(folder / "folder.tif");
}

struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;  // after "haldrun-terrain: "
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreNamedOnOneLineWithExitStatusOneAndLeaveNoOutput) {
  const BadInput bad = GetParam();
  ScratchFolder folder;
  writeInputs(folder);
  const std::set<std::string> before = folder.names();
  std::vector<std::string> arguments{"convert"};
  arguments.insert(arguments.end(), bad.arguments.begin(), bad.arguments.end());

  const tool_test::ToolRun run = runTool(arguments, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: " + std::string(bad.message) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Convert, BadInputs,
    ::testing::Values(
        BadInput{"MissingFile", {"missing.tif"}, "missing.tif: cannot be opened: No such file or directory"},
        BadInput{"AFolder", {"folder.tif"}, "folder.tif: is a folder, not a raster"},
        BadInput{"NotARaster", {"notes.txt"}, "notes.txt: is not a raster that GDAL reads"},
        BadInput{"EmptyFile", {"nothing.tif"}, "nothing.tif: is empty"},
        BadInput{"BandOutOfRange", {"dem.tif", "--band", "2"}, "dem.tif: has 1 band, so there is no band 2"},
        BadInput{"BandZero", {"dem.tif", "--band", "0"}, "--band 0: bands are numbered from 1"},
        BadInput{"AllNoData", {"voids.tif"}, "voids.tif: band 1 holds no data: every cell is no-data"},
        BadInput{"SizeBelowSixteen", {"dem.tif", "--size", "15"}, "--size 15: the smallest grid is 16 x 16"},
        BadInput{"ReliefZero", {"dem.tif", "--relief", "0"}, "--relief 0: must be a positive finite number"},
        BadInput{"ReliefNegative", {"dem.tif", "--relief", "-3"}, "--relief -3: must be a positive finite number"},
        BadInput{"ReliefInfinite", {"dem.tif", "--relief", "inf"}, "--relief inf: must be a positive finite number"},
        BadInput{"ReliefNotANumber", {"dem.tif", "--relief", "nan"}, "--relief nan: must be a positive finite number"},
        BadInput{"ReliefText", {"dem.tif", "--relief", "high"}, "--relief high: must be a positive finite number"},
        BadInput{"ExaggerationZero",
                 {"dem.tif", "--true-scale", "--exaggeration", "0"},
                 "--exaggeration 0: must be a positive finite number"},
        BadInput{"NoCellSize",
                 {"plain.png", "--true-scale"},
                 "plain.png: has no cell size (it is not georeferenced), which --true-scale needs"},
        BadInput{"OutputFolderMissing",
                 {"dem.tif", "-o", "gone/out.txt"},
                 "gone/out.txt: cannot write in the folder gone: No such file or directory"},
        BadInput{"OutputIsAFolder", {"dem.tif", "-o", "folder.tif"}, "folder.tif: is a folder, not a file"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(BadInputs, AnUnwritableOutputFolderIsNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
  ScratchFolder folder;
  writeInputs(folder);
  std::filesystem::create_directory(folder / "locked");
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const tool_test::ToolRun run = runTool({"convert", "dem.tif", "-o", "locked/out.txt"}, folder.path());
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: locked/out.txt: cannot write in the folder locked: Permission denied\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
}

struct UsageError {
  const char* name;
  std::vector<std::string> arguments;
  const char* problem;
  const char* usage;  // the first line of the usage that follows
};

class UsageErrors : public ::testing::TestWithParam<UsageError> {};

TEST_P(UsageErrors, PrintTheProblemAndTheUsageWithExitStatusTwo) {
  const UsageError error = GetParam();
  ScratchFolder folder;
  writeInputs(folder);
  const std::set<std::string> before = folder.names();
  const tool_test::ToolRun run = runTool(error.arguments, folder.path());
  EXPECT_EQ(run.status, 2);
  const std::string head = "haldrun-terrain: " + std::string(error.problem) + "\n" + error.usage;
  EXPECT_EQ(run.err.substr(0, head.size()), head) << run.err;
  EXPECT_EQ(folder.names(), before);
}

constexpr const char* CONVERT_USAGE = "usage: haldrun-terrain convert INPUT [-o OUTPUT] [--size N]\n";
constexpr const char* TOOL_USAGE = "usage: haldrun-terrain convert INPUT [-o OUTPUT] [options]\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, UsageErrors,
    ::testing::Values(
        UsageError{"NoCommand", {}, "no command given", TOOL_USAGE},
        UsageError{"UnknownCommand", {"show"}, "unknown command show", TOOL_USAGE},
        UsageError{"NoInput", {"convert"}, "no INPUT given", CONVERT_USAGE},
        UsageError{"TwoInputs", {"convert", "dem.tif", "plain.png"}, "more than one INPUT", CONVERT_USAGE},
        UsageError{"UnknownOption", {"convert", "dem.tif", "--colour"}, "unknown option --colour", CONVERT_USAGE},
        UsageError{"MissingValue", {"convert", "dem.tif", "--size"}, "--size needs a value", CONVERT_USAGE},
        UsageError{"SizeNotWhole", {"convert", "dem.tif", "--size", "2.5"}, "--size needs a whole number",
                   CONVERT_USAGE},
        UsageError{"UnknownResampling", {"convert", "dem.tif", "--resampling", "lanczos"},
                   "unknown resampling lanczos", CONVERT_USAGE},
        UsageError{"ReliefAndTrueScale", {"convert", "dem.tif", "--relief", "9", "--true-scale"},
                   "--relief and --true-scale exclude each other", CONVERT_USAGE},
        UsageError{"ExaggerationAlone", {"convert", "dem.tif", "--exaggeration", "2"},
                   "--exaggeration needs --true-scale", CONVERT_USAGE},
        UsageError{"CheckTwoFiles", {"check", "a.txt", "b.txt"}, "more than one FILE",
                   "usage: haldrun-terrain check [FILE]\n"},
        UsageError{"SampleUnknown", {"sample", "out.txt"}, "unknown argument out.txt",
                   "usage: haldrun-terrain sample [-o OUTPUT]\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

struct Help {
  const char* name;
  std::vector<std::string> arguments;
  const char* first;  // the first line printed
};

class HelpAndVersion : public ::testing::TestWithParam<Help> {};

TEST_P(HelpAndVersion, PrintOnStandardOutputWithExitStatusZero) {
  const Help help = GetParam();
  ScratchFolder folder;
  const tool_test::ToolRun run = runTool(help.arguments, folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), help.first);
  EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HelpAndVersion,
    ::testing::Values(Help{"Tool", {"--help"}, TOOL_USAGE},
                      Help{"Convert", {"convert", "--help"}, CONVERT_USAGE},
                      Help{"Check", {"check", "--help"}, "usage: haldrun-terrain check [FILE]\n"},
                      Help{"Sample", {"sample", "--help"}, "usage: haldrun-terrain sample [-o OUTPUT]\n"},
                      Help{"Version", {"--version"}, "haldrun-terrain " HALDRUN_VERSION " (GDAL " GDAL_RELEASE_NAME ")\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

// convert reads through a module beside the program; the other commands need
// nothing beside it.
TEST(AloneWithoutItsModule, ConvertNamesTheModuleAndTheOtherCommandsWork) {
  ScratchFolder folder;
  const std::filesystem::path copy = folder / "haldrun-terrain";
  const tool_test::ToolRun convert = runToolCopy(copy, {"convert", "hills.tif"}, folder.path());
  EXPECT_EQ(convert.status, 1);
  const std::string module = (folder / "haldrun-terrain-gdal.so").string();
  const std::string line = "haldrun-terrain: " + module + ": can't load convert's GDAL module: ";
  EXPECT_EQ(convert.err.rfind(line, 0), 0u) << convert.err;
  EXPECT_EQ(std::count(convert.err.begin(), convert.err.end(), '\n'), 1) << convert.err;
  EXPECT_EQ(runToolCopy(folder / "second-copy", {"sample", "-o", "sample.txt"}, folder.path()).status, 0);
  EXPECT_EQ(runToolCopy(folder / "third-copy", {"check", "sample.txt"}, folder.path()).status, 0);
}

}  // namespace
