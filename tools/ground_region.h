// The region of a raster that becomes the grid, on the ground: the bounds
// asked for (in the raster's coordinates or in degrees), fitted to a square
// by cropping, padding or stretching, with notes that say what was left out,
// added or stretched; and the size of the grid's cells on the ground.
#pragma once

#include <string>
#include <vector>

#include "grid_request.h"
#include "raster_open.h"

// A window of the north-up raster in pixels: x to the east, y to the south.
struct Window {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

// The window with its edges on the nearest pixel edges, at least a pixel
// each way.
Window wholePixels(const Window& window);

// The region of `request` in whole pixels, square on the ground as its fit
// says (with --fit pad, partly outside the raster): "" or what is wrong.
// `notes` gains what was left out, added or stretched.
std::string groundRegion(const OpenRaster& raster, const GridRequest& request, Window& window,
                         std::vector<std::string>& notes);

// The mean of the width and height on the ground, in metres, of a cell of a
// `size` × `size` grid over `window` into `metres`; 0 when the raster is not
// georeferenced. "" or what is wrong.
std::string groundCellMetres(const OpenRaster& raster, const Window& window, int size, double& metres);
