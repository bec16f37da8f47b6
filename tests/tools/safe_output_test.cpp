// The output's commit when the system fails it after the whole text is
// written: a close that fails, as a network file system's does (EIO,
// EDQUOT), or a replace that the system refuses (EBUSY, as for a target
// that is a mount point of its own), fails the output, and what the user had
// stays as it was, with no temporary file left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "safe_output.h"
#include "tool_fixture.h"
#include "tool_system.h"

namespace {

using tool_test::ScratchFolder;

class FailedClose : public ::testing::Test {
 protected:
  void SetUp() override {
    toolSystem.files.closeWritten = [](std::FILE* file) {
      std::fclose(file);
      return EDQUOT;
    };
  }
  void TearDown() override { toolSystem = tool_test::testSystem(); }
};

TEST_F(FailedClose, FailsTheOutputAndKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string path = (folder / "out.txt").string();
  std::FILE* old = std::fopen(path.c_str(), "wb");
  std::fputs("{old}", old);
  std::fclose(old);

  PendingOutput output;
  ASSERT_EQ(beginOutput(OutputRequest{path, false}, output), "");
  ASSERT_GE(std::fputs("{1, 1, 0, 0, 0, {5}}\n", output.file), 0);
  EXPECT_EQ(commitOutput(output), "cannot be written: Disk quota exceeded");
  EXPECT_EQ(tool_test::textOf(path), "{old}");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"out.txt"}));
}

class RefusedReplace : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    toolSystem.files.replace = [](const std::string&, const std::string&) { return EBUSY; };
    toolSystem.files.holderOf = [](const std::string&) { return std::string(); };
  }
  void TearDown() override { toolSystem = tool_test::testSystem(); }
};

TEST_P(RefusedReplace, FailsTheRunAndLeavesTheOldFileAlone) {
  ScratchFolder folder;
  tool_test::writeRaster(tool_test::rasterOf(16, 16, [](int r, int c) { return r + c; }), "GTiff", folder / "dem.tif");
  const std::string path = (folder / "out.txt").string();
  std::FILE* old = std::fopen(path.c_str(), "wb");
  std::fputs("{old}", old);
  std::fclose(old);

  const std::vector<std::string> commands[] = {{"convert", "dem.tif", "--size", "16"}, {"sample"}};
  std::vector<std::string> arguments = commands[std::string(GetParam()) == "Convert" ? 0 : 1];
  arguments.insert(arguments.end(), {"-o", "out.txt"});
  const tool_test::ToolRun run = tool_test::runInProcess(arguments, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: out.txt: cannot be replaced: Device or resource busy\n");
  EXPECT_EQ(tool_test::textOf(path), "{old}");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"dem.tif", "out.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedReplace, ::testing::Values("Convert", "Sample"),
                         [](const auto& parameter) { return std::string(parameter.param); });

// A replace refused because a program holds the file names the program.
TEST(RefusedReplace, NamesTheProgramThatHoldsTheFile) {
  toolSystem.files.replace = [](const std::string&, const std::string&) { return EBUSY; };
  toolSystem.files.holderOf = [](const std::string& target) {
    return target.size() >= 7 && target.compare(target.size() - 7, 7, "out.txt") == 0 ? std::string("Haldrun S")
                                                                                       : std::string();
  };
  ScratchFolder folder;
  const std::string path = (folder / "out.txt").string();
  std::FILE* old = std::fopen(path.c_str(), "wb");
  std::fputs("{old}", old);
  std::fclose(old);
  const tool_test::ToolRun run = tool_test::runInProcess({"sample", "-o", "out.txt"}, folder.path());
  toolSystem = tool_test::testSystem();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldrun-terrain: out.txt: cannot be replaced: Haldrun S has it open; close it, then try again\n");
  EXPECT_EQ(tool_test::textOf(path), "{old}");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"out.txt"}));
}

// The names of the temporary file, each tried once: a name that is taken
// (by a file that the rule must never open) is passed over for the next.
struct TakenNames {
  const char* name;
  int taken;  // how many names are taken before one is free
  int tries;  // how many names are tried: one more than the taken, or all there are
};

// The names asked for, and how many of them are taken.
struct Tried {
  std::vector<std::string> names;
  int taken = 0;
};
Tried tried;

class TemporaryNames : public ::testing::TestWithParam<TakenNames> {
 protected:
  void SetUp() override {
    tried = Tried();
    tried.taken = GetParam().taken;
    toolSystem.files.createNew = [](const std::string& path, const std::string& like, std::FILE*& file) {
      tried.names.push_back(path);
      if (static_cast<int>(tried.names.size()) <= tried.taken) return EEXIST;
      return tool_test::testSystem().files.createNew(path, like, file);
    };
  }
  void TearDown() override { toolSystem = tool_test::testSystem(); }
};

TEST_P(TemporaryNames, PassOverTheTakenOnesAndTryEachOnce) {
  const TakenNames taken = GetParam();
  ScratchFolder folder;
  const std::string path = (folder / "out.txt").string();
  {
    PendingOutput output;
    const bool free = taken.taken < taken.tries;
    EXPECT_EQ(beginOutput(OutputRequest{path, false}, output),
              free ? "" : "cannot write in the folder " + folder.path().string() + ": File exists");
    EXPECT_EQ(output.temporary, free ? tried.names.back() : "");
  }
  EXPECT_EQ(static_cast<int>(tried.names.size()), taken.tries);
  const std::set<std::string> names(tried.names.begin(), tried.names.end());
  EXPECT_EQ(names.size(), tried.names.size());
  for (const std::string& name : tried.names) {
    EXPECT_EQ(name.rfind((folder / ".out.txt.").string(), 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
  }
  EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, TemporaryNames,
    ::testing::Values(TakenNames{"OneFree", 3, 4}, TakenNames{"AllTaken", 1000, 100}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

}  // namespace
