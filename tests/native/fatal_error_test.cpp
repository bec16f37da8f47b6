// The fatal run-time error report: the error output, the file "ex.err" in
// the working directory, and the end with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_platform.h"
#include "process.h"
#include "scratch_folder.h"

namespace {

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs in a fresh folder of its own and goes back to the one it came from.
class FatalError : public ::testing::Test {
 protected:
  test_support::WorkingFolder folder_{"haldrun-fatal"};
};

TEST_F(FatalError, ReportsOnTheErrorOutputAndInExErrThenEndsWithStatus1) {
  fake::installAndBind();
  EXPECT_EQ(fake::runToExit([] { fatalError("bad file number (-1)"); }), 1);

  EXPECT_EQ(fake::errorOutput(),
            "\nFatal run-time error:\nbad file number (-1)\n\n\n\nPress Enter...\n");
  // The same bytes on every platform: line feeds, no carriage returns.
  EXPECT_EQ(fileBytes(folder_ / "ex.err"), "Fatal run-time error:\nbad file number (-1)\n");
  ASSERT_FALSE(fake::journal().empty());
  EXPECT_EQ(fake::journal().front(), "waitForEnter()");
  EXPECT_EQ(fake::journalOf("FreeLibrary").size(), 8u);
  EXPECT_EQ(fake::journal().back(), "ExitProcess(1)");
}

}  // namespace
