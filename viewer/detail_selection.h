// The chunks a frame of build S draws: from the coarsest level down, a chunk
// outside the view is left out, and one whose error on the screen is at most
// a pixel (each block of its cells seen where it lies) and whose texture
// shows texels no larger than a pixel is drawn, whole or by the quarters
// that show, plain or else centred (twice the triangles, half its
// children's); otherwise its children are looked at, the nearest first.
// Plain arithmetic on the view the caller set up: no calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stored_grid.h"
#include "surface_chunks.h"

// The view of one frame: the eye and the matrices the caller has set up for
// the surface (drawn units: the grid framed by SurfaceFrame, heights times
// the exaggeration), and the viewport's size in pixels.
struct DetailView {
  std::array<double, 3> eye{};
  std::array<float, 16> projection{};  // column after column, as GL holds it
  std::array<float, 16> modelView{};   // a rotation and a translation, no scale
  std::int32_t viewportWidth = 0;
  std::int32_t viewportHeight = 0;
  double exaggeration = 1;  // times the file's heights
  bool fullDetail = false;  // every grid point, nothing left out: the reference picture
};

// The largest error a chunk may show on the screen, in pixels.
constexpr double PIXEL_ERROR = 1;

// What the choice needs of the drawer beyond the view: the level at which
// the textures show every grid point (a chunk `n` levels above it shows every
// 2^n-th), or none when the surface has no texture.
struct DetailRules {
  SurfaceFrame frame;
  bool textured = false;
  std::size_t fullTextureLevel = 0;
};

// What of a chosen chunk is drawn: the whole chunk, or, where part of it is
// out of view, one of its quarters (the place of a child, at the chunk's own
// level): 0 north-west, 1 north-east, 2 south-west, 3 south-east.
constexpr int WHOLE_CHUNK = -1;
struct ChunkPart {
  ChunkPlace place;
  int quarter = WHOLE_CHUNK;
  bool centred = false;  // each cell four triangles around its middle point
};

// The child of a chunk in one of its quarters, a level finer.
inline ChunkPlace quarterPlace(const ChunkPlace& place, int quarter) {
  return {place.level - 1, 2 * place.across + (quarter & 1), 2 * place.down + (quarter >> 1)};
}

// The chunk whose place a part covers: its own, or its quarter's child.
inline ChunkPlace coveredPlace(const ChunkPart& part) {
  return part.quarter == WHOLE_CHUNK ? part.place : quarterPlace(part.place, part.quarter);
}

// The grid points a part covers, bounds included.
inline Block partBlock(const SurfaceChunks& chunks, const ChunkPart& part) {
  return chunkBlock(chunks, coveredPlace(part));
}

// The parts to draw, in `chosen` (emptied first), those sharing a texture
// one after another. In full detail, every chunk of level 0, seen or not.
void chooseDetail(const SurfaceChunks& chunks, const DetailRules& rules, const DetailView& view,
                  std::vector<ChunkPart>& chosen);
