// Build S's terrain: the grid as it is stored, framed to the sample's span,
// drawn as a solid, depth-tested surface. Its geometry is decimated to about
// what the window can show (surface_mesh.h); its look, a hillshade and a
// colour by height worked out at the grid's full resolution, is a mipmapped
// texture over it. Both go into one display list the first time the render
// state is set up, so a frame sends one glCallList. Without a texture the
// mesh's points carry their blocks' mean colours; without a list the same
// calls are sent in immediate mode every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "stored_grid.h"
#include "surface_colours.h"
#include "surface_mesh.h"

// The most texels of the image along a side: the grid's own resolution up
// to 4096 points, the blocks' means beyond; many times what the window shows.
constexpr std::int64_t LARGEST_IMAGE_SIDE = 4096;

struct ShadedSurface {
  const GridColours* colours = nullptr;  // the terrain's, kept by the caller
  StoredGrid grid;
  SurfaceFrame frame;
  SurfaceMesh mesh;
  // The mesh points' colours, only where no texture is had.
  std::vector<SurfaceColour> meshColours;
  bool setUp = false;         // the texture and the list are made at most once
  std::uint32_t texture = 0;  // 0: coloured points
  std::uint32_t list = 0;     // 0: immediate mode
};
extern ShadedSurface shadedSurface;

// After a terrain has been adopted: its grid as stored and its colours
// (which must stay where they are while the surface is drawn), its framing
// and the mesh.
void prepareShadedSurface(const GridColours& colours);

// With the rendering context current: the depth test, and the first time
// only, the texture and the list.
void setUpShadedSurface();

// Another terrain, with the rendering context current: the surface
// prepared again and, once the window has set it up, its texture and list
// made again under the names they had.
void replaceShadedSurface(const GridColours& colours);

// The terrain of one frame: the list, or the same calls in immediate mode.
void drawShadedSurface();

// The image of the surface's texture: its width and height in texels, and
// its RGB bytes, rows from north to south, each padded to four bytes.
struct SurfaceImage {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<std::uint8_t> bytes;
};
SurfaceImage surfaceImage(const GridColours& colours);
