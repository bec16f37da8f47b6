// The viewer's frame: material, view, the sweep of the viewpoint, the
// terrain grid, the axis cross and the cube outline, drawn from the scene
// state into the current rendering context.
#pragma once

// Draws one frame without presenting it. Expects the model-view matrix mode
// and leaves the model-view matrix as it found it.
void drawFrame();

// The display hook: draws one frame and presents it on the shell's device
// context.
void display();
