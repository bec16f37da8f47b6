// The chunks a frame of build S draws: from the coarsest level down, a chunk
// outside the view is left out, and one whose error on the screen is at most
// a pixel (each block of its cells seen where it lies) and whose texture
// shows texels no larger than a pixel is drawn, whole or by the quarters
// that show. Each block of its cells is drawn plain where that is within a
// pixel; else centred (twice its triangles) or else refined (four times,
// as many as the children's there, less those on the block's sides) where
// that is; where neither is, the chunk's children are looked at instead,
// the nearest first.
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

// Blocks of a chunk's cells, a bit for each (bit down x ERROR_BLOCKS +
// across, as BlockErrors).
using BlockMask = std::uint16_t;
static_assert(ERROR_BLOCKS * ERROR_BLOCKS <= 16, "a bit for each block");
static_assert(ERROR_BLOCKS % 2 == 0, "each quarter of a chunk whole blocks");

// The blocks of a chunk that a part of it covers: all, or a quarter's.
constexpr BlockMask blocksOf(int quarter) {
  BlockMask blocks = 0;
  const std::int64_t half = ERROR_BLOCKS / 2;
  for (std::int64_t down = 0; down < ERROR_BLOCKS; ++down) {
    for (std::int64_t across = 0; across < ERROR_BLOCKS; ++across) {
      const bool in = quarter == WHOLE_CHUNK ||
                      (across / half == (quarter & 1) && down / half == (quarter >> 1));
      if (in) blocks = static_cast<BlockMask>(blocks | 1U << (down * ERROR_BLOCKS + across));
    }
  }
  return blocks;
}

// The blocks of a part (of those it covers) drawn centred, each cell four
// triangles around its middle point, and refined, those four split at the
// middle points of the cell's sides but on the block's sides; the others
// plain.
struct ChunkPart {
  ChunkPlace place;
  int quarter = WHOLE_CHUNK;
  BlockMask centred = 0;
  BlockMask refined = 0;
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
