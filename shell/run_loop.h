// The shell's run routine: window, context, the polling loop, teardown.
#pragma once

#include <string_view>

#include "platform_types.h"

// Creates and shows the window, then drains every waiting message of the
// window before each frame drawn through the display hook, until the quit
// message; draws one last frame, tears down and returns 0. `width` and
// `height` are taken as the engine's interface has them but do not reach the
// window, which is always created 500 x 500.
int runEngine(WindowProcedure windowProcedure, std::string_view title, double width,
              double height);
