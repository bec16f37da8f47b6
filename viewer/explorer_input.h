// Build S's window procedure: its own rows for the mouse (a drag captured,
// the wheel, the double-click), the keys, the menu's commands and the
// window's first show, turned into changes of the camera and the overlay;
// everything else (the render state, the viewport, Esc, close) goes to the
// one WndProc, so the rows of builds A, B and C stay in one place.
#pragma once

#include <cstdint>

#include "platform_types.h"

LResult HALDRUN_API ExplorerProc(Handle window, std::uint32_t message, WParam wParam, LParam lParam);

// The camera at the view that the options ask for (--view, --at), or framed,
// in the shape of the camera's viewport: what the window's first show does,
// and what a benchmark does to stand where S stands.
void placeCameraAsAsked();
