// Build S's chunked surface: the chunks' calls, their lists and tiles lent
// from pools of names, and the frame's pass over the chosen parts.
#include "detail_drawer.h"

#include <algorithm>
#include <array>
#include <new>

#include "call_layer.h"
#include "platform_types.h"
#include "surface_mesh.h"

DetailDrawer detailDrawer;

namespace {

constexpr std::uint64_t NO_HOLDER = static_cast<std::uint64_t>(-1);
constexpr call::Vec3 WHITE{1.0, 1.0, 1.0};

SurfaceColour meanColourAround(std::int64_t step, std::int64_t column, std::int64_t row) {
  const GridColours& colours = *detailDrawer.colours;
  if (step == 1) return colourOf(colours, column, row);
  return meanColourOf(colours, blockAround(colours.grid, step, column, row));
}

// Pools.

void fillPool(NamePool& pool, std::vector<std::uint32_t> names) {
  pool.names = std::move(names);
  pool.holders.assign(pool.names.size(), NO_HOLDER);
  pool.lastUsed.assign(pool.names.size(), 0);
}

// Every name free.
void emptyPool(NamePool& pool) {
  std::fill(pool.holders.begin(), pool.holders.end(), NO_HOLDER);
  pool.slotOf.clear();
}

// Which sides of a part hang a skirt: a bit for each ChunkSide.
using SkirtSides = unsigned;
constexpr SkirtSides SKIRT_CHOICES = 16;

// The lists' holders: each chunk whole and its four quarters, each with
// every choice of centred and refined blocks and of skirted sides.
constexpr std::uint64_t PARTS_A_CHUNK = 5;
constexpr unsigned MASK_BITS = ERROR_BLOCKS * ERROR_BLOCKS;
std::uint64_t partIndex(const ChunkPart& part, SkirtSides skirted) {
  const std::uint64_t chunk = chunkIndex(detailDrawer.chunks, part.place);
  const std::uint64_t form = chunk * PARTS_A_CHUNK + static_cast<std::uint64_t>(part.quarter + 1);
  const std::uint64_t blocks = std::uint64_t{part.refined} << MASK_BITS | part.centred;
  return ((form << 2 * MASK_BITS) + blocks) * SKIRT_CHOICES + skirted;
}

// Every list free for the terrain's parts: their names are compiled again
// as they are needed.
void forgetLists() {
  emptyPool(detailDrawer.lists);
}

// The name that a holder holds, marked as drawn in this frame; 0 for none.
std::uint32_t heldName(NamePool& pool, std::uint64_t holder) {
  const auto held = pool.slotOf.find(holder);
  if (held == pool.slotOf.end()) return 0;
  pool.lastUsed[held->second] = detailDrawer.frame;
  return pool.names[held->second];
}

// A name lent to a holder: a free one, else the least recently drawn, taken
// from its holder; one drawn in this frame only when `evenInUse`. 0 when
// there is none to lend.
std::uint32_t lentName(NamePool& pool, std::uint64_t holder, bool evenInUse) {
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::size_t best = NONE;
  for (std::size_t slot = 0; slot < pool.names.size(); ++slot) {
    if (pool.holders[slot] == NO_HOLDER) {
      best = slot;
      break;
    }
    if (best == NONE || pool.lastUsed[slot] < pool.lastUsed[best]) best = slot;
  }
  if (best == NONE) return 0;
  if (pool.holders[best] != NO_HOLDER) {
    if (!evenInUse && pool.lastUsed[best] == detailDrawer.frame) return 0;
    pool.slotOf.erase(pool.holders[best]);
  }
  pool.holders[best] = holder;
  pool.lastUsed[best] = detailDrawer.frame;
  pool.slotOf[holder] = best;
  return pool.names[best];
}

// The chunk whose tile a chunk shows: itself, or around it the chunk of the
// level whose tiles show every grid point.
ChunkPlace tileOwner(const ChunkPlace& place) {
  const std::size_t level = std::max(place.level, detailDrawer.rules.fullTextureLevel);
  const std::size_t up = level - place.level;
  return {level, place.across >> up, place.down >> up};
}

// Grid points between a tile's texels.
std::int64_t texelStep(const ChunkPlace& owner) {
  return std::int64_t{1} << (owner.level - detailDrawer.rules.fullTextureLevel);
}

std::int64_t tileTexels() { return (CHUNK_CELLS << detailDrawer.rules.fullTextureLevel) + 1; }

// Gives back the name a holder holds.
void giveBack(NamePool& pool, std::uint64_t holder) {
  const auto held = pool.slotOf.find(holder);
  if (held == pool.slotOf.end()) return;
  pool.holders[held->second] = NO_HOLDER;
  pool.slotOf.erase(held);
}

// The bound texture's image from a tile, texel (m, n) the block around grid
// point (first column + m x step, first row + n x step), the grid's last
// beyond it; RGB rows padded to four bytes. gluBuild2DMipmaps scales it to
// the nearest power of two (a side of 2^n + 1 to 2^n) and makes every
// smaller level. False when there is no memory for the image.
bool fillTile(const ChunkPlace& owner) {
  DetailDrawer& drawer = detailDrawer;
  const Block block = chunkBlock(drawer.chunks, owner);
  const std::int64_t step = texelStep(owner);
  const std::int64_t texels = tileTexels();
  const std::int64_t stride = (3 * texels + 3) / 4 * 4;
  try {
    drawer.image.resize(static_cast<std::size_t>(stride * texels));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::int64_t n = 0; n < texels; ++n) {
    const std::int64_t row = std::min(block.firstRow + n * step, drawer.chunks.grid.rows);
    std::uint8_t* texel = drawer.image.data() + n * stride;
    for (std::int64_t m = 0; m < texels; ++m) {
      const std::int64_t column = std::min(block.firstColumn + m * step, drawer.chunks.grid.columns);
      const SurfaceColour colour = meanColourAround(step, column, row);
      std::copy(colour.begin(), colour.end(), texel);
      texel += 3;
    }
  }
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  call::gluBuild2DMipmaps(GL_TEXTURE_2D, 3, texels, texels, GL_RGB, GL_UNSIGNED_BYTE, drawer.image.data());
  ++drawer.statistics.tilesMade;
  return true;
}

// Binds the texture a chunk is drawn with, made first when no name holds
// it; `bound` is the texture bound so far. Untextured (0) when no tile can
// be made.
void bindTileOf(const ChunkPlace& place, std::uint32_t& bound) {
  DetailDrawer& drawer = detailDrawer;
  const ChunkPlace owner = tileOwner(place);
  const std::size_t index = chunkIndex(drawer.chunks, owner);
  std::uint32_t name = heldName(drawer.tiles, index);
  if (name == 0 && (name = lentName(drawer.tiles, index, true)) != 0) {
    call::glBindTexture(GL_TEXTURE_2D, name);
    bound = name;
    if (!fillTile(owner)) {
      giveBack(drawer.tiles, index);
      name = 0;
    }
  }
  if (name != bound) call::glBindTexture(GL_TEXTURE_2D, name);
  bound = name;
}

// The calls of one chunk.

// How a chunk's points are sent: its vertices' grid points and where its
// texture's texels lie.
struct ChunkCalls {
  Block block;
  std::int64_t step;
  Block tile;  // the tile's first grid point; the others unused
  std::int64_t texelStep;
  double heightScale;
};

void sendPoint(const ChunkCalls& calls, std::int64_t column, std::int64_t row, double drop) {
  const DetailDrawer& drawer = detailDrawer;
  if (drawer.rules.textured) {
    const double texels = static_cast<double>(tileTexels());
    call::glTexCoord2f(
        {(static_cast<double>(column - calls.tile.firstColumn) / static_cast<double>(calls.texelStep) + 0.5) / texels,
         (static_cast<double>(row - calls.tile.firstRow) / static_cast<double>(calls.texelStep) + 0.5) / texels});
  } else {
    const SurfaceColour colour = meanColourAround(calls.step, column, row);
    call::glColor3f({colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0});
  }
  const SurfaceFrame& frame = drawer.rules.frame;
  call::glVertex3f({(static_cast<double>(column) - frame.middleColumn) * frame.scale,
                    (surfaceHeight(drawer.chunks, column, row) - drop) * calls.heightScale,
                    (static_cast<double>(row) - frame.middleRow) * frame.scale});
}

// The sides of a chunk: which grid line each runs along, and whether along
// a row or a column.
struct SideLine {
  ChunkSide side;
  bool alongRow;
  std::int64_t line;
};
std::array<SideLine, 4> sidesOf(const Block& b) {
  return {{{WEST_SIDE, false, b.firstColumn},
           {EAST_SIDE, false, b.lastColumn},
           {NORTH_SIDE, true, b.firstRow},
           {SOUTH_SIDE, true, b.lastRow}}};
}

// The sides of a chunk that a part of it lies on: all four of the whole,
// two of a quarter.
bool onSide(const ChunkPart& part, ChunkSide side) {
  if (part.quarter == WHOLE_CHUNK) return true;
  const bool east = (part.quarter & 1) != 0;
  const bool south = (part.quarter >> 1) != 0;
  switch (side) {
    case WEST_SIDE: return !east;
    case EAST_SIDE: return east;
    case NORTH_SIDE: return !south;
    case SOUTH_SIDE: return south;
  }
  return false;
}

// Whether a part hangs a skirt on that side: one it lies on, chosen, of a
// depth.
bool hangsSkirt(const ChunkPart& part, SkirtSides skirted, ChunkSide side, const Chunk& chunk) {
  return onSide(part, side) && (skirted >> side & 1U) != 0 && chunk.skirts[side] > 0;
}

// The finest chunks (of level 0) that a part covers: first across, first
// down, and one past the last of each.
struct ChunkSpan {
  std::int64_t across, down, acrossEnd, downEnd;
};
ChunkSpan spanOf(const ChunkPart& part) {
  const ChunkPlace place = coveredPlace(part);
  const ChunkLevel& finest = detailDrawer.chunks.levels.front();
  const std::int64_t across = place.across << place.level;
  const std::int64_t down = place.down << place.level;
  return {across, down, std::min(across + (std::int64_t{1} << place.level), finest.across),
          std::min(down + (std::int64_t{1} << place.level), finest.down)};
}

// The frame's parts' levels over the finest chunks, NOT_DRAWN elsewhere.
constexpr std::int8_t NOT_DRAWN = -1;
void markDrawnLevels() {
  DetailDrawer& drawer = detailDrawer;
  const ChunkLevel& finest = drawer.chunks.levels.front();
  drawer.drawnLevels.assign(static_cast<std::size_t>(finest.across * finest.down), NOT_DRAWN);
  for (const ChunkPart& part : drawer.chosen) {
    const ChunkSpan span = spanOf(part);
    for (std::int64_t down = span.down; down < span.downEnd; ++down) {
      for (std::int64_t across = span.across; across < span.acrossEnd; ++across) {
        drawer.drawnLevels[static_cast<std::size_t>(down * finest.across + across)] =
            static_cast<std::int8_t>(part.place.level);
      }
    }
  }
}

// The sides of a part that need a skirt: those where anything across is
// drawn at another level, or not drawn in this frame. Where a part of the
// same level lies across, both send the same vertices along the side, so
// no crack can open there.
SkirtSides skirtedSides(const ChunkPart& part) {
  const DetailDrawer& drawer = detailDrawer;
  const ChunkLevel& finest = drawer.chunks.levels.front();
  const ChunkSpan span = spanOf(part);
  const auto differs = [&](std::int64_t across, std::int64_t down) {
    if (across < 0 || down < 0 || across >= finest.across || down >= finest.down) return false;  // the rim
    return drawer.drawnLevels[static_cast<std::size_t>(down * finest.across + across)] !=
           static_cast<std::int8_t>(part.place.level);
  };
  SkirtSides skirted = 0;
  for (std::int64_t down = span.down; down < span.downEnd; ++down) {
    if (differs(span.across - 1, down)) skirted |= 1U << WEST_SIDE;
    if (differs(span.acrossEnd, down)) skirted |= 1U << EAST_SIDE;
  }
  for (std::int64_t across = span.across; across < span.acrossEnd; ++across) {
    if (differs(across, span.down - 1)) skirted |= 1U << NORTH_SIDE;
    if (differs(across, span.downEnd)) skirted |= 1U << SOUTH_SIDE;
  }
  return skirted;
}

// How each cell of a part is drawn, by its block's bits, counted from the
// part's chunk.
enum class CellSurface { PLAIN, CENTRED, REFINED };
struct CellForms {
  Block chunk;
  std::int64_t step;
  BlockMask centred, refined;
  // The cell whose north-west vertex is at (west, north).
  CellSurface surfaceOf(std::int64_t west, std::int64_t north) const {
    const std::int64_t across = (west - chunk.firstColumn) / step / ERROR_BLOCK_CELLS;
    const std::int64_t down = (north - chunk.firstRow) / step / ERROR_BLOCK_CELLS;
    const std::int64_t at = down * ERROR_BLOCKS + across;
    if ((centred >> at & 1U) != 0) return CellSurface::CENTRED;
    return (refined >> at & 1U) != 0 ? CellSurface::REFINED : CellSurface::PLAIN;
  }
};

CellForms cellFormsOf(const ChunkPart& part) {
  const DetailDrawer& drawer = detailDrawer;
  return {chunkBlock(drawer.chunks, part.place), drawer.chunks.levels[part.place.level].step, part.centred,
          part.refined};
}

// The triangles of a part that have an area: its cells' (two a plain cell
// or one without a middle point, four a centred one, eight a refined one
// but one fewer on each side it keeps whole) and its skirts'.
std::int64_t trianglesOf(const ChunkPart& part, SkirtSides skirted) {
  const DetailDrawer& drawer = detailDrawer;
  const Block b = partBlock(drawer.chunks, part);
  const CellForms forms = cellFormsOf(part);
  const std::int64_t across = vertexCount(b.firstColumn, b.lastColumn, forms.step) - 1;
  const std::int64_t down = vertexCount(b.firstRow, b.lastRow, forms.step) - 1;
  std::int64_t triangles = 2 * across * down;
  for (std::int64_t j = 0; j < down && (part.centred | part.refined) != 0; ++j) {
    const std::int64_t north = vertexAt(j, b.firstRow, b.lastRow, forms.step);
    const std::int64_t south = vertexAt(j + 1, b.firstRow, b.lastRow, forms.step);
    for (std::int64_t i = 0; i < across; ++i) {
      const std::int64_t west = vertexAt(i, b.firstColumn, b.lastColumn, forms.step);
      const std::int64_t east = vertexAt(i + 1, b.firstColumn, b.lastColumn, forms.step);
      const CellSurface surface = forms.surfaceOf(west, north);
      if (surface == CellSurface::PLAIN || !hasMiddle(west, east, north, south)) continue;
      triangles += 2;
      if (surface == CellSurface::CENTRED) continue;
      for (const bool whole : wholeSidesOfRefined(forms.chunk, forms.step, west, east, north, south)) {
        triangles += whole ? 0 : 1;
      }
    }
  }
  const Chunk& chunk = drawer.chunks.chunks[chunkIndex(drawer.chunks, part.place)];
  for (const SideLine& side : sidesOf(b)) {
    if (hangsSkirt(part, skirted, side.side, chunk)) triangles += 2 * (side.alongRow ? across : down);
  }
  return triangles;
}

// Runs of vertices sent as one triangle strip, one primitive for the driver
// rather than one a row: between two runs the last vertex of the one and
// the first of the next go again, making triangles of no area.
struct JoinedStrip {
  const ChunkCalls& calls;
  bool started = false;
  std::int64_t column = 0, row = 0;  // the last vertex sent
  double drop = 0;
};

void sendVertex(JoinedStrip& strip, std::int64_t column, std::int64_t row, double drop, bool runStart) {
  if (runStart && strip.started) {
    sendPoint(strip.calls, strip.column, strip.row, strip.drop);
    sendPoint(strip.calls, column, row, drop);
  }
  sendPoint(strip.calls, column, row, drop);
  strip.started = true;
  strip.column = column;
  strip.row = row;
  strip.drop = drop;
}

// A part's centred and refined cells: four triangles around the middle
// point, each split at the middle of the cell's side in a refined cell but
// on the sides it keeps whole; two, as the strips split them, where the
// cell has no middle point. Counterclockwise seen from above.
void sendCellTriangles(const ChunkCalls& calls, const CellForms& forms, std::int64_t across, std::int64_t down) {
  const Block& b = calls.block;
  using Point = std::array<std::int64_t, 2>;
  const auto send = [&calls](const Point& point) { sendPoint(calls, point[0], point[1], 0); };
  for (std::int64_t j = 0; j + 1 < down; ++j) {
    const std::int64_t north = vertexAt(j, b.firstRow, b.lastRow, calls.step);
    const std::int64_t south = vertexAt(j + 1, b.firstRow, b.lastRow, calls.step);
    for (std::int64_t i = 0; i + 1 < across; ++i) {
      const std::int64_t west = vertexAt(i, b.firstColumn, b.lastColumn, calls.step);
      const std::int64_t east = vertexAt(i + 1, b.firstColumn, b.lastColumn, calls.step);
      const CellSurface surface = forms.surfaceOf(west, north);
      if (surface == CellSurface::PLAIN) continue;
      const Point northWest{west, north}, southWest{west, south}, southEast{east, south}, northEast{east, north};
      if (!hasMiddle(west, east, north, south)) {
        for (const Point& point : {northWest, southWest, northEast, southWest, southEast, northEast}) send(point);
        continue;
      }
      const Point middle{middleOf(west, east), middleOf(north, south)};
      // Counterclockwise, by ChunkSide: west, east, north, south.
      const std::array<std::array<Point, 2>, 4> sides{
          {{northWest, southWest}, {southEast, northEast}, {northEast, northWest}, {southWest, southEast}}};
      const std::array<bool, 4> wholeSides = wholeSidesOfRefined(forms.chunk, forms.step, west, east, north, south);
      for (std::size_t k = 0; k < sides.size(); ++k) {
        const Point& from = sides[k][0];
        const Point& to = sides[k][1];
        if (surface == CellSurface::CENTRED || wholeSides[k]) {
          for (const Point& point : {from, to, middle}) send(point);
          continue;
        }
        const Point half{from[0] == to[0] ? from[0] : middle[0], from[1] == to[1] ? from[1] : middle[1]};
        for (const Point& point : {from, half, middle, half, to, middle}) send(point);
      }
    }
  }
}

// A part's plain cells into a strip, a run for each row of plain cells
// side by side.
void sendPlainCells(JoinedStrip& strip, const CellForms& forms, std::int64_t across, std::int64_t down) {
  const Block& b = strip.calls.block;
  const std::int64_t step = strip.calls.step;
  for (std::int64_t j = 0; j + 1 < down; ++j) {
    const std::int64_t north = vertexAt(j, b.firstRow, b.lastRow, step);
    const std::int64_t south = vertexAt(j + 1, b.firstRow, b.lastRow, step);
    bool westPlain = false;  // the cell west of the vertex
    for (std::int64_t i = 0; i < across; ++i) {
      const std::int64_t column = vertexAt(i, b.firstColumn, b.lastColumn, step);
      const bool eastPlain = i + 1 < across && forms.surfaceOf(column, north) == CellSurface::PLAIN;
      if (westPlain || eastPlain) {
        sendVertex(strip, column, north, 0, !westPlain);
        sendVertex(strip, column, south, 0, false);
      }
      westPlain = eastPlain;
    }
  }
}

// A part's cells (plain: runs of a strip; the others triangles of their own)
// and the skirts of the chunk's sides it lies on, a run of each side's
// vertices and, under each, one `depth` lower. The cells face up and the
// skirts outwards (counterclockwise seen so), and every run starts at an
// even vertex, so that culling the back faces leaves what shows.
void sendPart(const ChunkPart& part, SkirtSides skirted, double exaggeration) {
  const DetailDrawer& drawer = detailDrawer;
  const ChunkPlace& place = part.place;
  const ChunkPlace owner = tileOwner(place);
  const ChunkCalls calls{partBlock(drawer.chunks, part), drawer.chunks.levels[place.level].step,
                         chunkBlock(drawer.chunks, owner), texelStep(owner),
                         drawer.rules.frame.scale * exaggeration};
  const CellForms forms = cellFormsOf(part);
  const Block& b = calls.block;
  const std::int64_t across = vertexCount(b.firstColumn, b.lastColumn, calls.step);
  const std::int64_t down = vertexCount(b.firstRow, b.lastRow, calls.step);
  if ((part.centred | part.refined) != 0) {
    call::glBegin(GL_TRIANGLES);
    sendCellTriangles(calls, forms, across, down);
    call::glEnd();
  }
  JoinedStrip strip{calls};
  call::glBegin(GL_TRIANGLE_STRIP);
  sendPlainCells(strip, forms, across, down);
  const Chunk& chunk = drawer.chunks.chunks[chunkIndex(drawer.chunks, place)];
  for (const SideLine& side : sidesOf(b)) {
    const double depth = chunk.skirts[side.side];
    if (!hangsSkirt(part, skirted, side.side, chunk)) continue;
    const std::int64_t first = side.alongRow ? b.firstColumn : b.firstRow;
    const std::int64_t last = side.alongRow ? b.lastColumn : b.lastRow;
    const std::int64_t count = vertexCount(first, last, calls.step);
    // Wound to face away from the chunk: westwards and southwards the
    // vertices in order, eastwards and northwards backwards.
    const bool backwards = side.side == EAST_SIDE || side.side == NORTH_SIDE;
    for (std::int64_t n = 0; n < count; ++n) {
      const std::int64_t t = vertexAt(backwards ? count - 1 - n : n, first, last, calls.step);
      const std::int64_t column = side.alongRow ? t : side.line;
      const std::int64_t row = side.alongRow ? side.line : t;
      sendVertex(strip, column, row, 0, n == 0);
      sendVertex(strip, column, row, depth, false);
    }
  }
  call::glEnd();
}

// A part from its list, compiled first if it has none; in immediate mode
// when no list is to be had without giving up one this frame draws.
void drawPart(const ChunkPart& part, const DetailView& view) {
  DetailDrawer& drawer = detailDrawer;
  const SkirtSides skirted = skirtedSides(part);
  const std::uint64_t index = partIndex(part, skirted);
  std::uint32_t list = view.fullDetail ? 0 : heldName(drawer.lists, index);
  if (list == 0 && !view.fullDetail && (list = lentName(drawer.lists, index, false)) != 0) {
    call::glNewList(list, GL_COMPILE);
    sendPart(part, skirted, view.exaggeration);
    call::glEndList();
    ++drawer.statistics.listsMade;
  }
  if (list != 0) {
    call::glCallList(list);
  } else {
    sendPart(part, skirted, view.exaggeration);
    ++drawer.statistics.sentDirectly;
  }
  ++drawer.statistics.parts;
  drawer.statistics.triangles += trianglesOf(part, skirted);
}

// The chunks' level showing every grid point in their tiles, for the
// terrain and the context both known.
void fitTileLevel() {
  DetailDrawer& drawer = detailDrawer;
  const std::size_t top = drawer.chunks.levels.empty() ? 0 : drawer.chunks.levels.size() - 1;
  drawer.rules.fullTextureLevel = std::min(drawer.tileLevels, top);
}

}  // namespace

void adoptDetailSurface(const GridColours& colours) {
  DetailDrawer& drawer = detailDrawer;
  drawer.colours = &colours;
  drawer.chunks = makeSurfaceChunks(colours.grid, colours.range);
  drawer.rules.frame = frameOf(colours.grid);
  forgetLists();
  emptyPool(drawer.tiles);
  fitTileLevel();
}

void setUpDetailSurface(const DetailBudget& budget) {
  call::glEnable(GL_DEPTH_TEST);
  call::glDepthFunc(GL_LEQUAL);
  DetailDrawer& drawer = detailDrawer;
  if (drawer.setUp) return;
  drawer.setUp = true;
  float largest = 64;  // the least that any GL holds
  call::glGetFloatv(GL_MAX_TEXTURE_SIZE, &largest);
  const double side = std::min(static_cast<double>(largest), static_cast<double>(LARGEST_TILE_CELLS));
  drawer.tileLevels = 0;
  while (static_cast<double>(CHUNK_CELLS << (drawer.tileLevels + 1)) <= side) ++drawer.tileLevels;
  std::vector<std::uint32_t> textures(static_cast<std::size_t>(std::max(budget.tiles, 0)), 0);
  if (!textures.empty()) call::glGenTextures(budget.tiles, textures.data());
  drawer.rules.textured = !textures.empty() && textures.front() != 0;
  fillPool(drawer.tiles, drawer.rules.textured ? std::move(textures) : std::vector<std::uint32_t>{});
  std::vector<std::uint32_t> lists;
  const std::uint32_t first = budget.lists > 0 ? call::glGenLists(budget.lists) : 0;
  for (std::int32_t n = 0; first != 0 && n < budget.lists; ++n) lists.push_back(first + static_cast<std::uint32_t>(n));
  fillPool(drawer.lists, std::move(lists));
  forgetLists();
  emptyPool(drawer.tiles);
  fitTileLevel();
}

void drawDetailSurface(const DetailView& view) {
  DetailDrawer& drawer = detailDrawer;
  drawer.statistics = {};
  if (drawer.chunks.levels.empty()) return;
  ++drawer.frame;
  if (view.exaggeration != drawer.listsExaggeration) {
    forgetLists();
    drawer.listsExaggeration = view.exaggeration;
  }
  chooseDetail(drawer.chunks, drawer.rules, view, drawer.chosen);
  markDrawnLevels();
  call::glDisable(GL_LIGHTING);
  call::glDisable(GL_BLEND);
  call::glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (CULLS_BACK_FACES) call::glEnable(GL_CULL_FACE);
  if (drawer.rules.textured) {
    call::glColor3f(WHITE);  // the texture's colours, modulated by white
  } else {
    call::glDisable(GL_TEXTURE_2D);
  }
  std::uint32_t boundTile = 0;
  for (const ChunkPart& part : drawer.chosen) {
    if (drawer.rules.textured) bindTileOf(part.place, boundTile);
    drawPart(part, view);
  }
  if (drawer.rules.textured) {
    call::glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    call::glEnable(GL_TEXTURE_2D);
  }
  if (CULLS_BACK_FACES) call::glDisable(GL_CULL_FACE);
  call::glEnable(GL_LIGHTING);
  call::glEnable(GL_BLEND);
}
