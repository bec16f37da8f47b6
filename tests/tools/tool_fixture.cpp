// The tool tests' folders, runs in a process of their own or in this one,
// rasters and read-backs; and the test program's main, which puts GDAL's
// part of the system face in this process and ends GDAL after the last test.
#include "tool_fixture.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "commands.h"
#include "convert_options.h"
#include "raster_conversion.h"
#include "terrain_file.h"
#include "tool_system.h"
#include "wine_loader.h"

namespace tool_test {

namespace {

// Runs the terrain tool for a test, as a child process or by calling its work directly, and makes
// and checks the files around a run. For runTool, toolWords picks the host's program or Wine, and
// runProgramInto starts it through spawnTool, waits and collects status and texts. runInProcess
// reads the options itself and calls the work while the working directory, standard output and a
// GDAL option are swapped. Those and toolSystem belong to the whole process, so such runs must not
// overlap, and main sets toolSystem before the tests.
std::string readAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
  return text;
}

// Starts the program in `folder` with its standard input, output and error
// on the descriptors given.
pid_t spawnTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, int in, int out, int err) {
  // argv points into these strings and ends with a null, as execv requires, so words must not
  // change once argv is filled. Arguments {"check", "t.txt"} give the program's path, check, t.txt
  // and the null.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The folder changes before execv, which searches no PATH, so a relative program path is
    // looked up from `folder`. If either step fails, the child ends with 127, which the caller
    // sees as the run's status. _exit leaves without flushing the stdio buffers copied from the
    // test program or running its exit handlers.
    if (chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// The working directory for a while: `folder` until the end, then the one
// before.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // A destructor must not throw, so a failure to go back is dropped.
  ~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// This process's standard output into a file of its own for a while.
class CapturedOutput {
 public:
  // Flushes first, so that text already buffered still reaches the real standard output. Replacing
  // the descriptor, not just the stream, also catches what is written to it without stdio.
  CapturedOutput() : file_(std::tmpfile()) {
    std::fflush(stdout);
    saved_ = dup(fileno(stdout));
    dup2(fileno(file_), fileno(stdout));
  }
  // Flushes before the descriptor goes back, or text still in the buffer would land on the real
  // standard output.
  ~CapturedOutput() {
    std::fflush(stdout);
    dup2(saved_, fileno(stdout));
    close(saved_);
    std::fclose(file_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // May be called while the capture goes on: the descriptor shares its position with file_, and
  // reading to the end leaves it there for the next write.
  std::string text() {
    std::fflush(stdout);
    return readAll(file_);
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
};

// A GDAL configuration option for a while.
class GdalOption {
 public:
  GdalOption(const char* name, const char* value) : name_(name) {
    // Copied into a string, because GDAL's pointer need not stay valid once the option is set
    // anew.
    if (const char* before = CPLGetConfigOption(name, nullptr)) before_ = before;
    CPLSetConfigOption(name, value);
  }
  // A null value removes the setting, so an option that had no value before has none again.
  ~GdalOption() { CPLSetConfigOption(name_, before_ ? before_->c_str() : nullptr); }
  GdalOption(const GdalOption&) = delete;
  GdalOption& operator=(const GdalOption&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> before_;
};

// The program run as runProgram runs it, its standard output and error into
// the files named ("": the run's own).
ToolRun runProgramInto(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder, bool errorOnTerminal, const std::string& outputFile,
                       const std::string& errorFile) {
  ToolRun run;
  // Opened by this process, so a relative name is taken from the test's working directory and not
  // from `folder`.
  std::FILE* out = outputFile.empty() ? std::tmpfile() : std::fopen(outputFile.c_str(), "w");
  std::FILE* err = errorFile.empty() ? std::tmpfile() : std::fopen(errorFile.c_str(), "w");
  std::FILE* nothing = std::fopen("/dev/null", "r");
  int terminal = -1;
  int terminalSide = -1;
  if (errorOnTerminal && openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0) return run;
  const pid_t child = spawnTool(program, arguments, folder, fileno(nothing), fileno(out),
                                errorOnTerminal ? terminalSide : fileno(err));
  std::fclose(nothing);
  // Waiting for the child first could block both sides: the tool on a full terminal buffer, this
  // process in waitpid. The child has its own copy of the terminal's side, and while this process
  // kept one open too, the read would not end.
  if (errorOnTerminal) {
    // Read while the tool writes, until its side of the terminal closes.
    close(terminalSide);
    char block[4096];
    for (ssize_t n; (n = read(terminal, block, sizeof block)) > 0;) run.err.append(block, static_cast<std::size_t>(n));
    close(terminal);
  }
  int status = 0;
  // The status stays -1 if the fork failed or a signal ended the child.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  // Read after the wait, when the text is complete. A stream sent to a named file is not read back
  // and stays empty in the result.
  if (outputFile.empty()) run.out = readAll(out);
  if (!errorOnTerminal && errorFile.empty()) run.err = readAll(err);
  std::fclose(out);
  std::fclose(err);
  return run;
}

}  // namespace

ToolRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, bool errorOnTerminal) {
  return runProgramInto(program, arguments, folder, errorOnTerminal, "", "");
}

// An empty variable counts as unset. The pointer belongs to the environment, so it is not to be
// freed.
const char* windowsTool() {
  const char* exe = std::getenv("HALDRUN_TERRAIN_EXE");
  return exe != nullptr && *exe != 0 ? exe : nullptr;
}

// The program and the words before the tool's arguments: the host's tool, or
// haldrun-terrain.exe through Wine.
std::vector<std::string> toolWords(const std::vector<std::string>& arguments, std::filesystem::path& program) {
  // With {"check", "t.txt"}, the host's tool gets just these words. Under Wine, `program` becomes
  // the loader and the words become the exe's path, check, t.txt.
  std::vector<std::string> words;
  program = HALDRUN_TERRAIN_TOOL;
  if (const char* exe = windowsTool()) {
    program = test_support::wineLoaderFor(exe);
    words.push_back(exe);
  }
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

namespace {

ToolRun runToolAs(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                  bool errorOnTerminal, const std::string& outputFile, const std::string& errorFile) {
  std::filesystem::path program;
  const std::vector<std::string> words = toolWords(arguments, program);
  ToolRun run = runProgramInto(program, words, folder, errorOnTerminal, outputFile, errorFile);
  // The Windows program's text output ends its lines as Windows does.
  if (windowsTool() != nullptr) {
    // Changes only the captured texts; a file named for the output keeps the line ends it was
    // written with.
    for (std::string* text : {&run.out, &run.err}) *text = std::regex_replace(*text, std::regex("\r\n"), "\n");
  }
  return run;
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                bool errorOnTerminal) {
  return runToolAs(arguments, folder, errorOnTerminal, "", "");
}

ToolRun runToolInto(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                    const std::string& output, const std::string& error) {
  return runToolAs(arguments, folder, false, output, error);
}

// Needs the command as the first argument; the rest goes to that command's option reader. A
// command other than convert and sample is a test failure, with the status left at -1.
ToolRun runInProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  ToolRun run;
  // Copies, because the argument list takes pointers to mutable text. They must live as long as
  // `options`, which points into them.
  std::vector<std::string> words(arguments.begin() + 1, arguments.end());
  std::vector<char*> values;
  for (std::string& word : words) values.push_back(word.data());
  const ArgumentList options{static_cast<int>(values.size()), values.data()};
  // The folder, the option and the capture are scoped objects, so each return below, the early
  // ones too, puts them back in reverse order.
  const InFolder in(folder);
  // GDAL as the program has it, whatever the tests' own rasters need.
  const GdalOption pam("GDAL_PAM_ENABLED", nullptr);
  CapturedOutput output;
  ToolResult result;
  bool quiet = false;
  if (arguments.at(0) == "convert") {
    ConvertRequest request;
    // A status of 0 or more means that reading the options has already settled the run, so no work
    // is done; a negative one means go on.
    if ((run.status = readConvertOptions(options, request)) >= 0) return run;
    quiet = request.quiet;
    result = toolSystem.gdal.convert(request, Progress{});
  } else if (arguments.at(0) == "sample") {
    OutputRequest request;
    if ((run.status = readSampleOptions(options, request)) >= 0) return run;
    result = writeSample(request);
  } else {
    ADD_FAILURE() << "no work in process for " << arguments[0];
    return run;
  }
  run.status = result.status;
  // Taken while the capture still stands, since its file is closed with it.
  run.out = output.text();
  run.err = errorTextOf(result, quiet);
  return run;
}

ToolRun runWork(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  return windowsTool() != nullptr ? runTool(arguments, folder) : runInProcess(arguments, folder);
}

// Only the three GDAL entries are replaced, by the functions linked into this program; the rest
// stays as operatingSystem gives it.
ToolSystem testSystem() {
  ToolSystem system = operatingSystem();
  system.gdal.convert = convertRaster;
  system.gdal.isRaster = isRaster;
  system.gdal.rasterDrivers = rasterDriverNames;
  return system;
}

ToolRun runHostTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  return runProgram(HALDRUN_TERRAIN_TOOL, arguments, folder, false);
}

std::optional<ToolRun> runToolWithoutRoot(const std::vector<std::string>& arguments,
                                          const std::filesystem::path& folder) {
  // Without root the permissions hold already, so the ordinary run will do.
  if (geteuid() != 0) return runTool(arguments, folder);
  const std::filesystem::path setpriv = "/usr/bin/setpriv";
  if (!std::filesystem::exists(setpriv)) return std::nullopt;
  std::filesystem::path program;
  std::vector<std::string> words = toolWords(arguments, program);
  // The build may lie in a folder that only root may enter (a clone in a
  // `mktemp -d` folder): nobody runs a copy of the tool and its GDAL module.
  test_support::ScratchFolder reachable("haldrun-tool-for-nobody");
  // Sets the mode to 0755, so that user 65534 can enter the folder and read the copies. The folder
  // lasts until runProgram has waited for the child.
  std::filesystem::permissions(reachable.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
  const std::filesystem::path copy = reachable / program.filename().string();
  std::filesystem::copy_file(program, copy);
  const std::filesystem::path module = program.parent_path() / "haldrun-terrain-gdal.so";
  if (std::filesystem::exists(module)) std::filesystem::copy_file(module, reachable / module.filename().string());
  // Put before the tool's own words, so that setpriv reads its options, then the program to start,
  // then that program's arguments. The change into `folder` comes before setpriv runs, so it is
  // still made as root.
  words.insert(words.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", copy.string()});
  return runProgram(setpriv, words, folder);
}

// The copy must not exist yet: copy_file reports an existing target as an error, here by an
// exception. This runs the host's tool even when a Windows one is named.
ToolRun runToolCopy(const std::filesystem::path& copy, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
  std::filesystem::copy_file(HALDRUN_TERRAIN_TOOL, copy);
  return runProgram(copy, arguments, folder, false);
}

int startTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  // Opened for reading and writing, since the one descriptor serves as input, output and error.
  std::FILE* nothing = std::fopen("/dev/null", "r+");
  const int none = fileno(nothing);
  std::filesystem::path program;
  // spawnTool takes `program` by reference, and toolWords fills it while the arguments are
  // evaluated, so the path is set by the time spawnTool reads it. Nothing waits here: the result
  // is -1 if the fork failed, else a child the caller must wait for.
  const pid_t child = spawnTool(program, toolWords(arguments, program), folder, none, none, none);
  std::fclose(nothing);
  return child;
}

// Fills a dataset in memory and has the driver copy it whole, which also suits formats such as PNG
// that GDAL can't write cell by cell. A failed ASSERT returns from this function only, so the
// calling test goes on.
void writeRaster(const Raster& raster, const char* driver, const std::filesystem::path& path) {
  // No .aux.xml files beside the rasters: the scratch folders hold only what
  // a test and the tool wrote.
  const GdalOption pam("GDAL_PAM_ENABLED", "NO");
  const int bands = 1 + static_cast<int>(raster.moreBands.size());
  GDALDatasetH memory = GDALCreate(GDALGetDriverByName("MEM"), "", raster.width, raster.height, bands,
                                   raster.type, nullptr);
  ASSERT_NE(memory, nullptr);
  for (int k = 1; k <= bands; ++k) {
    GDALRasterBandH band = GDALGetRasterBand(memory, k);
    // GDAL counts bands from 1: band 1 is `cells`, band 2 is moreBands[0], band 3 is moreBands[1].
    // Each must hold width times height values, as GDAL reads that many.
    const std::vector<double>& cells = k == 1 ? raster.cells : raster.moreBands[k - 2];
    // GDAL converts the doubles to the raster's type, rounding and clamping for integers: 40000
    // becomes 32767 in GDT_Int16.
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, raster.width, raster.height, const_cast<double*>(cells.data()),
                           raster.width, raster.height, GDT_Float64, 0, 0),
              CE_None);
    if (static_cast<std::size_t>(k) <= raster.colours.size()) GDALSetRasterColorInterpretation(band, raster.colours[k - 1]);
  }
  GDALRasterBandH band = GDALGetRasterBand(memory, 1);
  if (raster.noData) GDALSetRasterNoDataValue(band, *raster.noData);
  // Scale and offset are only recorded; the cells stay as stored. A cell of 10 with scale 0.5 and
  // offset 100 means a height of 105.
  if (raster.scale != 1) GDALSetRasterScale(band, raster.scale);
  if (raster.offset != 0) GDALSetRasterOffset(band, raster.offset);
  if (!raster.unit.empty()) GDALSetRasterUnitType(band, raster.unit.c_str());
  if (!raster.palette.empty()) {
    GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
    for (std::size_t k = 0; k < raster.palette.size(); ++k) {
      const GDALColorEntry entry{raster.palette[k][0], raster.palette[k][1], raster.palette[k][2], 255};
      GDALSetColorEntry(table, static_cast<int>(k), &entry);
    }
    // The band takes a copy of the table, so it is destroyed here. The palette's interpretation
    // replaces one set from `colours` for band 1.
    GDALSetRasterColorTable(band, table);
    GDALSetRasterColorInterpretation(band, GCI_PaletteIndex);
    GDALDestroyColorTable(table);
  }
  if (!raster.mask.empty()) {
    // One mask serves the whole dataset, so band 1's mask band reaches it.
    ASSERT_EQ(GDALCreateDatasetMaskBand(memory, GMF_PER_DATASET), CE_None);
    ASSERT_EQ(GDALRasterIO(GDALGetMaskBand(band), GF_Write, 0, 0, raster.width, raster.height,
                           const_cast<std::uint8_t*>(raster.mask.data()), raster.width, raster.height, GDT_Byte, 0, 0),
              CE_None);
  }
  if (raster.transform) {
    // GDAL takes a pointer to mutable numbers, and the raster is const.
    std::array<double, 6> transform = *raster.transform;
    GDALSetGeoTransform(memory, transform.data());
  }
  if (raster.epsg != 0) {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    if (raster.verticalEpsg != 0) {
      // For example, 32632 with 5773 gives "EPSG:32632+5773", horizontal system first.
      const std::string compound = "EPSG:" + std::to_string(raster.epsg) + "+" + std::to_string(raster.verticalEpsg);
      ASSERT_EQ(OSRSetFromUserInput(srs, compound.c_str()), OGRERR_NONE) << compound;
    } else {
      OSRImportFromEPSG(srs, raster.epsg);
    }
    // Keeps x, or longitude, first, as the geotransform has it, even for systems such as EPSG:4326
    // that are defined with latitude first.
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
    GDALSetSpatialRef(memory, srs);
    OSRDestroySpatialReference(srs);
  }
  // FALSE turns strict copying off, so a driver may approximate what its format can't hold.
  GDALDatasetH copy =
      GDALCreateCopy(GDALGetDriverByName(driver), path.string().c_str(), memory, FALSE, nullptr, nullptr, nullptr);
  ASSERT_NE(copy, nullptr) << driver << ": " << CPLGetLastErrorMsg();
  // Closing writes out what the driver still holds, so the file is complete only after this.
  GDALClose(copy);
  GDALClose(memory);
}

std::string textOf(const std::filesystem::path& path) {
  // Binary, so that line ends are compared as they stand. A file that can't be opened gives an
  // empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Terrain readBack(const std::filesystem::path& path) {
  Terrain terrain;
  // Every height in its shortest form: no trailing zeros of a fraction, no
  // fraction for a whole number, no "-0".
  const std::string text = textOf(path);
  static const std::regex number(R"([-0-9.eE+]+)");
  // Takes "0.5" and "-12", but not "12.50", "007" or "1e+20". "-0" matches too, so it is ruled out
  // separately below.
  static const std::regex shortest(R"(-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    const std::string token = it->str();
    EXPECT_TRUE(std::regex_match(token, shortest) && token != "-0") << path << ": " << token;
    // One badly formed number is enough; a large file would otherwise report thousands.
    if (!std::regex_match(token, shortest)) break;
  }

  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return terrain;
  const ReadResult read = readValue(file);
  std::fclose(file);
  EXPECT_EQ(read.status, READ_OK) << path;
  for (const Build& build : BUILDS) EXPECT_EQ(checkTerrain(read, build), "") << path << ", build " << build.letter;
  // The elements are read only once the record has passed; otherwise the terrain stays empty, with
  // the failures reported above.
  if (read.status != READ_OK || !checkTerrain(read, 1).empty()) return terrain;
  // Elements count from 1: in {2, 2, 0, 0, 0, {1, 2, 3, 4}} the first two are the columns and
  // rows, and the sixth is the list of heights.
  terrain.columns = static_cast<int>(read.value.element(1).number());
  terrain.rows = static_cast<int>(read.value.element(2).number());
  const ValueView heights = read.value.element(6);
  terrain.heights.assign(heights.numbers(), heights.numbers() + heights.size());
  return terrain;
}

}  // namespace tool_test

// The drivers and toolSystem must be in place before the first test, since writeRaster looks
// drivers up by name and runInProcess converts through toolSystem. GDAL ends only once the tests
// have closed their datasets.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GDALAllRegister();
  toolSystem = tool_test::testSystem();
  const int status = RUN_ALL_TESTS();
  GDALDestroy();
  return status;
}
