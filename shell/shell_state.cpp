// The shell's one state record: the window style and text block set while
// the libraries are bound, then the record's start values and the four
// handles of the window-class defaults.
#include "shell_state.h"

#include "entry_points.h"

ShellState shell;

namespace {

// WS_OVERLAPPEDWINDOW OR WS_CLIPSIBLINGS OR WS_CLIPCHILDREN
constexpr std::uint32_t ENGINE_WINDOW_STYLE = 0x06CF0000;

// The window-text block lives for the whole process; the record points at it.
std::array<char, WINDOW_TEXT_BLOCK_SIZE> windowTextStorage{};

}  // namespace

void prepareShellDuringBinding() {
  shell.windowStyle = ENGINE_WINDOW_STYLE;
  windowTextStorage.fill('\0');
  shell.windowTextBlock = windowTextStorage.data();
}

void initWindowShell() {
  ShellState started;  // the start values
  started.windowStyle = shell.windowStyle;
  started.windowTextBlock = shell.windowTextBlock;
  shell = started;

  // The four handles, in this order: large icon, cursor, brush, small icon.
  shell.windowClassDefaults[CLASS_ICON_FIELD] = bound.LoadIconA(0, IDI_APPLICATION);
  shell.windowClassDefaults[CLASS_CURSOR_FIELD] = bound.LoadCursorA(0, IDC_ARROW);
  shell.windowClassDefaults[CLASS_BRUSH_FIELD] = bound.GetStockObject(BLACK_BRUSH);
  shell.windowClassDefaults[CLASS_SMALL_ICON_FIELD] = bound.LoadIconA(0, IDI_APPLICATION);
}
