// The call layer: thin wrappers through which the viewer and the shell's
// window services make their graphics and window-system calls. Each converts
// the caller's double-precision numbers to the bound types (integers by
// truncation toward zero, floats by rounding), passes the fixed arguments
// that the system always uses whatever the caller gives, and inlines to the
// bound call.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "binding.h"
#include "entry_points.h"
#include "platform_types.h"

namespace call {

using Vec2 = std::array<double, 2>;
using Vec3 = std::array<double, 3>;
using Vec4 = std::array<double, 4>;

// Truncation toward zero, saturated at the ends of the range and 0 for NaN,
// so that no number can make the conversion undefined.
inline std::int32_t toInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

inline std::uint32_t toUint32(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

inline float toFloat(double value) { return static_cast<float>(value); }

// The bound pointer, read into a register before the call. NOTE: a call
// through a memory operand, which compilers otherwise emit, cost a third more
// per call than a load and a call through a register on the AMD EPYC
// measured; the load happens on every call either way.
template <typename Pointer>
inline Pointer fetched(const Pointer& pointer) {
  return *static_cast<const volatile Pointer*>(&pointer);
}

// Window system.

inline Handle BeginPaint(Handle window, PAINTSTRUCT* paint) {
  return fetched(bound.BeginPaint)(window, paint);
}
inline void EndPaint(Handle window, const PAINTSTRUCT* paint) {
  fetched(bound.EndPaint)(window, paint);
}
inline LResult DefWindowProcA(Handle window, std::uint32_t message, WParam wParam, LParam lParam) {
  return fetched(bound.DefWindowProcA)(window, message, wParam, lParam);
}
// The message is always WM_DESTROY.
inline std::int32_t PostMessageA(Handle window, std::uint32_t /*message*/, WParam wParam,
                                 LParam lParam) {
  return fetched(bound.PostMessageA)(window, WM_DESTROY, wParam, lParam);
}
// The exit code is always 0.
inline void PostQuitMessage(double /*exitCode*/ = 0) { fetched(bound.PostQuitMessage)(0); }
inline void SetWindowTextA(Handle window, const char* text) {
  fetched(bound.SetWindowTextA)(window, text);
}
inline std::int32_t SwapBuffers(Handle deviceContext) {
  return fetched(bound.SwapBuffers)(deviceContext);
}

// OpenGL and GLU.

inline void glBegin(double mode) { fetched(bound.glBegin)(toUint32(mode)); }
inline void glBindTexture(std::uint32_t target, std::uint32_t texture) {
  fetched(bound.glBindTexture)(target, texture);
}
// Writes `count` new texture names; names left as they were when there are none.
inline void glGenTextures(std::int32_t count, std::uint32_t* textures) {
  fetched(bound.glGenTextures)(count, textures);
}
inline void glTexParameteri(std::uint32_t target, std::uint32_t name, std::uint32_t value) {
  fetched(bound.glTexParameteri)(target, name, static_cast<std::int32_t>(value));
}
// The image and every smaller level, scaled to what the driver holds; the
// result is not examined.
inline void gluBuild2DMipmaps(std::uint32_t target, std::int32_t components, std::int64_t width,
                              std::int64_t height, std::uint32_t format, std::uint32_t type,
                              const void* data) {
  fetched(bound.gluBuild2DMipmaps)(target, components, static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height), format, type, data);
}
inline void glEnd() { fetched(bound.glEnd)(); }
inline void glCallList(std::uint32_t list) { fetched(bound.glCallList)(list); }
inline void glDepthFunc(double function) { fetched(bound.glDepthFunc)(toUint32(function)); }
inline void glDisable(double capability) { fetched(bound.glDisable)(toUint32(capability)); }
inline void glEndList() { fetched(bound.glEndList)(); }
// The first of `range` new display-list names; 0 when there are none.
inline std::uint32_t glGenLists(std::int32_t range) { return fetched(bound.glGenLists)(range); }
// Writes the state's numbers as floats from `values` on: one for a limit
// such as GL_MAX_TEXTURE_SIZE.
inline void glGetFloatv(std::uint32_t name, float* values) { fetched(bound.glGetFloatv)(name, values); }
inline void glNewList(std::uint32_t list, double mode) {
  fetched(bound.glNewList)(list, toUint32(mode));
}
// Always GL_SRC_ALPHA, GL_ONE.
inline void glBlendFunc(double /*source*/ = GL_SRC_ALPHA, double /*destination*/ = GL_ONE) {
  fetched(bound.glBlendFunc)(static_cast<std::int32_t>(GL_SRC_ALPHA),
                             static_cast<std::int32_t>(GL_ONE));
}
inline void glClear(double mask) { fetched(bound.glClear)(toUint32(mask)); }
inline void glClearColor(double red, double green, double blue, double alpha) {
  fetched(bound.glClearColor)(toFloat(red), toFloat(green), toFloat(blue), toFloat(alpha));
}
inline void glColor3f(const Vec3& colour) {
  fetched(bound.glColor3f)(toFloat(colour[0]), toFloat(colour[1]), toFloat(colour[2]));
}
inline void glEnable(double capability) { fetched(bound.glEnable)(toUint32(capability)); }
inline void glFrustum(double left, double right, double bottom, double top, double zNear,
                      double zFar) {
  fetched(bound.glFrustum)(left, right, bottom, top, zNear, zFar);
}
// Always GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST.
inline void glHint(double /*target*/ = GL_PERSPECTIVE_CORRECTION_HINT,
                   double /*mode*/ = GL_NICEST) {
  fetched(bound.glHint)(static_cast<std::int32_t>(GL_PERSPECTIVE_CORRECTION_HINT),
                        static_cast<std::int32_t>(GL_NICEST));
}
inline void glLoadIdentity() { fetched(bound.glLoadIdentity)(); }
// Always GL_FRONT, GL_SHININESS.
inline void glMaterialf(double /*face*/, double /*name*/, double value) {
  fetched(bound.glMaterialf)(GL_FRONT, GL_SHININESS, toFloat(value));
}
// Writes the four numbers as floats at offsets 0, 4, 8 and 12 of the
// parameter block and hands it over; the face is always GL_FRONT_AND_BACK.
inline void glMaterialfv(double /*face*/, double name, const Vec4& values) {
  unsigned char* block = binding.parameterBlock;
  for (std::size_t i = 0; i < 4; ++i) {
    const float value = toFloat(values[i]);
    std::memcpy(block + 4 * i, &value, sizeof value);
  }
  fetched(bound.glMaterialfv)(static_cast<std::int32_t>(GL_FRONT_AND_BACK), toInt32(name),
                              reinterpret_cast<const float*>(block));
}
inline void glMatrixMode(double mode) { fetched(bound.glMatrixMode)(toUint32(mode)); }
inline void glNormal3f(const Vec3& normal) {
  fetched(bound.glNormal3f)(toFloat(normal[0]), toFloat(normal[1]), toFloat(normal[2]));
}
inline void glPolygonMode(double face, double mode) {
  fetched(bound.glPolygonMode)(toInt32(face), toInt32(mode));
}
inline void glPopMatrix() { fetched(bound.glPopMatrix)(); }
inline void glPushMatrix() { fetched(bound.glPushMatrix)(); }
// Always GL_SMOOTH.
inline void glShadeModel(double /*mode*/ = GL_SMOOTH) { fetched(bound.glShadeModel)(GL_SMOOTH); }
inline void glTexCoord2f(const Vec2& coordinate) {
  fetched(bound.glTexCoord2f)(toFloat(coordinate[0]), toFloat(coordinate[1]));
}
inline void glTranslatef(const Vec3& offset) {
  fetched(bound.glTranslatef)(toFloat(offset[0]), toFloat(offset[1]), toFloat(offset[2]));
}
inline void glVertex3f(const Vec3& position) {
  fetched(bound.glVertex3f)(toFloat(position[0]), toFloat(position[1]), toFloat(position[2]));
}
// Always from the origin (0, 0).
inline void glViewport(double width, double height) {
  fetched(bound.glViewport)(0, 0, toInt32(width), toInt32(height));
}
inline void gluLookAt(const Vec3& eye, const Vec3& centre, const Vec3& up) {
  fetched(bound.gluLookAt)(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], up[0], up[1],
                           up[2]);
}

}  // namespace call
