// The shell's one state record and its start values: the window style and
// text block set while the libraries are bound, then the defaults of the
// window-class and pixel-format records and the empty hook table.
#include "shell_state.h"

#include <algorithm>
#include <string_view>

#include "entry_points.h"

ShellState shell;

namespace {

// WS_OVERLAPPEDWINDOW OR WS_CLIPSIBLINGS OR WS_CLIPCHILDREN
constexpr std::uint32_t ENGINE_WINDOW_STYLE = 0x06CF0000;
constexpr std::string_view TITLE_PLACEHOLDER = "THE TITLE OF YOUR APPLICATION   ";
static_assert(TITLE_PLACEHOLDER.size() == TITLE_CAPACITY);

// The window-text block lives for the whole process; the record points at it.
std::array<char, WINDOW_TEXT_BLOCK_SIZE> windowTextStorage{};

}  // namespace

void prepareShellDuringBinding() {
  shell.windowStyle = ENGINE_WINDOW_STYLE;
  windowTextStorage.fill('\0');
  shell.windowTextBlock = windowTextStorage.data();
}

void initWindowShell() {
  shell.instanceHandle = 0;
  shell.windowHandle = -1;
  shell.deviceContext = 0;
  shell.engineFlags = 0;
  shell.titleBuffer.fill('\0');
  std::copy(TITLE_PLACEHOLDER.begin(), TITLE_PLACEHOLDER.end(), shell.titleBuffer.begin());

  // The four handles, in this order: large icon, cursor, brush, small icon.
  const Handle icon = bound.LoadIconA(0, IDI_APPLICATION);
  const Handle cursor = bound.LoadCursorA(0, IDC_ARROW);
  const Handle brush = bound.GetStockObject(BLACK_BRUSH);
  const Handle smallIcon = bound.LoadIconA(0, IDI_APPLICATION);

  // cbSize, lpfnWndProc, hInstance and lpszClassName are the engine's own.
  shell.windowClassDefaults = {FIELD_UNSET, CS_OWNDC, FIELD_UNSET, 0,     0, FIELD_UNSET,
                               icon,        cursor,   brush,       0,     FIELD_UNSET, smallIcon};
  shell.windowClassOverrides.fill(FIELD_UNSET);

  constexpr std::intptr_t U = FIELD_UNSET;
  shell.pixelFormatDefaults = {
      U, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL,  // nSize, nVersion, dwFlags
      U, 16,                                          // iPixelType, cColorBits
      U, U, U, U, U, U, U, U,                         // red, green, blue, alpha bits and shifts
      U, U, U, U, U,                                  // accumulation bits
      16, U, U, U, U,                                 // depth, stencil, aux, layer type, reserved
      0, U, U,                                        // layer, visible and damage masks
  };
  shell.pixelFormatOverrides.fill(FIELD_UNSET);

  shell.displayHook = HOOK_NONE;
  shell.continuousRedraw = false;
}
