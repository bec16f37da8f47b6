// The fake platform: an in-process stand-in for the seven system libraries
// and the process seam. Every entry point that the program calls is a fake
// that appends the call, with its arguments, to one shared journal; the
// entry points that are only bound share one no-op. A test can withhold a
// library or a name, script results, queue window messages, and read the
// journal.
//
// Journal lines read like calls: `glVertex3f(1, 2.5, -128)`,
// `CreateWindowExA(0, "OpenGL", "Korvo Engine (Esc to quit)", 0x06CF0000, 20, 20, 500, 500, 0, 0, 4096, 0)`.
// Numbers are written in their shortest exact form (std::to_chars: floats as
// floats, doubles as doubles), strings in double quotes, style and flag words
// as 0x%08X where noted in the fake, handles and record addresses as decimal
// integers (the fake's handles are fixed numbers, below).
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

// Queues a window message for PeekMessageA / GetMessageA, visible once
// `afterFrames` frames have been presented (SwapBuffers calls). WM_QUIT makes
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

// Bytes of the last records handed over.
std::vector<unsigned char> registeredClassBytes();   // RegisterClassExA
std::vector<unsigned char> pixelFormatBytes();       // ChoosePixelFormat

// Everything written to the error output.
const std::string& errorOutput();

// Runs `body` until the program ends through the seam's exit; returns the
// exit status, or -1 when `body` returned without ending the program.
int runToExit(const std::function<void()>& body);

// Formats a number as the journal does.
std::string number(double value);
std::string number(float value);

}  // namespace fake
