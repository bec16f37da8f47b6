// Standard output and error that do not take what is written (a full disk,
// /dev/full, which the Windows program under Wine meets as a full disk
// too): the run names standard output and the system's reason on standard
// error, and a run that had succeeded ends with status 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using tool_test::ScratchFolder;

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

struct FullStream {
  const char* name;
  std::vector<std::string> arguments;
  bool output;  // standard output to /dev/full, else standard error
  const char* err;  // standard error, when it is not /dev/full
};

class FullStreams : public ::testing::TestWithParam<FullStream> {};

TEST_P(FullStreams, FailTheRunWithTheirReason) {
  const FullStream full = GetParam();
  ScratchFolder folder;
  writeText(folder / "t.txt", "{2, 2, 0, 0, 0, {1, 2, 3, 4}}\n");
  // Every build draws it, with a warning: not square.
  writeText(folder / "wide.txt", "{4, 2, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}\n");
  const tool_test::ToolRun run =
      tool_test::runToolInto(full.arguments, folder.path(), full.output ? "/dev/full" : "", full.output ? "" : "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, full.err);
}

constexpr const char* NO_SPACE = "haldrun-terrain: standard output: No space left on device\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, FullStreams,
    ::testing::Values(FullStream{"Help", {"--help"}, true, NO_SPACE},
                      FullStream{"Version", {"--version"}, true, NO_SPACE},
                      FullStream{"ConvertHelp", {"convert", "--help"}, true, NO_SPACE},
                      FullStream{"Check", {"check", "t.txt"}, true, NO_SPACE},
                      FullStream{"CheckWarning", {"check", "wide.txt"}, false, ""}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

}  // namespace
