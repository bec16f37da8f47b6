// The shell's run routine: window, context, the polling loop, teardown.
#pragma once

#include <string_view>

#include "platform_types.h"

// Resets the message record, takes the engine flags' redraw bit, creates the
// window and its rendering context and shows the window: the opening of
// every run loop. Returns the rendering context, for the teardown.
Handle openEngineWindow(WindowProcedure windowProcedure, std::string_view title);

// Creates and shows the window, then drains every waiting message of the
// window before each frame drawn through the display hook, until the quit
// message; draws one last frame, tears down and returns 0. `width` and
// `height` are taken as the engine's interface has them but do not reach the
// window, which is always created 500 x 500.
int runEngine(WindowProcedure windowProcedure, std::string_view title, double width,
              double height);
