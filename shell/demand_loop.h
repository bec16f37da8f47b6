// The shell's run loop for a viewer that draws on demand: the window and
// its context as runEngine makes them, then frames only while the viewer
// wants them, and a wait for the next message when it wants none, so a
// still picture costs no processor time.
#pragma once

#include <string_view>

#include "platform_types.h"

// Creates and shows the window, then until the quit message: while
// `wantsFrames` says so, handles every waiting message and draws a frame
// through the display hook, as runEngine does; otherwise waits in
// GetMessageA for the next message and handles it. Tears down and returns 0.
int runEngineOnDemand(WindowProcedure windowProcedure, std::string_view title, bool (*wantsFrames)());
