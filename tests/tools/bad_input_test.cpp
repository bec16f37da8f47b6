// Bad inputs and usage errors: one line that names the file or the option and
// what is wrong, the exit status, and nothing left in the output's folder.
#include <gdal_version.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "haldrun_version.h"
#include "tool_fixture.h"

namespace {

using tool_test::rasterOf;
using tool_test::runTool;
using tool_test::runToolCopy;
using tool_test::runWork;
using tool_test::ScratchFolder;

// The scratch folder of every case holds these inputs.
void writeInputs(const ScratchFolder& folder) {
  // dem.tif is a sound raster with heights from 0 to 30, so a case that names it fails for its
  // options or its output path and not for the raster itself.
  tool_test::writeRaster(rasterOf(16, 16, [](int r, int c) { return r + c; }), "GTiff", folder / "dem.tif");
  // Each cell holds the value that the next line declares as no-data, so the raster opens well and
  // its band exists, yet there is no height in it to convert.
  tool_test::Raster empty = rasterOf(16, 16, [](int, int) { return -32768.0; });
  empty.noData = -32768;
  tool_test::writeRaster(empty, "GTiff", folder / "voids.tif");
  // No transform or coordinate system is set on this one, which gives the cases for --true-scale,
  // --exaggeration and --bounds a readable raster without a cell size. Its heights run from 0 to
  // 1515.
  tool_test::writeRaster(rasterOf(16, 16, [](int r, int c) { return 100 * r + c; }), "PNG", folder / "plain.png");
  std::FILE* text = std::fopen((folder / "notes.txt").c_str(), "w");
  std::fputs("a note, not a raster\n", text);
  std::fclose(text);
  // Opening for writing and closing at once leaves a file of zero bytes. The tool reports that as
  // empty, apart from notes.txt, which has content but no raster format.
  std::fclose(std::fopen((folder / "nothing.tif").c_str(), "w"));
  // A folder with a raster's extension serves twice: as the input in AFolder and as the output in
  // OutputIsAFolder, each with its own wording.
  std::filesystem::create_directory(folder / "folder.tif");
  tool_test::Raster geo = rasterOf(16, 16, [](int r, int c) { return r * c; });
  // GDAL's order: west edge, cell width, row rotation, north edge, column rotation, cell height
  // (negative, as rows run south). With 16 cells of 0.01 the raster spans 10 to 10.16 east and
  // 46.16 down to 46 north, the extent that the messages of BoundsOutside and LonLatBoundsOutside
  // print. A change here must be made there too.
  geo.transform = {{10, 0.01, 0, 46.16, 0, -0.01}};
  geo.epsg = 4326;
  tool_test::writeRaster(geo, "GTiff", folder / "geo.tif");
  // The same grid again, georeferenced but without a coordinate system, which only --bounds-lonlat
  // needs. geo.tif has to be written before this reset, or it would lose its own system.
  geo.epsg = 0;
  tool_test::writeRaster(geo, "GTiff", folder / "local.tif");
}

// One run of convert that must fail with status 1. The arguments leave out the word convert, which
// the test puts in front. The name becomes the end of the test's name, so GoogleTest needs it
// unique and made of letters, digits and underscores.
struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;  // after "haldrun-terrain: "
};

// An instantiated suite carries its prefix, here Convert/BadInputs, so the plain TEST under
// BadInputs further down belongs to another suite and needs no fixture.
class BadInputs : public ::testing::TestWithParam<BadInput> {};

// Each case gets a fresh folder with all the inputs, so no case can see what another one left
// behind.
TEST_P(BadInputs, AreNamedOnOneLineWithExitStatusOneAndLeaveNoOutput) {
  const BadInput bad = GetParam();
  ScratchFolder folder;
  writeInputs(folder);
  // Taken after the inputs are written, so that a difference at the end can only come from the
  // tool: an output begun and abandoned, or a temporary file under whatever name. Names are
  // compared here, not contents.
  const std::set<std::string> before = folder.names();
  std::vector<std::string> arguments{"convert"};
  arguments.insert(arguments.end(), bad.arguments.begin(), bad.arguments.end());

  const tool_test::ToolRun run = runWork(arguments, folder.path());
  EXPECT_EQ(run.status, 1);
  // The whole of standard error is compared, not just its start, so an extra line, such as one
  // that GDAL prints by itself, fails the case too.
  EXPECT_EQ(run.err, "haldrun-terrain: " + std::string(bad.message) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.names(), before);
}

// The messages repeat each path as it was typed, relative to the scratch folder, and add the
// operating system's reason where a system call failed. For an output in a missing folder both are
// named: gone/out.txt as typed, then the folder gone.
INSTANTIATE_TEST_SUITE_P(
    Convert, BadInputs,
    ::testing::Values(
        BadInput{"MissingFile", {"missing.tif"}, "missing.tif: cannot be opened: No such file or directory"},
        BadInput{"AFolder", {"folder.tif"}, "folder.tif: is a folder, not a raster"},
        BadInput{"NotARaster", {"notes.txt"}, "notes.txt: is not a raster that GDAL reads"},
        BadInput{"EmptyFile", {"nothing.tif"}, "nothing.tif: is empty"},
        BadInput{"BandOutOfRange", {"dem.tif", "--band", "2"}, "dem.tif: has 1 band, so there is no band 2"},
        BadInput{"AllNoData", {"voids.tif"}, "voids.tif: band 1 holds no data: every cell is no-data"},
        BadInput{"NoCellSize",
                 {"plain.png", "--true-scale"},
                 "plain.png: has no cell size (it is not georeferenced), which --true-scale needs"},
        BadInput{"NoCellSizeToExaggerate",
                 {"plain.png", "--exaggeration", "2"},
                 "plain.png: has no cell size (it is not georeferenced), which --exaggeration needs"},
        BadInput{"OutputFolderMissing",
                 {"dem.tif", "-o", "gone/out.txt"},
                 "gone/out.txt: cannot write in the folder gone: No such file or directory"},
        BadInput{"OutputIsAFolder", {"dem.tif", "-o", "folder.tif"}, "folder.tif: is a folder, not a file"},
        BadInput{"BoundsWithoutGeoreferencing",
                 {"plain.png", "--bounds", "0", "0", "4", "4"},
                 "plain.png: has no georeferencing, which --bounds needs"},
        BadInput{"BoundsOutside",
                 {"geo.tif", "--bounds", "12", "0", "13", "1"},
                 "geo.tif: the bounds lie outside it (its extent: west south east north 10 46 10.16 46.16)"},
        BadInput{"LonLatBoundsOutside",
                 {"geo.tif", "--bounds-lonlat", "-20", "0", "-19", "1"},
                 "geo.tif: the bounds lie outside it (its extent: west south east north 10 46 10.16 46.16)"},
        BadInput{"LonLatWithoutCoordinateSystem",
                 {"local.tif", "--bounds-lonlat", "10", "46", "11", "47"},
                 "local.tif: has no coordinate system, which --bounds-lonlat needs"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

// A pair of paths where the output is the input or one of its side files. The message stops before
// "; convert never writes over its input", which the test appends for each case.
struct OverTheInput {
  const char* name;
  const char* input;
  const char* output;
  const char* message;  // after "haldrun-terrain: "
};

class OutputOverTheInput : public ::testing::TestWithParam<OverTheInput> {};

// Every file of the input dataset, by any name, is refused as the output and
// left as it was.
TEST_P(OutputOverTheInput, IsRefusedNamingBothAndTouchesNothing) {
  const OverTheInput over = GetParam();
  ScratchFolder folder;
  tool_test::Raster grid = rasterOf(16, 16, [](int r, int c) { return r + c; });
  grid.transform = {{500000, 30, 0, 5200000, 0, -30}};
  // The coordinate system is needed for the Prj case: GDAL's AAIGrid driver stores it in a .prj
  // beside the .asc, and without it there would be no grid.prj to protect.
  grid.epsg = 32633;
  tool_test::writeRaster(grid, "GTiff", folder / "dem.tif");
  tool_test::writeRaster(grid, "AAIGrid", folder / "grid.asc");
  // An empty PAMDataset is enough for GDAL to count dem.tif.aux.xml among the files of dem.tif. It
  // is written by hand so that it exists whether or not the GTiff driver had anything to put
  // there.
  std::FILE* aux = std::fopen((folder / "dem.tif.aux.xml").c_str(), "w");
  std::fputs("<PAMDataset>\n</PAMDataset>\n", aux);
  std::fclose(aux);
  // A hard link is a second name of the same file, and resolving paths doesn't lead from one name
  // to the other: only the identity of the file shows that link.tif is dem.tif.
  std::filesystem::create_hard_link(folder / "dem.tif", folder / "link.tif");
  // The target is relative to the link's own folder, so it resolves wherever the scratch folder
  // lies.
  std::filesystem::create_symlink("dem.tif", folder / "alias.tif");
  std::map<std::string, std::string> before;
  // Contents are kept by name, so the comparison at the end catches a file that was added, removed
  // or changed. Names alone would miss an input that was truncated in place.
  for (const std::string& name : folder.names()) before[name] = tool_test::textOf(folder / name);

  const tool_test::ToolRun run = runWork({"convert", over.input, "-o", over.output}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: " + std::string(over.message) + "; convert never writes over its input\n");
  std::map<std::string, std::string> after;
  for (const std::string& name : folder.names()) after[name] = tool_test::textOf(folder / name);
  EXPECT_EQ(after, before);
}

// The path resolves in both directions: SymbolicLink writes through the link, InputThroughALink
// reads through it. When the output is the input itself the message says so, and when it is a side
// file the message names that file as well as the input.
INSTANTIATE_TEST_SUITE_P(
    Convert, OutputOverTheInput,
    ::testing::Values(OverTheInput{"SamePath", "dem.tif", "dem.tif", "dem.tif: is the input dem.tif"},
                      OverTheInput{"AnotherSpelling", "dem.tif", "./dem.tif", "./dem.tif: is the input dem.tif"},
                      OverTheInput{"HardLink", "dem.tif", "link.tif", "link.tif: is the input dem.tif"},
                      OverTheInput{"SymbolicLink", "dem.tif", "alias.tif", "alias.tif: is the input dem.tif"},
                      OverTheInput{"InputThroughALink", "alias.tif", "dem.tif", "dem.tif: is the input alias.tif"},
                      OverTheInput{"AuxXml", "dem.tif", "dem.tif.aux.xml",
                                   "dem.tif.aux.xml: is dem.tif.aux.xml, a file of the input dem.tif"},
                      OverTheInput{"Prj", "grid.asc", "grid.prj", "grid.prj: is grid.prj, a file of the input grid.asc"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

// A folder that can't be written: a read-only one, for a user without
// root's power to write anywhere (as root the tool runs as another user),
// and a "folder" that is a file.
TEST(BadInputs, AnUnwritableOutputFolderIsNamed) {
  // The two halves fail for different reasons. A path below a regular file is refused with "Not a
  // directory" whoever runs the tool, so that half comes first and is checked even where the
  // second is skipped.
  ScratchFolder folder;
  writeInputs(folder);
  const tool_test::ToolRun underAFile = runTool({"convert", "dem.tif", "-o", "dem.tif/out.txt"}, folder.path());
  EXPECT_EQ(underAFile.status, 1);
  EXPECT_EQ(underAFile.err, "haldrun-terrain: dem.tif/out.txt: cannot write in the folder dem.tif: Not a directory\n");
  std::filesystem::create_directory(folder / "locked");
  // The folder may be entered and listed but not written. The bits for others count as much as the
  // owner's: when the tests run as root, the tool runs as another user and meets those.
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                      std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec);
  // Empty when the tool can't be run without root's rights. Root passes over permission bits, so a
  // run as root would write the file and show nothing.
  const std::optional<tool_test::ToolRun> run =
      tool_test::runToolWithoutRoot({"convert", "dem.tif", "-o", "locked/out.txt"}, folder.path());
  // Write access comes back before the skip below can leave the test, so the folder can be emptied
  // on every path, even if the tool had put a file in it.
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  if (!run) GTEST_SKIP() << "the tool can't be run as another user than root here (no setpriv)";
  EXPECT_EQ(run->status, 1);
  EXPECT_EQ(run->err, "haldrun-terrain: locked/out.txt: cannot write in the folder locked: Permission denied\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
}

// One command line that the tool must refuse before doing any work. Unlike in BadInput, the
// arguments begin with the command itself, since a missing or unknown command is among the cases.
struct UsageError {
  const char* name;
  std::vector<std::string> arguments;
  const char* problem;
  const char* usage;  // the first line of the usage that follows
};

class UsageErrors : public ::testing::TestWithParam<UsageError> {};

// Status 2 stands for a wrong command line, and status 1 for an input or output that fails. The
// inputs are written all the same, so a case that names dem.tif can't fail because the file is
// missing.
TEST_P(UsageErrors, PrintTheProblemAndTheUsageWithExitStatusTwo) {
  const UsageError error = GetParam();
  ScratchFolder folder;
  writeInputs(folder);
  const std::set<std::string> before = folder.names();
  const tool_test::ToolRun run = runTool(error.arguments, folder.path());
  EXPECT_EQ(run.status, 2);
  // Only the problem and the first usage line are fixed. The option list after them may grow
  // without a change here, and the full text is printed if the comparison fails.
  const std::string head = "haldrun-terrain: " + std::string(error.problem) + "\n" + error.usage;
  EXPECT_EQ(run.err.substr(0, head.size()), head) << run.err;
  EXPECT_EQ(folder.names(), before);
}

// A macro and not a constant, because the cases join it to the text before it as adjacent string
// literals, which the compiler does for literals only.
#define LONGITUDES "longitudes must be from -180 to 360, at most 360 apart, and latitudes from -90 to 90"
constexpr const char* CONVERT_USAGE = "usage: haldrun-terrain convert INPUT [options]\n";
// The tool's own usage begins with a convert line that also shows -o. It is expected when the
// command is missing or unknown, while an error inside convert gets CONVERT_USAGE.
constexpr const char* TOOL_USAGE = "usage: haldrun-terrain convert INPUT [-o OUTPUT] [options]\n";

// Several cases sit right at a limit. Size 15 is one below the smallest grid, and
// BoundsSouthOfNorth has 4 for both SOUTH and NORTH, so equal edges are refused. LonLatEastOf360
// spans only 11 degrees but ends at 361; LonLatMoreThanATurn has both ends in range, yet 191 -
// (-170) = 361 is more than a full turn. The values -3, -181 and -170 also show that a leading
// minus after an option is read as its value, not as another option.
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
        // Beyond the range of a long long, not the largest grid.
        UsageError{"SizeOfTwentyDigits", {"convert", "dem.tif", "--size", "99999999999999999999"},
                   "--size needs a whole number", CONVERT_USAGE},
        UsageError{"UnknownResampling", {"convert", "dem.tif", "--resampling", "lanczos"},
                   "unknown resampling lanczos", CONVERT_USAGE},
        UsageError{"ReliefAndTrueScale", {"convert", "dem.tif", "--relief", "9", "--true-scale"},
                   "--relief and --true-scale exclude each other", CONVERT_USAGE},
        UsageError{"ReliefAndExaggeration", {"convert", "dem.tif", "--relief", "9", "--exaggeration", "2"},
                   "--relief and --exaggeration exclude each other", CONVERT_USAGE},
        UsageError{"SizeBelowSixteen", {"convert", "dem.tif", "--size", "15"}, "--size 15: the smallest grid is 16 x 16",
                   CONVERT_USAGE},
        UsageError{"BandZero", {"convert", "dem.tif", "--band", "0"}, "--band 0: bands are numbered from 1",
                   CONVERT_USAGE},
        UsageError{"BandNotWhole", {"convert", "dem.tif", "--band", "red"}, "--band needs a whole number",
                   CONVERT_USAGE},
        UsageError{"ReliefZero", {"convert", "dem.tif", "--relief", "0"}, "--relief 0: must be a positive finite number",
                   CONVERT_USAGE},
        UsageError{"ReliefNegative", {"convert", "dem.tif", "--relief", "-3"},
                   "--relief -3: must be a positive finite number", CONVERT_USAGE},
        UsageError{"ReliefInfinite", {"convert", "dem.tif", "--relief", "inf"},
                   "--relief inf: must be a positive finite number", CONVERT_USAGE},
        UsageError{"ReliefNotANumber", {"convert", "dem.tif", "--relief", "nan"},
                   "--relief nan: must be a positive finite number", CONVERT_USAGE},
        UsageError{"ReliefText", {"convert", "dem.tif", "--relief", "high"},
                   "--relief high: must be a positive finite number", CONVERT_USAGE},
        UsageError{"ExaggerationZero", {"convert", "dem.tif", "--true-scale", "--exaggeration", "0"},
                   "--exaggeration 0: must be a positive finite number", CONVERT_USAGE},
        UsageError{"UnknownFit", {"convert", "dem.tif", "--fit", "square"}, "--fit square: must be crop, pad or stretch",
                   CONVERT_USAGE},
        UsageError{"BoundsShort", {"convert", "dem.tif", "--bounds", "1", "2", "3"},
                   "--bounds needs WEST SOUTH EAST NORTH", CONVERT_USAGE},
        UsageError{"BoundsNotNumbers", {"convert", "dem.tif", "--bounds", "1", "2", "x", "4"},
                   "--bounds 1 2 x 4: WEST SOUTH EAST NORTH must be four finite numbers", CONVERT_USAGE},
        UsageError{"BoundsWestOfEast", {"convert", "dem.tif", "--bounds", "3", "2", "1", "4"},
                   "--bounds 3 2 1 4: WEST must be less than EAST", CONVERT_USAGE},
        UsageError{"BoundsSouthOfNorth", {"convert", "dem.tif", "--bounds", "1", "4", "3", "4"},
                   "--bounds 1 4 3 4: SOUTH must be less than NORTH", CONVERT_USAGE},
        UsageError{"LonLatBeyondTheWorld", {"convert", "dem.tif", "--bounds-lonlat", "10", "46", "11", "91"},
                   "--bounds-lonlat 10 46 11 91: " LONGITUDES, CONVERT_USAGE},
        UsageError{"LonLatWestOfMinus180", {"convert", "dem.tif", "--bounds-lonlat", "-181", "46", "11", "47"},
                   "--bounds-lonlat -181 46 11 47: " LONGITUDES, CONVERT_USAGE},
        UsageError{"LonLatEastOf360", {"convert", "dem.tif", "--bounds-lonlat", "350", "46", "361", "47"},
                   "--bounds-lonlat 350 46 361 47: " LONGITUDES, CONVERT_USAGE},
        UsageError{"LonLatMoreThanATurn", {"convert", "dem.tif", "--bounds-lonlat", "-170", "46", "191", "47"},
                   "--bounds-lonlat -170 46 191 47: " LONGITUDES, CONVERT_USAGE},
        UsageError{"BothBounds",
                   {"convert", "dem.tif", "--bounds", "1", "2", "3", "4", "--bounds-lonlat", "10", "46", "11", "47"},
                   "--bounds and --bounds-lonlat exclude each other", CONVERT_USAGE},
        UsageError{"CheckTwoFiles", {"check", "a.txt", "b.txt"}, "more than one FILE",
                   "usage: haldrun-terrain check [FILE]\n"},
        UsageError{"SampleUnknown", {"sample", "out.txt"}, "unknown argument out.txt",
                   "usage: haldrun-terrain sample [-o OUTPUT] [--overwrite]\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

// A request that is answered on standard output. The expected first line includes its line break,
// as the test cuts the output just after it.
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
  // Without any line break find gives npos, and npos + 1 wraps to 0, so the cut is the empty
  // string and can't equal the expected line.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), help.first);
  // No inputs are written for this test, so an empty folder also shows that help and version leave
  // no file behind.
  EXPECT_TRUE(folder.names().empty());
}

// The version line is put together at compile time from the project's version and the GDAL headers
// this test was built with, so the tool has to be built against the same GDAL release to match it.
INSTANTIATE_TEST_SUITE_P(
    Commands, HelpAndVersion,
    ::testing::Values(Help{"Tool", {"--help"}, TOOL_USAGE},
                      Help{"Convert", {"convert", "--help"}, CONVERT_USAGE},
                      Help{"Check", {"check", "--help"}, "usage: haldrun-terrain check [FILE]\n"},
                      Help{"Sample", {"sample", "--help"}, "usage: haldrun-terrain sample [-o OUTPUT] [--overwrite]\n"},
                      Help{"Version", {"--version"}, "haldrun-terrain " HALDRUN_VERSION " (GDAL " GDAL_RELEASE_NAME ")\n"}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

// convert reads through a module beside the program; the other commands need
// nothing beside it.
TEST(AloneWithoutItsModule, ConvertNamesTheModuleAndTheOtherCommandsWork) {
  // The folder starts out empty, so the module is not beside the copy that runs from it.
  ScratchFolder folder;
  const std::filesystem::path copy = folder / "haldrun-terrain";
  // hills.tif doesn't exist here, and the error must still be about the module: convert loads it
  // before it looks at the input.
  const tool_test::ToolRun convert = runToolCopy(copy, {"convert", "hills.tif"}, folder.path());
  EXPECT_EQ(convert.status, 1);
  const std::string module = (folder / "haldrun-terrain-gdal.so").string();
  const std::string line = "haldrun-terrain: " + module + ": can't load convert's GDAL module: ";
  // rfind from position 0 tests for a prefix. What follows is the dynamic loader's own reason,
  // whose wording depends on the system, so only the number of lines is checked after it.
  EXPECT_EQ(convert.err.rfind(line, 0), 0u) << convert.err;
  EXPECT_EQ(std::count(convert.err.begin(), convert.err.end(), '\n'), 1) << convert.err;
  // The order matters: this run writes the sample.txt that the next one checks. Status 0 from
  // check means that every build draws the sample.
  EXPECT_EQ(runToolCopy(folder / "second-copy", {"sample", "-o", "sample.txt"}, folder.path()).status, 0);
  EXPECT_EQ(runToolCopy(folder / "third-copy", {"check", "sample.txt"}, folder.path()).status, 0);
}

// convert's help and usage errors need no GDAL: the copy alone answers them.
struct AloneRun {
  // Unlike in the other tables, standard error is given in full here, with the complete usage, so
  // a longer usage text for convert would have to be added to these cases.
  const char* name;
  std::vector<std::string> arguments;
  int status;
  const char* out;  // the first line on standard output
  std::string err;  // all of standard error
};

class ConvertAloneWithoutItsModule : public ::testing::TestWithParam<AloneRun> {};

// The options are parsed before the module is loaded. If that order changed, these runs would end
// with status 1 and the loader's message instead.
TEST_P(ConvertAloneWithoutItsModule, AnswersHelpAndUsageErrors) {
  const AloneRun alone = GetParam();
  ScratchFolder folder;
  const tool_test::ToolRun run = runToolCopy(folder / "haldrun-terrain", alone.arguments, folder.path());
  EXPECT_EQ(run.status, alone.status);
  // For the usage errors standard output is empty: find gives npos, npos + 1 wraps to 0, and the
  // cut is "", just what those cases expect.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), alone.out);
  EXPECT_EQ(run.err, alone.err);
}

// CONVERT_USAGE is a pointer and can't be added to a literal, so it is wrapped in a std::string
// first. dem.tif is not in the folder, so BadSize also shows that the size is refused before the
// input is opened.
INSTANTIATE_TEST_SUITE_P(
    Commands, ConvertAloneWithoutItsModule,
    ::testing::Values(AloneRun{"Help", {"convert", "--help"}, 0, CONVERT_USAGE, ""},
                      AloneRun{"NoInput", {"convert"}, 2, "", "haldrun-terrain: no INPUT given\n" + std::string(CONVERT_USAGE)},
                      AloneRun{"BadSize", {"convert", "dem.tif", "--size", "x"}, 2, "",
                               "haldrun-terrain: --size needs a whole number\n" + std::string(CONVERT_USAGE)}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

}  // namespace
