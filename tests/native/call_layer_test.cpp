// The call layer on the fake platform: conversions of the caller's numbers,
// vector arguments, fixed arguments that win over the caller's, and the
// parameter block of glMaterialfv.
#include "call_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "binding.h"
#include "fake_platform.h"

namespace {

// One call and the single journal line it must leave. `call` is a std::function because some rows
// capture the NaN, which a plain function pointer could not hold.
struct CallRow {
  const char* what;
  std::function<void()> call;
  std::string expected;
};

// The count is passed separately because the array arrives as a bare pointer; callers take it from
// std::size.
void expectEachCallJournals(const CallRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].what);
    // Binding anew for each row starts it with an empty journal, so the size check below counts
    // this row's call alone.
    fake::installAndBind();
    rows[i].call();
    // Stops before front() would read an empty journal. It leaves this function, so the rows after
    // a failing one are not run.
    ASSERT_EQ(fake::journal().size(), 1u);
    EXPECT_EQ(fake::journal().front(), rows[i].expected);
  }
}

// In C++ a cast from a double that is NaN or out of range for the integer type is undefined, so
// the call layer has to settle those cases before it casts: 1e12 becomes 2147483647, the largest
// 32-bit int, and NaN becomes 0.
TEST(CallLayer, ConvertsNumbersToTheBoundTypes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CallRow rows[] = {
      {"viewport truncates toward zero", [] { call::glViewport(499.9, -0.5); },
       "glViewport(0, 0, 499, 0)"},
      {"viewport of negative sizes", [] { call::glViewport(-1.9, 2.99); },
       "glViewport(0, 0, -1, 2)"},
      {"viewport saturates instead of overflowing", [nan] { call::glViewport(1e12, nan); },
       "glViewport(0, 0, 2147483647, 0)"},
      {"unsigned arguments truncate", [] { call::glBegin(7.9); }, "glBegin(7)"},
      {"a negative unsigned argument becomes 0", [] { call::glClear(-1); }, "glClear(0)"},
      {"NaN as an unsigned argument becomes 0", [nan] { call::glBegin(nan); }, "glBegin(0)"},
      {"an unsigned argument of 2^32 saturates",
       [] {
         volatile double twoTo32 = 4294967296.0;  // converted at run time, not by the compiler
         call::glClear(twoTo32);
       },
       "glClear(4294967295)"},
      {"floats round to single precision",
       [] {
         // 0.1 and 1/3 have no exact float value, so the expected text is built from float values
         // by the fake's own formatting; -2 is exact and is written out.
         call::glColor3f({0.1, 1.0 / 3.0, -2});
       },
       "glColor3f(" + fake::number(0.1f) + ", " + fake::number(1.0f / 3.0f) + ", -2)"},
      {"vector elements in order",
       [] {
         call::glVertex3f({1, 2.5, -128});
       },
       "glVertex3f(1, 2.5, -128)"},
      {"two-element vector",
       [] {
         call::glTexCoord2f({0.25, 0.75});
       },
       "glTexCoord2f(0.25, 0.75)"},
      {"doubles pass unchanged", [] { call::glFrustum(-1, 1, -0.1, 0.1, 0.1, 1e+20); },
       "glFrustum(-1, 1, -0.1, 0.1, 0.1, 1e+20)"},
      {"gluLookAt joins eye, centre and up",
       [] {
         call::gluLookAt({256, 257.5, 258}, {0, 0.1, 0}, {0, 1, 0});
       },
       "gluLookAt(256, 257.5, 258, 0, 0.1, 0, 0, 1, 0)"},
  };
  expectEachCallJournals(rows, std::size(rows));
}

// Every row passes values that differ from the fixed ones, so handing the caller's through would
// fail: 0x1D00 is 7424, while the journal must show 7425. Arguments that are not fixed still pass,
// such as the 50 of glMaterialf and the window, 27 and 65537 of PostMessageA.
TEST(CallLayer, FixedArgumentsWinOverTheCallers) {
  const CallRow rows[] = {
      {"glBlendFunc", [] { call::glBlendFunc(0, 0); }, "glBlendFunc(770, 1)"},
      {"glHint", [] { call::glHint(1, 2); }, "glHint(3152, 4354)"},
      {"glShadeModel", [] { call::glShadeModel(0x1D00); }, "glShadeModel(7425)"},
      {"glMaterialf face and name", [] { call::glMaterialf(0x0405, GL_AMBIENT, 50); },
       "glMaterialf(1028, 5633, 50)"},
      {"PostMessageA's message", [] { call::PostMessageA(fake::WINDOW, WM_CLOSE, 27, 65537); },
       "PostMessageA(8192, 2, 27, 65537)"},
      {"PostQuitMessage's code", [] { call::PostQuitMessage(3); }, "PostQuitMessage(0)"},
  };
  expectEachCallJournals(rows, std::size(rows));
}

TEST(CallLayer, MaterialWritesOnlyTheFourFloatsOfTheParameterBlock) {
  fake::installAndBind();
  ASSERT_NE(binding.parameterBlock, nullptr);
  // Fills the block with a byte that occurs in none of the floats written next, so that any stray
  // write shows.
  std::memset(binding.parameterBlock, 0xA5, PARAMETER_BLOCK_SIZE);

  call::glMaterialfv(GL_FRONT, GL_AMBIENT, {1.0, 1.0, 1.0, 0.0});

  const float floats[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  EXPECT_EQ(std::memcmp(binding.parameterBlock, floats, sizeof floats), 0);
  // Starts at byte 16, just behind the four floats, and goes to the end of the block.
  for (std::size_t i = sizeof floats; i < PARAMETER_BLOCK_SIZE; ++i) {
    ASSERT_EQ(binding.parameterBlock[i], 0xA5) << "byte " << i;
  }
  // Handed over as GL_FRONT_AND_BACK, whatever face the caller gave.
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"glMaterialfv(1032, 4608, {1, 1, 1, 0})"});

  call::glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, {0.5, -0.25, 2, 1});
  EXPECT_EQ(fake::journal().back(), "glMaterialfv(1032, 4610, {0.5, -0.25, 2, 1})");
  // The second call must reuse the start of the block: had it put its floats behind the first
  // four, byte 16 would have changed.
  EXPECT_EQ(binding.parameterBlock[16], 0xA5);
}

TEST(CallLayer, ResultsAreHandedBack) {
  fake::installAndBind();
  // Makes BeginPaint give 0 while the two calls after it give 1, so both values are seen to come
  // through.
  fake::results().beginPaint = 0;
  PAINTSTRUCT paint{};
  EXPECT_EQ(call::BeginPaint(fake::WINDOW, &paint), 0);
  EXPECT_EQ(call::SwapBuffers(fake::DEVICE_CONTEXT), 1);
  EXPECT_EQ(call::PostMessageA(fake::WINDOW, WM_DESTROY, 0, 0), 1);
}

}  // namespace
