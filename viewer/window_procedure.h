// The viewer's window procedure: render-state set-up on showing, painting,
// the viewport on resizing, the keyboard controls and the end of the program.
#pragma once

#include <cstdint>

#include "platform_types.h"

// The window class's own procedure, with the system's signature and calling
// convention: 0 for every message it handles, DefWindowProcA's result for the
// rest.
LResult HALDRUN_API WndProc(Handle window, std::uint32_t message, WParam wParam, LParam lParam);

// Paints the window with `draw` between BeginPaint and EndPaint. A failed
// BeginPaint is reported and ends the run through the quit message; the
// frame is still drawn and the paint still ended.
void paintWith(Handle window, void (*draw)());
