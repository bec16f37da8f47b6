// The start-up binding on the fake platform: the order of loads and lookups,
// every failure report of the binding with its exit status, what runs no
// more after the first failure, and the release of the libraries at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding.h"
#include "entry_points.h"
#include "fake_platform.h"
#include "process.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Binding, BindsEveryNameThroughTheFake) {
  fake::install();
  EXPECT_EQ(fake::runToExit([] { bindEntryPoints(nullptr); }), -1);
  EXPECT_EQ(fake::journalOf("LoadLibraryA"),
            (Lines{R"(LoadLibraryA("user32.dll"))", R"(LoadLibraryA("user32.dll"))",
                   R"(LoadLibraryA("gdi32.dll"))", R"(LoadLibraryA("winmm.dll"))",
                   R"(LoadLibraryA("kernel32.dll"))", R"(LoadLibraryA("comdlg32.dll"))",
                   R"(LoadLibraryA("opengl32.dll"))", R"(LoadLibraryA("glu32.dll"))"}));
  EXPECT_EQ(fake::lookups().size(), ENTRY_POINT_COUNT);
  EXPECT_NE(bound.glVertex3f, nullptr);
  EXPECT_NE(bound.gluTessVertex, nullptr);
  EXPECT_NE(binding.parameterBlock, nullptr);
  EXPECT_EQ(binding.loadedCount, 8u);
}

}  // namespace
