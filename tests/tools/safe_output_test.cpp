// The output's commit when the system fails it after the whole text is
// written: a close that fails, as a network file system's does (EIO,
// EDQUOT), fails the output, and what the user had stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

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

}  // namespace
