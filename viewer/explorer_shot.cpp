// Taking the --shot picture.
#include "explorer_shot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "binding.h"
#include "call_layer.h"
#include "entry_points.h"
#include "explorer_frame.h"
#include "explorer_state.h"
#include "picture_file.h"
#include "platform_types.h"
#include "png_image.h"
#include "process.h"
#include "shell_state.h"

// Draws the same frame once for each tile, with the viewport shifted each time, and gathers the
// pixels in one RGB buffer that is encoded at the end. The size functions also serve runExplorer,
// which gives the camera the picture's shape before the terrain is shown. The outcome travels
// through the shared explorer state: a failed write sets the exit status, which is read after the
// run loop.
std::int32_t shotWidth() { return explorer.options.sizeGiven ? explorer.options.width : SHOT_SIZE; }
std::int32_t shotHeight() { return explorer.options.sizeGiven ? explorer.options.height : SHOT_SIZE; }

void takeShot() {
  ExplorerState& state = explorer;
  state.shotPending = false;
  const std::int32_t width = shotWidth();
  const std::int32_t height = shotHeight();
  state.camera.viewportWidth = width;
  state.camera.viewportHeight = height;
  bound.GetClientRect(shell.windowHandle, shell.clientRectBlock);
  // At least 1, because a client area of no size would make the loops below step by 0 and never
  // end.
  const std::int32_t tileWidth = std::max(1, shell.clientRectBlock->right);
  const std::int32_t tileHeight = std::max(1, shell.clientRectBlock->bottom);
  const auto count = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
  };
  // RGB rows from the top, as PNG keeps them; GL's rows count from the bottom.
  std::vector<std::uint8_t> picture(count(width, height) * 3);
  // Four bytes a pixel keep every row a multiple of four long, so GL's default pack alignment adds
  // no padding between rows.
  std::vector<std::uint8_t> tile(count(tileWidth, tileHeight) * 4);
  for (std::int32_t y0 = 0; y0 < height; y0 += tileHeight) {
    for (std::int32_t x0 = 0; x0 < width; x0 += tileWidth) {
      // The whole picture's viewport, moved so that this tile falls on the client area.
      bound.glViewport(-x0, -y0, width, height);
      drawExplorerFrame();
      // The last tile is cut to what is left: a width of 500 in tiles of 300 reads 300 and then
      // 200.
      const std::int32_t across = std::min(tileWidth, width - x0);
      const std::int32_t up = std::min(tileHeight, height - y0);
      bound.glReadPixels(0, 0, across, up, GL_RGBA, GL_UNSIGNED_BYTE, tile.data());
      for (std::int32_t row = 0; row < up; ++row) {
        const std::uint8_t* from = tile.data() + count(row, across) * 4;
        // Turns the rows over: in a picture 500 high, row 0 of the tile at y0 300 lands on row 199
        // from the top.
        std::uint8_t* to = picture.data() + (count(height - 1 - (y0 + row), width) + count(x0, 1)) * 3;
        for (std::int32_t column = 0; column < across; ++column, from += 4, to += 3) {
          std::copy(from, from + 3, to);
        }
      }
    }
  }
  // The last tile leaves the viewport shifted, so the window's own is put back.
  call::glViewport(shell.clientRectBlock->right, shell.clientRectBlock->bottom);
  std::string problem;
  if (!writePictureFile(state.options.shot, pngBytes(width, height, picture), problem)) {
    processSeam.writeErrorOutput(problem + "\n");
    state.exitStatus = 1;
  }
  call::PostQuitMessage(0);
}
