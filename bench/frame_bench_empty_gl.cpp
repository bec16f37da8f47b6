// Empty OpenGL, GLU and SwapBuffers functions with the bound signatures, for
// the frame benchmark: every call costs exactly one call through a pointer.
#include "frame_bench_empty_gl.h"

#include <array>
#include <cstdint>

#include "binding.h"
#include "entry_points.h"

namespace {

// Once pointBoundAtEmptyGl has run, the call layer's wrappers for these entry points do their
// argument conversions and then land in functions that do nothing, so no library has to be loaded;
// it must run before the first such wrapper call.
std::array<unsigned char, PARAMETER_BLOCK_SIZE> parameterBlock{};

void HALDRUN_API emptyClear(std::uint32_t) {}
void HALDRUN_API emptyNoArguments() {}
void HALDRUN_API emptyMaterialfv(std::int32_t, std::int32_t, const float*) {}
void HALDRUN_API emptyThreeFloats(float, float, float) {}
void HALDRUN_API emptyTwoFloats(float, float) {}
void HALDRUN_API emptyLookAt(double, double, double, double, double, double, double, double,
                             double) {}
void HALDRUN_API emptyPolygonMode(std::int32_t, std::int32_t) {}
void HALDRUN_API emptyBegin(std::uint32_t) {}
// Nonzero is how SwapBuffers reports success.
std::int32_t HALDRUN_API emptySwapBuffers(Handle) { return 1; }

}  // namespace

void pointBoundAtEmptyGl() {
  // call::glMaterialfv writes four floats (16 bytes) through this pointer before its bound call,
  // so it must not stay null even though emptyMaterialfv ignores the data.
  binding.parameterBlock = parameterBlock.data();
  bound.glClear = emptyClear;
  bound.glPushMatrix = emptyNoArguments;
  bound.glPopMatrix = emptyNoArguments;
  bound.glLoadIdentity = emptyNoArguments;
  bound.glEnd = emptyNoArguments;
  bound.glMaterialfv = emptyMaterialfv;
  bound.glColor3f = emptyThreeFloats;
  bound.glVertex3f = emptyThreeFloats;
  bound.glNormal3f = emptyThreeFloats;
  bound.glTexCoord2f = emptyTwoFloats;
  bound.gluLookAt = emptyLookAt;
  bound.glPolygonMode = emptyPolygonMode;
  bound.glBegin = emptyBegin;
  // Entries not assigned here, such as glEnable, keep what they held, so a frame that uses another
  // wrapper needs its own assignment.
  bound.SwapBuffers = emptySwapBuffers;
}
