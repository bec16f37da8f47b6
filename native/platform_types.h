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

// Edges, not a size: the window system treats right and bottom as one past the last pixel, so a
// width is right - left, and 0 to 640 covers columns 0 to 639.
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

// On 64-bit Windows the compiler pads 4 bytes after message, to align wParam at offset 16, and 4
// more after pt, which gives 48 bytes; the 32-bit record is 28 with no padding.
struct MSG {
  Handle hwnd;
  std::uint32_t message;
  WParam wParam;
  LParam lParam;
  std::uint32_t time;
  POINT pt;
};

// BeginPaint fills this and the matching EndPaint takes the same record back, so it has to live
// unchanged between the two. The 64-bit fields add up to 68 bytes and are rounded to 72 for the
// 8-byte handle.
struct PAINTSTRUCT {
  Handle hdc;
  std::int32_t fErase;
  RECT rcPaint;
  std::int32_t fRestore;
  std::int32_t fIncUpdate;
  std::uint8_t rgbReserved[32];
};

struct WNDCLASSEXA {
  // Must hold sizeof(WNDCLASSEXA) before the class is registered; the system tells the record's
  // version by it.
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

// Twenty single bytes sit between the 8-byte start and the three masks, so the masks fall on
// offset 28 and the record is 40 bytes on either bitness without padding.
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

// These checks catch a wrong width or missing field at compile time, but not two fields of equal
// width swapped, so the order has to be kept by hand.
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
// Ends the message loop: it is taken from the queue and is not dispatched to a window procedure.
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
// Sent only to windows whose class has CS_DBLCLKS, in place of the second WM_LBUTTONDOWN: down,
// up, double click, up.
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
// The signed wheel distance is the high word of wParam, and the position in lParam is in screen
// coordinates, unlike that of the other mouse messages here.
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// Also arrives when the window releases the capture itself, so a handler that ends a drag can run
// after an ordinary button release.
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;

// The mouse messages' key states, and a notch of the wheel.
constexpr WParam MK_LBUTTON = 0x0001;
constexpr WParam MK_RBUTTON = 0x0002;
constexpr WParam MK_SHIFT = 0x0004;
// A finer wheel may report less than this at a time, so distances have to be summed before
// dividing: three turns of 40 make one notch.
constexpr std::int32_t WHEEL_DELTA = 120;

// Virtual-key codes.
constexpr WParam VK_SHIFT = 0x10;
constexpr WParam VK_ESCAPE = 0x1B;
constexpr WParam VK_SPACE = 0x20;
constexpr WParam VK_PRIOR = 0x21;  // Page Up
constexpr WParam VK_NEXT = 0x22;   // Page Down
constexpr WParam VK_HOME = 0x24;
constexpr WParam VK_LEFT = 0x25;
constexpr WParam VK_UP = 0x26;
constexpr WParam VK_RIGHT = 0x27;
constexpr WParam VK_DOWN = 0x28;
constexpr WParam VK_F1 = 0x70;
constexpr WParam VK_F5 = 0x74;

// Window system values.
constexpr std::uint32_t CS_OWNDC = 0x0020;
constexpr std::uint32_t PM_NOREMOVE = 0;
constexpr std::uint32_t PM_REMOVE = 1;
constexpr std::int32_t SW_SHOW = 5;
// A resource number passed where a name pointer is expected, hence the pointer-wide type. Icons
// and cursors are numbered separately, so IDC_ARROW can have the same value.
constexpr std::intptr_t IDI_APPLICATION = 32512;
constexpr std::intptr_t IDC_ARROW = 32512;
// An index of a stock object, not a brush handle: it has to go through GetStockObject before it
// can serve as hbrBackground.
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
// Same number as GL_COLOR_BUFFER_BIT: OpenGL values have meaning only for the parameter they are
// passed to, so the compiler can't catch a mix-up.
constexpr std::uint32_t GL_LIGHT0 = 0x4000;
constexpr std::uint32_t GL_LIGHT1 = 0x4001;
constexpr std::uint32_t GL_UNSIGNED_BYTE = 0x1401;
constexpr std::uint32_t GL_RGB = 0x1907;
constexpr std::uint32_t GL_LINEAR = 0x2601;
// Valid for the minifying filter only, and needs a complete set of mipmap levels; without them the
// texture is treated as if texturing were off.
constexpr std::uint32_t GL_LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr std::uint32_t GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr std::uint32_t GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr std::uint32_t GL_TEXTURE_WRAP_S = 0x2802;
constexpr std::uint32_t GL_TEXTURE_WRAP_T = 0x2803;
// Came with OpenGL 1.2, so a plain 1.1 context rejects it with GL_INVALID_ENUM, although setting
// it needs no entry point beyond glTexParameteri.
constexpr std::uint32_t GL_CLAMP_TO_EDGE = 0x812F;

// Build S's mouse, menus, Open dialog and overlay.

// The Open dialog's record (OPENFILENAMEA), with the fields of Windows 2000
// on, so that the dialog shows its places bar.
struct OPENFILENAMEA {
  // The size also selects the dialog's version, so it must count the last three fields: 88 bytes
  // on 32-bit Windows, against 76 without them.
  std::uint32_t lStructSize;
  Handle hwndOwner;
  Handle hInstance;
  // Pairs of label and pattern, each ended by a zero byte, with one more zero after the last pair;
  // nFilterIndex counts these pairs from 1.
  const char* lpstrFilter;
  char* lpstrCustomFilter;
  std::uint32_t nMaxCustFilter;
  std::uint32_t nFilterIndex;
  // Read as the initial name and overwritten with the chosen path, so it must be writable, hold
  // nMaxFile characters and start with a zero byte when no name is proposed.
  char* lpstrFile;
  std::uint32_t nMaxFile;
  char* lpstrFileTitle;
  std::uint32_t nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  std::uint32_t Flags;
  // Offsets into lpstrFile counted from 0: for C:\dir\a.txt the name starts at 7 and the
  // extension, after its dot, at 9.
  std::uint16_t nFileOffset;
  std::uint16_t nFileExtension;
  const char* lpstrDefExt;
  LParam lCustData;
  void* lpfnHook;
  const char* lpTemplateName;
  void* pvReserved;
  std::uint32_t dwReserved;
  std::uint32_t FlagsEx;
};
static_assert(sizeof(OPENFILENAMEA) == (sizeof(void*) == 4 ? 88 : 152));

// The explorer's window, menu bar, Open dialog and overlay font.
constexpr std::uint32_t CS_DBLCLKS = 0x0008;
constexpr std::uint32_t MF_STRING = 0x0000;
// Zero, like MF_STRING and MF_BYCOMMAND, so it can't be tested with a bit mask; an item is
// unchecked when MF_CHECKED is absent.
constexpr std::uint32_t MF_UNCHECKED = 0x0000;
constexpr std::uint32_t MF_CHECKED = 0x0008;
constexpr std::uint32_t MF_POPUP = 0x0010;
constexpr std::uint32_t MF_SEPARATOR = 0x0800;
constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;
constexpr std::uint32_t OFN_NOCHANGEDIR = 0x00000008;
constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x00000800;
constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
constexpr std::uint32_t OFN_EXPLORER = 0x00080000;
constexpr std::int32_t FW_NORMAL = 400;
constexpr std::uint32_t ANSI_CHARSET = 0;
constexpr std::uint32_t DEFAULT_QUALITY = 0;
constexpr std::uint32_t ANTIALIASED_QUALITY = 4;

constexpr std::uint32_t GL_TRIANGLES = 4;
// Yields four floats from glGetFloatv, so the caller's array needs room for four, not the single
// one that a limit takes.
constexpr std::uint32_t GL_CURRENT_RASTER_POSITION = 0x0B07;
// Rows read back from OpenGL start at multiples of this, 4 by default: five GL_RGB byte pixels
// take 15 bytes and are padded to 16, while GL_RGBA byte rows need no padding at that default.
constexpr std::uint32_t GL_PACK_ALIGNMENT = 0x0D05;
constexpr std::uint32_t GL_RGBA = 0x1908;
