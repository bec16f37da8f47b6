// On Windows (and under Wine): the operating system's seam loads each of the
// seven libraries by file name and finds every name of the table in the
// library of its row; a few bound entry points are then called, which is
// where a wrong calling convention would break the stack on 32-bit Windows.
#include <gtest/gtest.h>

#ifdef _WIN32

#include <float.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "entry_points.h"
#include "process.h"

namespace {

class RealPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    seam_ = operatingSystemSeam();
    for (std::size_t i = 0; i < LIBRARY_COUNT; ++i) {
      libraries_[i] = seam_.loadLibrary(libraryFileName(static_cast<Library>(i)));
    }
  }
  void TearDown() override {
    for (const Handle library : libraries_) {
      if (library != 0) seam_.freeLibrary(library);
    }
    bound = BoundEntryPoints{};
  }
  ProcessSeam seam_{};
  std::array<Handle, LIBRARY_COUNT> libraries_{};
};

TEST_F(RealPlatform, EveryNameIsFoundInItsLibrary) {
  for (std::size_t i = 0; i < LIBRARY_COUNT; ++i) {
    ASSERT_NE(libraries_[i], 0) << libraryFileName(static_cast<Library>(i));
  }
  EXPECT_EQ(seam_.findName(libraries_[0], "NoSuchEntryPoint"), nullptr);
  std::size_t found = 0;
  for (const EntryPointRow& row : entryPointTable) {
    const ProcAddress address =
        seam_.findName(libraries_[static_cast<std::size_t>(row.library)], row.name);
    EXPECT_NE(address, nullptr) << row.name << " in " << libraryFileName(row.library);
    if (address != nullptr) {
      row.store(address);
      ++found;
    }
  }
  EXPECT_EQ(found, ENTRY_POINT_COUNT);

  // Calls through the typed pointers: the callee removes its arguments.
  RECT rect{1, 2, 3, 4};
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(bound.GetClientRect(0, &rect), 0);  // no such window
    EXPECT_EQ(bound.DefWindowProcA(0, WM_MOUSEMOVE, 0, 0), 0);
  }
  EXPECT_EQ(bound.GetActiveWindow(), 0);
}

}  // namespace

// A name that this test program itself exports: GetProcAddress with no
// module looks in the program, so only the seam's own check keeps a failed
// load from finding it.
extern "C" __declspec(dllexport) int haldrunNameOfTheTestProgram() { return 1; }

namespace {

TEST_F(RealPlatform, AFailedLoadExportsNothing) {
  EXPECT_EQ(seam_.loadLibrary("no-such-library.dll"), 0);
  ASSERT_NE(seam_.findName(seam_.moduleInstance(), "haldrunNameOfTheTestProgram"), nullptr)
      << "the program's own name, found in the program";
  EXPECT_EQ(seam_.findName(0, "haldrunNameOfTheTestProgram"), nullptr);
}

// With every exception unmasked first, the seam's mask makes a division by
// zero and an overflow give infinities instead of traps.
TEST(RealFloatingPoint, AllSixExceptionsAreMasked) {
  _clearfp();  // a pending flag would trap as soon as it is unmasked
  _controlfp(0, _MCW_EM);
  operatingSystemSeam().maskFloatingPointExceptions();
  EXPECT_EQ(_controlfp(0, 0) & _MCW_EM, static_cast<unsigned>(_MCW_EM));
  volatile double zero = 0.0;
  volatile double huge = 1e308;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isinf(huge * 10.0));
  EXPECT_TRUE(std::isnan(zero / zero));
}

}  // namespace

#endif
