// The graphics state that every frame relies on: clear colour, lights,
// shininess, blending, texturing, shading, the perspective frustum and the
// viewport; and the window text of the shown window.
#pragma once

// Runs each time the window is shown, with the rendering context current and
// the shell's windowHandle set; leaves the model-view matrix mode current.
void initRenderState();
