// Build S's state as a viewer to explore with: the options it was started
// with, the shown file, the camera over the landscape, the drag and the
// turntable, what the overlay shows, and whether a frame is wanted. One
// record for the run; builds A, B and C never touch it.
#pragma once

#include <array>
#include <cstdint>

#include "explorer_options.h"
#include "file_path.h"
#include "orbit_camera.h"
#include "platform_types.h"
#include "terrain_file.h"

// The characters the overlay's bitmap font holds, from the space on.
constexpr std::uint32_t FIRST_GLYPH = 32;
constexpr std::uint32_t GLYPH_COUNT = 224;

// The overlay's font: display lists made once by wglUseFontBitmapsA, and how
// far each character moves the raster position.
struct OverlayFont {
  bool prepared = false;  // tried, with or without success
  bool ready = false;     // the lists exist
  std::uint32_t listBase = 0;
  std::array<float, GLYPH_COUNT> advance{};
};

enum class Drag : std::uint8_t { NONE, ORBIT, PAN };

struct ExplorerState {
  Build build{};
  ExplorerOptions options;
  FilePath shownFile;  // as it was named on the command line or in the Open dialog

  OrbitCamera camera;
  Landscape landscape;
  OrbitView view;  // the view of the frame being drawn, or of the last one
  // The camera as the framing left it: a window of another size frames again.
  bool framed = true;
  bool minimised = false;
  int exaggerationStep = 0;  // the exaggeration is 1.25 to this power, within its bounds

  bool turntable = true;
  bool ticking = false;  // the turntable's last time is known
  std::uint32_t lastTick = 0;

  Drag drag = Drag::NONE;
  WParam dragButton = 0;  // MK_LBUTTON or MK_RBUTTON: the button whose release ends it
  Pixel dragFrom;
  Grab grab;
  bool cursorSeen = false;
  Pixel cursor;  // the last mouse position, which the wheel zooms at

  bool inputSeen = false;
  bool hintShown = true;
  bool helpShown = false;
  bool frameWanted = true;

  Handle viewMenu = 0;
  bool windowPrepared = false;  // menu, font and size, at the first show
  OverlayFont font;

  bool shotPending = false;
  int exitStatus = 0;
};
extern ExplorerState explorer;
