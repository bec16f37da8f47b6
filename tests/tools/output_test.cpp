// What convert and sample leave where OUTPUT names something already: a
// terrain (or what is left of one) replaced, keeping its mode and owner; a
// link's target replaced and the link kept; a device or a FIFO written
// through and left as it was; any other file refused, or replaced with
// --overwrite. Each case is run with and without --overwrite, by both
// commands, and what is left on disk is compared with what was there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tool_fixture.h"

namespace {

using tool_test::ScratchFolder;
using tool_test::ToolRun;

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

const std::string OLD_TERRAIN = "{1, 1, 0, 0, 0, {5}}\n";
// User and group of nobody, whom root can give a file.
constexpr uid_t NOBODY = 65534;

// A device node of the test's own, as /dev/null (3) or /dev/full (7) are;
// where the test may not make one, a link to the system's own, which such a
// user can't replace (false as root: the case is skipped).
bool makeDevice(const std::filesystem::path& path, unsigned minor) {
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return true;
  if (geteuid() == 0) return false;
  std::filesystem::create_symlink(minor == 3 ? "/dev/null" : "/dev/full", path);
  return true;
}

// Each case makes "out" in the folder; false when it can't be made here.
using Make = bool (*)(const ScratchFolder& folder);

// Where the terrain written is found.
enum class Sink {
  AT,               // in the file `at`
  FIFO,             // read from the FIFO
  NOWHERE,          // /dev/null
  STANDARD_OUTPUT,  // the tool's standard output, the file behind /proc/self/fd/1
};

enum class Outcome {
  WRITTEN,
  REFUSED,      // exit 1, "exists and is not a terrain file"
  UNREADABLE,   // exit 1, "exists and cannot be read"
  NO_SPACE,     // exit 1, the system's reason
  LOOP,         // exit 1, the system's reason
};

struct Kind {
  const char* name;
  Make make;
  Outcome plain;       // without --overwrite
  Outcome overwriting; // with it
  Sink sink;
  const char* at;         // the file written for Sink::AT
  bool withoutRoot;       // run as a user whom the files' permissions bind
};

const Kind KINDS[] = {
    {"Nothing", [](const ScratchFolder&) { return true; }, Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    {"Terrain",
     [](const ScratchFolder& f) {
       writeText(f / "out", OLD_TERRAIN);
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    {"Empty",
     [](const ScratchFolder& f) {
       writeText(f / "out", "");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    // What is left of a terrain when all but its byte-order mark is gone.
    {"ByteOrderMarkOnly",
     [](const ScratchFolder& f) {
       writeText(f / "out", "\xEF\xBB\xBF");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    // A terrain cut short, after a byte-order mark and blanks.
    {"BrokenTerrain",
     [](const ScratchFolder& f) {
       writeText(f / "out", "\xEF\xBB\xBF \r\n\t{16, 16, 0, 0, 0, {1, 2");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    // Mode 640, and as root another user's.
    {"Mode640",
     [](const ScratchFolder& f) {
       writeText(f / "out", OLD_TERRAIN);
       chmod((f / "out").c_str(), 0640);
       if (geteuid() == 0 && chown((f / "out").c_str(), NOBODY, NOBODY) != 0) return false;
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    {"Mode444",
     [](const ScratchFolder& f) {
       writeText(f / "out", OLD_TERRAIN);
       chmod((f / "out").c_str(), 0444);
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "out", false},
    // Through two links, the second's text from its own folder.
    {"LinkToTerrain",
     [](const ScratchFolder& f) {
       std::filesystem::create_directory(f / "real");
       writeText(f / "real" / "terrain.txt", OLD_TERRAIN);
       chmod((f / "real" / "terrain.txt").c_str(), 0600);
       std::filesystem::create_symlink("terrain.txt", f / "real" / "link");
       std::filesystem::create_symlink("real/link", f / "out");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "real/terrain.txt", false},
    // Six links in a row, each in the folder of the one before.
    {"LinkChainOfSix",
     [](const ScratchFolder& f) {
       std::filesystem::create_directories(f / "a" / "b");
       writeText(f / "a" / "b" / "terrain.txt", OLD_TERRAIN);
       std::filesystem::create_symlink("terrain.txt", f / "a" / "b" / "6");
       std::filesystem::create_symlink("b/6", f / "a" / "5");
       std::filesystem::create_symlink("5", f / "a" / "4");
       std::filesystem::create_symlink("a/4", f / "3");
       std::filesystem::create_symlink("3", f / "2");
       std::filesystem::create_symlink("2", f / "out");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "a/b/terrain.txt", false},
    {"LinkToNothing",
     [](const ScratchFolder& f) {
       std::filesystem::create_symlink("made.txt", f / "out");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::AT, "made.txt", false},
    {"LinkLoop",
     [](const ScratchFolder& f) {
       std::filesystem::create_symlink("out", f / "out");
       return true;
     },
     Outcome::LOOP, Outcome::LOOP, Sink::AT, "", false},
    {"Raster",
     [](const ScratchFolder& f) {
       tool_test::writeRaster(tool_test::rasterOf(4, 4, [](int r, int c) { return r * c; }), "GTiff", f / "out");
       return true;
     },
     Outcome::REFUSED, Outcome::WRITTEN, Sink::AT, "out", false},
    {"Text",
     [](const ScratchFolder& f) {
       writeText(f / "out", "  notes, not a terrain {1}\n");
       return true;
     },
     Outcome::REFUSED, Outcome::WRITTEN, Sink::AT, "out", false},
    {"LinkToText",
     [](const ScratchFolder& f) {
       writeText(f / "notes.txt", "notes\n");
       std::filesystem::create_symlink("notes.txt", f / "out");
       return true;
     },
     Outcome::REFUSED, Outcome::WRITTEN, Sink::AT, "notes.txt", false},
    // A file of unknown content to its owner, nobody as root, who may write
    // in the folder.
    {"Unreadable",
     [](const ScratchFolder& f) {
       writeText(f / "out", OLD_TERRAIN);
       chmod((f / "out").c_str(), 0);
       chmod(f.path().c_str(), 0777);
       return geteuid() != 0 || chown((f / "out").c_str(), NOBODY, NOBODY) == 0;
     },
     Outcome::UNREADABLE, Outcome::WRITTEN, Sink::AT, "out", true},
    // A node of a driver that no system has (major 240, for local use), so
    // that nothing could be written into a disk.
    {"BlockDevice", [](const ScratchFolder& f) { return mknod((f / "out").c_str(), S_IFBLK | 0600, makedev(240, 0)) == 0; },
     Outcome::REFUSED, Outcome::WRITTEN, Sink::AT, "out", false},
    {"Fifo", [](const ScratchFolder& f) { return mkfifo((f / "out").c_str(), 0644) == 0; }, Outcome::WRITTEN,
     Outcome::WRITTEN, Sink::FIFO, "", false},
    {"DevNull", [](const ScratchFolder& f) { return makeDevice(f / "out", 3); }, Outcome::WRITTEN, Outcome::WRITTEN,
     Sink::NOWHERE, "", false},
    {"DevFull", [](const ScratchFolder& f) { return makeDevice(f / "out", 7); }, Outcome::NO_SPACE,
     Outcome::NO_SPACE, Sink::NOWHERE, "", false},
    // As /dev/stdout is, when standard output is a file without a name.
    {"OpenFileWithoutAName",
     [](const ScratchFolder& f) {
       std::filesystem::create_symlink("/proc/self/fd/1", f / "out");
       return true;
     },
     Outcome::WRITTEN, Outcome::WRITTEN, Sink::STANDARD_OUTPUT, "", false},
};

// What a path is, for the comparison before and after: the link's text, and
// what the link leads to (its type, mode, owner and device).
struct Shape {
  std::string link;
  std::filesystem::file_type type = std::filesystem::file_type::not_found;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  dev_t device = 0;

  bool operator==(const Shape& other) const {
    return std::tie(link, type, mode, owner, group, device) ==
           std::tie(other.link, other.type, other.mode, other.owner, other.group, other.device);
  }
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) {
  return out << "{link \"" << shape.link << "\", type " << static_cast<int>(shape.type) << ", mode " << std::oct
             << shape.mode << std::dec << ", owner " << shape.owner << ":" << shape.group << ", device "
             << shape.device << "}";
}

Shape shapeOf(const std::filesystem::path& path) {
  Shape shape;
  std::error_code error;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    shape.link = std::filesystem::read_symlink(path, error).string();
  }
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return shape;
  shape.type = std::filesystem::status(path, error).type();
  shape.mode = status.st_mode & 07777;
  shape.owner = status.st_uid;
  shape.group = status.st_gid;
  shape.device = S_ISCHR(status.st_mode) ? status.st_rdev : 0;
  return shape;
}

// The text of a file of the test's own, whatever its mode.
std::string textOfAnyMode(const std::filesystem::path& path) {
  if (access(path.c_str(), R_OK) == 0) return tool_test::textOf(path);
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || chmod(path.c_str(), status.st_mode | S_IRUSR) != 0) return "";
  const std::string text = tool_test::textOf(path);
  chmod(path.c_str(), status.st_mode & 07777);
  return text;
}

ino_t inodeOf(const std::filesystem::path& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Every file and folder under the folder, with its text where it is a file.
std::map<std::string, std::string> contentsOf(const ScratchFolder& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    const std::string name = entry.path().lexically_relative(folder.path()).string();
    contents[name] = !entry.is_symlink() && entry.is_regular_file() ? textOfAnyMode(entry.path()) : "";
  }
  return contents;
}

struct Command {
  const char* name;
  std::vector<std::string> arguments;  // before -o OUTPUT
};

const Command COMMANDS[] = {{"Convert", {"convert", "dem.tif", "--size", "16", "--quiet"}}, {"Sample", {"sample"}}};

class OutputKinds : public ::testing::TestWithParam<std::tuple<Kind, bool, Command>> {};

TEST_P(OutputKinds, LeaveWhatTheRuleSays) {
  const auto& [kind, overwrite, command] = GetParam();
  ScratchFolder folder;
  ScratchFolder expected;
  tool_test::writeRaster(tool_test::rasterOf(16, 16, [](int r, int c) { return 3.0 * c - r; }), "GTiff",
                         folder / "dem.tif");
  std::filesystem::copy_file(folder / "dem.tif", expected / "dem.tif");
  std::vector<std::string> arguments = command.arguments;
  arguments.insert(arguments.end(), {"-o", "out"});
  const tool_test::ToolRun reference = tool_test::runWork(arguments, expected.path());
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string terrain = tool_test::textOf(expected / "out");
  if (overwrite) arguments.push_back("--overwrite");

  if (!kind.make(folder)) GTEST_SKIP() << "no " << kind.name << " can be made here as this user";
  const Shape before = shapeOf(folder / "out");
  const ino_t inodeBefore = inodeOf(folder / kind.at);
  std::map<std::string, std::string> left = contentsOf(folder);

  // A FIFO's reader; one left waiting for a writer is let go after the run.
  std::string streamed;
  std::atomic<bool> read{false};
  std::thread reader;
  if (kind.sink == Sink::FIFO) {
    reader = std::thread([&streamed, &read, path = folder / "out"] {
      std::ifstream in(path, std::ios::binary);
      streamed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      read = true;
    });
  }
  std::optional<ToolRun> run =
      kind.withoutRoot ? tool_test::runToolWithoutRoot(arguments, folder.path()) : tool_test::runWork(arguments, folder.path());
  while (reader.joinable() && !read) {
    const int release = open((folder / "out").c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    usleep(1000);
  }
  if (reader.joinable()) reader.join();
  if (!run) GTEST_SKIP() << "the tool can't be run as another user than root here (no setpriv)";

  const Outcome outcome = overwrite ? kind.overwriting : kind.plain;
  const std::string said = "haldrun-terrain: out: ";
  switch (outcome) {
    case Outcome::WRITTEN:
      EXPECT_EQ(run->status, 0) << run->err;
      EXPECT_EQ(run->err, "");
      break;
    case Outcome::REFUSED:
      EXPECT_EQ(run->status, 1);
      EXPECT_EQ(run->err, said + "exists and is not a terrain file; --overwrite replaces it\n");
      break;
    case Outcome::UNREADABLE:
      EXPECT_EQ(run->status, 1);
      EXPECT_EQ(run->err, said + "exists and cannot be read (Permission denied), so it may not be a terrain file; "
                                 "--overwrite replaces it\n");
      break;
    case Outcome::NO_SPACE:
      EXPECT_EQ(run->status, 1);
      EXPECT_EQ(run->err, said + "cannot be written: No space left on device\n");
      break;
    case Outcome::LOOP:
      EXPECT_EQ(run->status, 1);
      EXPECT_EQ(run->err, said + "cannot be written: Too many levels of symbolic links\n");
      break;
  }

  // The output is what it was, a new file where there was none.
  if (before.type == std::filesystem::file_type::not_found && before.link.empty()) {
    EXPECT_EQ(shapeOf(folder / "out").type, std::filesystem::file_type::regular);
  } else if (before.type == std::filesystem::file_type::not_found) {
    EXPECT_EQ(shapeOf(folder / "out").link, before.link);
    EXPECT_EQ(shapeOf(folder / "out").type, outcome == Outcome::WRITTEN ? std::filesystem::file_type::regular
                                                                        : std::filesystem::file_type::not_found);
  } else if (before.type == std::filesystem::file_type::block && outcome == Outcome::WRITTEN) {
    EXPECT_EQ(shapeOf(folder / "out").type, std::filesystem::file_type::regular);
  } else {
    EXPECT_EQ(shapeOf(folder / "out"), before);
  }
  // A file written is a new one in place of the old, never the old one written into.
  if (outcome == Outcome::WRITTEN && kind.sink == Sink::AT && before.type == std::filesystem::file_type::regular) {
    EXPECT_NE(inodeOf(folder / kind.at), inodeBefore);
  }
  // The terrain where it goes, and every other file as it was, no temporary file left.
  if (outcome == Outcome::WRITTEN && kind.sink == Sink::AT) left[kind.at] = terrain;
  const std::map<std::string, std::string> after = contentsOf(folder);
  std::set<std::string> names;
  std::set<std::string> namesLeft;
  for (const auto& [name, text] : after) names.insert(name);
  for (const auto& [name, text] : left) namesLeft.insert(name);
  EXPECT_EQ(names, namesLeft);
  for (const auto& [name, text] : left) EXPECT_TRUE(after.count(name) == 1 && after.at(name) == text) << name;
  if (kind.sink == Sink::FIFO) {
    EXPECT_EQ(streamed, terrain);
  }
  if (kind.sink == Sink::STANDARD_OUTPUT) {
    EXPECT_EQ(run->out, terrain);
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputKinds,
                         ::testing::Combine(::testing::ValuesIn(KINDS), ::testing::Bool(), ::testing::ValuesIn(COMMANDS)),
                         [](const auto& parameter) {
                           return std::string(std::get<0>(parameter.param).name) +
                                  (std::get<1>(parameter.param) ? "Overwritten" : "") +
                                  std::get<2>(parameter.param).name;
                         });

}  // namespace
