// Build S's choice between its two surfaces, and the detail drawer's view
// taken from the frame's.
#include "explorer_surface.h"

#include <cstddef>

#include "binding.h"
#include "detail_drawer.h"
#include "entry_points.h"
#include "explorer_frame.h"
#include "explorer_state.h"
#include "orbit_camera.h"
#include "scene.h"
#include "shaded_surface.h"

namespace {

StoredGrid sceneGrid() { return {scene.heights, scene.columnCount, scene.rowCount}; }

// The shown terrain's colours, which both surfaces draw with.
GridColours shownColours;

// Another terrain's colours, in the range of its landscape; the last
// terrain's given up first, so that the two are never held at once.
void colourShownTerrain() {
  shownColours = GridColours{};
  shownColours = gridColours(sceneGrid(), explorer.landscape.range);
}

// Whether the whole landscape is seen no larger than framed: at the framing,
// or as far as the framed distance or farther, where the one surface of at
// most 256 points a side is within a pixel as it is at the opening view. A
// view given as DISTANCE 1 is so drawn as the framed view it equals.
bool seenWhole(const ExplorerState& state, const OrbitView& view) {
  if (state.framed) return true;
  const double unit = framedUnit(state.landscape, view.aspect);
  return state.camera.distance >= unit * (1 - 1e-9);
}

}  // namespace

DetailView detailViewOf(const OrbitView& view, bool fullDetail) {
  DetailView detail;
  // The shown surface is the drawer's lifted by base x (1 - e); the
  // model-view's second column carries the scale e, which the drawer's
  // heights already hold.
  const double lift = view.base * (1 - view.exaggeration);
  detail.eye = {view.eye[0], view.eye[1] - lift, view.eye[2]};
  for (std::size_t k = 0; k < 16; ++k) {
    const double scale = k >= 4 && k < 8 ? view.exaggeration : 1;
    detail.projection[k] = static_cast<float>(view.projection[k]);
    detail.modelView[k] = static_cast<float>(view.modelView[k] / scale);
  }
  detail.viewportWidth = view.viewportWidth;
  detail.viewportHeight = view.viewportHeight;
  detail.exaggeration = view.exaggeration;
  detail.fullDetail = fullDetail;
  return detail;
}

void adoptExplorerSurface() {
  colourShownTerrain();
  prepareShadedSurface(shownColours);
  adoptDetailSurface(shownColours);
}

void prepareExplorerSurface() { setUpShadedSurface(); }

void drawExplorerSurface() {
  const ExplorerState& state = explorer;
  const OrbitView& view = explorerView();
  if (seenWhole(state, view) && !state.options.fullDetail) {
    bound.glScalef(1, static_cast<float>(view.exaggeration), 1);
    drawShadedSurface();
    return;
  }
  if (!detailDrawer.setUp) setUpDetailSurface();
  drawDetailSurface(detailViewOf(view, state.options.fullDetail));
}

void replaceExplorerSurface() {
  colourShownTerrain();
  replaceShadedSurface(shownColours);
  adoptDetailSurface(shownColours);
}
