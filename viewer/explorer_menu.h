// Build S's menu bar: File (Open..., Reload, Exit), View (Frame landscape,
// Turntable, Exaggeration up and down) and Help (Mouse and keys), each item
// naming its key.
#pragma once

#include <cstdint>

#include "platform_types.h"

// The commands that WM_COMMAND brings, in the low word of its wParam.
enum class MenuCommand : std::uint16_t {
  OPEN = 101,
  RELOAD = 102,
  EXIT = 103,
  FRAME = 201,
  TURNTABLE = 202,
  EXAGGERATE_MORE = 203,
  EXAGGERATE_LESS = 204,
  KEYS = 301,
};

// Makes the bar and sets it on the window; the Turntable item is checked
// as the turntable is.
void setExplorerMenu(Handle window);

// The Turntable item's check mark, as the turntable is now.
void showTurntableCheck();
