// Platform types, records and constants of the window system and OpenGL,
// declared from their documented numbers so that nothing outside the process
// seam includes <windows.h>.
//
// Handles, addresses, WPARAM, LPARAM and LRESULT are pointer-wide: 32 bits on
// 32-bit Windows, 64 bits on 64-bit Windows, where a 32-bit handle or address
// would be truncated. Records take the layout and size of the platform's ABI.
#pragma once

#include <cstddef>
#include <cstdint>

#include "handle_types.h"

struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

struct POINT {
  std::int32_t x;
  std::int32_t y;
};

struct MSG {
  Handle hwnd;
  std::uint32_t message;
  WParam wParam;
  LParam lParam;
  std::uint32_t time;
  POINT pt;
};

struct PAINTSTRUCT {
  Handle hdc;
  std::int32_t fErase;
  RECT rcPaint;
  std::int32_t fRestore;
  std::int32_t fIncUpdate;
  std::uint8_t rgbReserved[32];
};

struct WNDCLASSEXA {
  std::uint32_t cbSize;
  std::uint32_t style;
  WindowProcedure lpfnWndProc;
  std::int32_t cbClsExtra;
  std::int32_t cbWndExtra;
  Handle hInstance;
  Handle hIcon;
  Handle hCursor;
  Handle hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  Handle hIconSm;
};

struct PIXELFORMATDESCRIPTOR {
  std::uint16_t nSize;
  std::uint16_t nVersion;
  std::uint32_t dwFlags;
  std::uint8_t iPixelType;
  std::uint8_t cColorBits;
  std::uint8_t cRedBits;
  std::uint8_t cRedShift;
  std::uint8_t cGreenBits;
  std::uint8_t cGreenShift;
  std::uint8_t cBlueBits;
  std::uint8_t cBlueShift;
  std::uint8_t cAlphaBits;
  std::uint8_t cAlphaShift;
  std::uint8_t cAccumBits;
  std::uint8_t cAccumRedBits;
  std::uint8_t cAccumGreenBits;
  std::uint8_t cAccumBlueBits;
  std::uint8_t cAccumAlphaBits;
  std::uint8_t cDepthBits;
  std::uint8_t cStencilBits;
  std::uint8_t cAuxBuffers;
  std::uint8_t iLayerType;
  std::uint8_t bReserved;
  std::uint32_t dwLayerMask;
  std::uint32_t dwVisibleMask;
  std::uint32_t dwDamageMask;
};

static_assert(sizeof(RECT) == 16);
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
static_assert(sizeof(MSG) == (sizeof(void*) == 4 ? 28 : 48));
static_assert(sizeof(PAINTSTRUCT) == (sizeof(void*) == 4 ? 64 : 72));
static_assert(sizeof(WNDCLASSEXA) == (sizeof(void*) == 4 ? 48 : 80));

// Window messages.
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;

// Virtual-key codes.
constexpr WParam VK_ESCAPE = 0x1B;
constexpr WParam VK_LEFT = 0x25;
constexpr WParam VK_UP = 0x26;
constexpr WParam VK_RIGHT = 0x27;
constexpr WParam VK_DOWN = 0x28;

// Window system values.
constexpr std::uint32_t CS_OWNDC = 0x0020;
constexpr std::uint32_t PM_NOREMOVE = 0;
constexpr std::uint32_t PM_REMOVE = 1;
constexpr std::int32_t SW_SHOW = 5;
constexpr std::intptr_t IDI_APPLICATION = 32512;
constexpr std::intptr_t IDC_ARROW = 32512;
constexpr std::int32_t BLACK_BRUSH = 4;
constexpr std::int32_t MB_ICONERROR = 0x10;
constexpr std::int32_t MB_ICONINFORMATION = 0x40;
constexpr std::int32_t MB_TASKMODAL = 0x2000;
constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x01;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x04;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x20;

// OpenGL enumerations.
constexpr std::uint32_t GL_LINES = 1;
constexpr std::uint32_t GL_TRIANGLE_STRIP = 5;
constexpr std::uint32_t GL_QUADS = 7;
constexpr std::uint32_t GL_ONE = 1;
constexpr std::uint32_t GL_DEPTH_BUFFER_BIT = 0x0100;
constexpr std::uint32_t GL_LEQUAL = 0x0203;
constexpr std::uint32_t GL_SRC_ALPHA = 0x0302;
constexpr std::uint32_t GL_FRONT = 0x0404;
constexpr std::uint32_t GL_FRONT_AND_BACK = 0x0408;
constexpr std::uint32_t GL_CULL_FACE = 0x0B44;
constexpr std::uint32_t GL_LIGHTING = 0x0B50;
constexpr std::uint32_t GL_DEPTH_TEST = 0x0B71;
constexpr std::uint32_t GL_BLEND = 0x0BE2;
constexpr std::uint32_t GL_PERSPECTIVE_CORRECTION_HINT = 0x0C50;
constexpr std::uint32_t GL_MAX_TEXTURE_SIZE = 0x0D33;
constexpr std::uint32_t GL_TEXTURE_2D = 0x0DE1;
constexpr std::uint32_t GL_NICEST = 0x1102;
constexpr std::uint32_t GL_AMBIENT = 0x1200;
constexpr std::uint32_t GL_SPECULAR = 0x1202;
constexpr std::uint32_t GL_COMPILE = 0x1300;
constexpr std::uint32_t GL_SHININESS = 0x1601;
constexpr std::uint32_t GL_MODELVIEW = 0x1700;
constexpr std::uint32_t GL_PROJECTION = 0x1701;
constexpr std::uint32_t GL_LINE = 0x1B01;
constexpr std::uint32_t GL_FILL = 0x1B02;
constexpr std::uint32_t GL_SMOOTH = 0x1D01;
constexpr std::uint32_t GL_COLOR_BUFFER_BIT = 0x4000;
constexpr std::uint32_t GL_LIGHT0 = 0x4000;
constexpr std::uint32_t GL_LIGHT1 = 0x4001;
constexpr std::uint32_t GL_UNSIGNED_BYTE = 0x1401;
constexpr std::uint32_t GL_RGB = 0x1907;
constexpr std::uint32_t GL_LINEAR = 0x2601;
constexpr std::uint32_t GL_LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr std::uint32_t GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr std::uint32_t GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr std::uint32_t GL_TEXTURE_WRAP_S = 0x2802;
constexpr std::uint32_t GL_TEXTURE_WRAP_T = 0x2803;
constexpr std::uint32_t GL_CLAMP_TO_EDGE = 0x812F;
