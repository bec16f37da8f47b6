// Build S's frame: the camera's perspective and view, the exaggeration, the
// terrain from the build's drawer and the overlay; and its display hook,
// which turns the turntable, takes a --shot picture, and presents the frame.
#pragma once

#include "orbit_camera.h"

// Draws one frame without presenting it, in the camera's viewport, and
// keeps its view as explorerView().
void drawExplorerFrame();

// The display hook of build S: the turntable moved on by the time since its
// last frame, then the frame presented (or the picture taken).
void displayExplorer();

// Whether the run loop should draw frames without waiting for a message:
// while the turntable turns, while a change waits for its frame, and until a
// picture is taken.
bool explorerWantsFrames();

// The view of the frame being drawn (of the last one between frames): what
// a drawer hands its geometry to the screen with.
const OrbitView& explorerView();
