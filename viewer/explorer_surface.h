// Build S's terrain drawer: the framed view (the whole landscape, which a
// window cannot show finer than the shaded surface's one mesh) through the
// shaded surface's single list; every other view, and the reference picture
// of --detail full, through the chunked detail drawer at the view the frame
// keeps (explorerView()).
#pragma once

#include "detail_selection.h"
#include "orbit_camera.h"

// The terrain in the scene adopted by both surfaces; no window yet.
void adoptExplorerSurface();

// At render-state set-up: the shaded surface's texture and list. The detail
// drawer asks the context for its names at the first frame that needs it.
void prepareExplorerSurface();

// The terrain of one frame, after the frame has set the view without the
// exaggeration's scale (the detail drawer's lists hold it in their heights).
void drawExplorerSurface();

// Another terrain in the scene, with the rendering context current.
void replaceExplorerSurface();

// The detail drawer's view of a frame: the shown eye and model-view taken
// back to the drawer's units, whose heights are the exaggeration times the
// file's without the lift about the landscape's base.
DetailView detailViewOf(const OrbitView& view, bool fullDetail);
