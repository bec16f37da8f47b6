// The fake platform: an in-process stand-in for the seven system libraries
// and the process seam. Every entry point that the program calls is a fake
// that appends the call, with its arguments, to one shared journal; the
// entry points that are only bound share one no-op. A test can withhold a
// library or a name, script results, queue window messages, and read the
// journal.
//
// Journal lines read like calls: `glVertex3f(1, 2.5, -128)`,
// `CreateWindowExA(0, "OpenGL", "Korvo Engine (Esc to quit)", 0x06CF0000, 20, 20, 500, 500, 0, 0, 4096, 0)`.
// The formatting rules:
// - floats and doubles in their shortest exact form (std::to_chars: floats as
//   floats, doubles as doubles), as fake::number gives them: 1, 0.1, -0.5, 1e+20;
// - integers, handles and GL enumerations in decimal: glBegin(7), GetDC(8192);
// - the addresses of records and blocks handed over (MSG, PAINTSTRUCT, RECT,
//   WNDCLASSEXA, PIXELFORMATDESCRIPTOR) as decimal integers, nullptr as 0;
// - strings in double quotes, with \ " CR LF written as \\ \" \r \n; a null
//   string as 0;
// - CreateWindowExA's window style as 0x%08X (the only hexadecimal field);
// - glMaterialfv's values, read through its pointer, in braces:
//   `glMaterialfv(1032, 4608, {1, 1, 1, 0})`;
// - glCallLists' bytes as a string: `glCallLists(5, 5121, "north")`;
//   GetOpenFileNameA's record by its fields: owner, filter (its parts
//   joined by |), file buffer size, initial folder, title and flags.
// The seam journals `LoadLibraryA("gdi32.dll")`, `FreeLibrary("user32.dll")`,
// `GetModuleHandleA(0)`, `maskFloatingPointExceptions()`, `waitForEnter()`
// and `ExitProcess(1)`; name lookups go to lookups(), error output to
// errorOutput(). Every call of the window procedure that the fake makes
// (CreateWindowExA, ShowWindow, DestroyWindow, DispatchMessageA) is journaled
// right before it as `windowProcedure(8192, 24, 1, 0)`: window, message,
// wParam, lParam. "frame limit reached" marks the fake's own quit message.
//
// The window twin: RegisterClassExA keeps the record and its window
// procedure; CreateWindowExA sends WM_CREATE and WM_SIZE (the client size
// of results().clientRect in lParam) before it returns; ShowWindow sends
// WM_SHOWWINDOW (wParam 1); DestroyWindow sends WM_DESTROY. PostMessageA,
// PostQuitMessage and fake::postMessage append to one queue, read first in,
// first out; PeekMessageA and GetMessageA see the messages of the window
// asked for (0: any) and WM_QUIT, within the message range asked for (0, 0:
// all).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform_types.h"

namespace fake {

// The fake's fixed handles.
constexpr Handle MODULE_INSTANCE = 4096;
constexpr Handle WINDOW = 8192;
constexpr Handle DEVICE_CONTEXT = 12288;
constexpr Handle RENDERING_CONTEXT = 16384;
constexpr Handle ACTIVE_WINDOW = 0;
constexpr Handle ICON = 20480;          // LoadIconA
constexpr Handle CURSOR = 24576;        // LoadCursorA
constexpr Handle STOCK_OBJECT = 28672;  // GetStockObject
constexpr Handle MENU = 32768;          // CreateMenu and CreatePopupMenu: MENU, MENU + 1, ...
constexpr Handle FONT = 36864;          // CreateFontA
constexpr Handle SELECTED_BEFORE = 40960;  // SelectObject: the object it replaced
constexpr std::int32_t MENU_BAR_HEIGHT = 20;  // what SetMenu takes off the client area

// Thrown by the fake's exitProcess: the program never returns from its end.
struct Exit {
  int status;
};

// What the scripted entry points return; the defaults succeed.
struct Results {
  Handle beginPaint = DEVICE_CONTEXT;  // 0: BeginPaint fails
  std::int32_t choosePixelFormat = 1;  // 0: no pixel format
  std::int32_t setPixelFormat = 1;
  std::uint16_t registerClassEx = 0xC001;
  Handle createWindow = WINDOW;  // 0: CreateWindowExA fails
  RECT clientRect{0, 0, 484, 461};
  std::int32_t messageBoxResult = 1;  // IDOK
  std::uint32_t genLists = 1;         // 0: no display list to be had
  std::uint32_t genTextures = 1;      // 0: glGenTextures leaves the names as they were
  std::uint32_t time = 0;             // timeGetTime, in milliseconds
  Handle createFont = FONT;           // 0: no font to be had
  std::int32_t useFontBitmaps = 1;    // 0: wglUseFontBitmapsA fails
  float glyphWidth = 7;               // how far each character of glCallLists moves the raster
  bool spaceMoves = true;             // false: a space moves it not at all, as some systems' lists
  float largestTexture = 16384;       // what glGetFloatv answers for GL_MAX_TEXTURE_SIZE
};

// Installs the fake as the process seam and resets everything: every library
// present with every name, an empty journal, default results, no messages, a
// fresh binding and `bound`.
void install();

// Installs the fake and runs the whole binding through it (so that `bound`
// holds the fakes), then clears the journal.
void installAndBind();

// Binding failures.
void dropLibrary(std::string_view fileName);
void dropName(std::string_view fileName, std::string_view name);

Results& results();

// The window procedure that the fake's window sends its messages to, as
// RegisterClassExA sets it: for a test that calls a procedure itself.
void setWindowProcedure(WindowProcedure windowProcedure);

// Queues a window message of the fake's window for PeekMessageA / GetMessageA,
// visible once `afterFrames` more frames have been presented (SwapBuffers
// calls) from now. WM_QUIT (a message of no window) makes
// GetMessageA return 0. After `frameLimit()` frames without a quit message the
// fake posts one itself and journals "frame limit reached".
void postMessage(std::uint32_t message, WParam wParam = 0, LParam lParam = 0,
                 unsigned afterFrames = 0);
unsigned& frameLimit();
unsigned framesPresented();

// The journal of calls, in order.
const std::vector<std::string>& journal();
void clearJournal();
// The journal lines that start with `prefix`, e.g. "glVertex3f(".
std::vector<std::string> journalOf(std::string_view prefix);
// The name lookups, in order: `GetProcAddress("user32.dll", "MessageBoxA")`.
const std::vector<std::string>& lookups();

// Bytes of the last records handed over.
std::vector<unsigned char> registeredClassBytes();   // RegisterClassExA
std::vector<unsigned char> pixelFormatBytes();       // ChoosePixelFormat
std::vector<unsigned char> mipmapImageBytes();       // gluBuild2DMipmaps: RGB rows padded to 4 bytes

// GetOpenFileNameA's answer, "" (cancel) until a test sets it: the path chosen.
std::string& openFileAnswer();

// The byte that the fake's glReadPixels gives channel `channel` (0 red, 1
// green, 2 blue, 3 alpha) of the pixel at (x, y), from the bottom left.
unsigned char pixelByte(std::int32_t x, std::int32_t y, std::int32_t channel);

// Everything written to the error output.
const std::string& errorOutput();

// Runs `body` until the program ends through the seam's exit; returns the
// exit status, or -1 when `body` returned without ending the program.
int runToExit(const std::function<void()>& body);

// Formats a number as the journal does.
std::string number(double value);
std::string number(float value);

}  // namespace fake
