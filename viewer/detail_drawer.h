// Build S's surface drawn at the detail each frame needs: the chunks (or
// quarters of chunks) that detail_selection.h chooses, each compiled into a
// display list the first time it is drawn and called from it while it stays
// in use, under a mipmapped texture tile of the grid's colours
// (surface_colours.h). A chunk at the level that shows every grid point in
// its texture, or finer, takes the tile of that level's chunk around it,
// every grid point a texel; a coarser chunk has a tile of its own with every
// 2^n-th point's block. The tiles stay within the context's largest texture.
// A chunk's blocks drawn centred or refined have the same tile as its plain
// ones. Lists and tiles are kept within a budget, the least recently drawn
// given up first, and made only when a frame first needs them. Without a texture the points carry their
// blocks' colours; without a list a chunk is sent in immediate mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "detail_selection.h"
#include "stored_grid.h"
#include "surface_chunks.h"
#include "surface_colours.h"

// The most texels along a tile's side, less one: the level showing every
// grid point is the one whose chunks span this many cells, or less where
// the context's largest texture is smaller.
constexpr std::int64_t LARGEST_TILE_CELLS = 512;

// Whether the surface's back faces are culled. Measured under Wine with
// Mesa's llvmpipe at 4096 x 4096: 1.2 to 1.3 times the frame rate with
// culling in the 64-bit program, but 0.73 times in the 32-bit one.
constexpr bool CULLS_BACK_FACES = sizeof(void*) == 8;

// What is kept between frames: display lists (each of a chunk or a quarter:
// at most 33 x 33 vertices, refined, and skirts) and texture
// tiles (at most 512 x 512 texels and their mipmaps, 1 to 1.4 MB each). A
// grazing view of 8193 x 8193 draws with 108 tiles; a 4096 x 4096 grid has
// 85 in all.
struct DetailBudget {
  std::int32_t lists = 2048;
  std::int32_t tiles = 160;
};

// The last frame's work, for benchmarks and tests.
struct DetailStatistics {
  std::int64_t parts = 0;      // drawn: whole chunks and quarters
  std::int64_t triangles = 0;  // sent, skirts included
  std::int64_t listsMade = 0;
  std::int64_t tilesMade = 0;
  std::int64_t sentDirectly = 0;  // parts sent in immediate mode
};

// Names of one kind lent to their holders: display lists to the parts of
// chunks (whole and quarters, with each choice of centred and refined
// blocks and of skirted sides), textures to chunks.
struct NamePool {
  std::vector<std::uint32_t> names;
  std::vector<std::uint64_t> holders;   // what each name holds, or none
  std::vector<std::uint64_t> lastUsed;  // the frame that each name was last drawn in
  // For each holder that holds one, its name's place in `names`: of the
  // possible holders, few hold one at a time.
  std::unordered_map<std::uint64_t, std::size_t> slotOf;
};

struct DetailDrawer {
  // The terrain, from its adoption.
  SurfaceChunks chunks;
  const GridColours* colours = nullptr;  // every grid point's, kept by the caller
  DetailRules rules;
  // The rendering context's, from its set-up.
  bool setUp = false;
  std::size_t tileLevels = 0;  // log2 of the tile's side / CHUNK_CELLS that the context holds
  NamePool lists;
  NamePool tiles;
  double listsExaggeration = 1;     // what the lists' heights are multiplied by
  std::vector<std::uint8_t> image;  // one tile's texels, made again for each
  // The frames'.
  std::vector<ChunkPart> chosen;
  std::vector<std::int8_t> drawnLevels;  // of the finest chunks, row after row: the level drawn there
  std::uint64_t frame = 0;
  DetailStatistics statistics;
};
extern DetailDrawer detailDrawer;

// When a terrain is adopted, before or after the rendering context's set-up:
// the chunks and their errors, of the grid of the colours given. The grid's
// heights and its colours must stay where they are until the next adoption.
// What the context keeps of the last terrain is given up as its names are
// needed.
void adoptDetailSurface(const GridColours& colours);

// With the rendering context current: the depth test, and the first time
// only, the largest texture asked of the context and the names of the
// budget's lists and tiles.
void setUpDetailSurface(const DetailBudget& budget = {});

// The surface of one frame, with the view's matrices set. A new exaggeration
// makes the lists again as they are needed.
void drawDetailSurface(const DetailView& view);
