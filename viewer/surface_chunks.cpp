// The chunks of build S's surface: their levels, and for each chunk its
// error against the full grid, its heights' range and its skirts' depths.
#include "surface_chunks.h"

#include <algorithm>
#include <limits>

#include "surface_colours.h"

namespace {

constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

// The larger of an error so far and a new difference; a NaN difference is
// left out here and caught by the chunk's range (see boundedError).
double worse(double error, double difference) { return difference > error ? difference : error; }

// A surface that strays by more than a double holds: never good enough.
double boundedError(const Chunk& chunk, double error) {
  return std::isfinite(chunk.highest - chunk.lowest) ? error : UNBOUNDED;
}

// The largest difference at the grid points `from` to `to` of one grid line
// between the line's heights and the line drawn at `step` through every
// step-th point and the line's last (`count`): a side of a chunk of that
// level, seen by its neighbours.
template <typename HeightAt>
double lineError(std::int64_t count, std::int64_t from, std::int64_t to, std::int64_t step,
                 const HeightAt& heightAt) {
  double error = 0;
  for (std::int64_t t = from; t <= to; ++t) {
    const std::int64_t a = 1 + (t - 1) / step * step;
    if (a == t) continue;
    const std::int64_t b = std::min(a + step, count);
    const double low = heightAt(a);
    const double drawn = low + static_cast<double>(t - a) / static_cast<double>(b - a) * (heightAt(b) - low);
    error = worse(error, std::fabs(heightAt(t) - drawn));
  }
  return error;
}

// The coarsest level (at most `top`) whose chunks have a side on the grid
// line `offset` cells from the grid's first: chunks of that level and finer
// can meet across it.
std::size_t boundaryLevel(std::int64_t offset, std::size_t top) {
  std::size_t level = 0;
  while (level < top && offset % (CHUNK_CELLS << (level + 1)) == 0) ++level;
  return level;
}

// How deep a side must hang: its own line's error and the worst line of any
// level that can meet it, so that the higher of two neighbours always
// reaches down to the lower. The side is points `from` to `to` of a grid
// line of `count` points, `offset` cells from the grid's first line;
// heightAt(t) is the height of its point t.
template <typename HeightAt>
double skirtDepth(const SurfaceChunks& chunks, std::size_t level, std::int64_t offset, std::int64_t count,
                  std::int64_t from, std::int64_t to, const HeightAt& heightAt) {
  const std::size_t meeting = boundaryLevel(offset, chunks.levels.size() - 1);
  double worst = 0;
  for (std::size_t other = 1; other <= meeting; ++other) {
    worst = worse(worst, lineError(count, from, to, chunks.levels[other].step, heightAt));
  }
  const double own = level == 0 ? 0 : lineError(count, from, to, chunks.levels[level].step, heightAt);
  return own + worst;
}

void setSkirts(SurfaceChunks& chunks, const ChunkPlace& place, Chunk& chunk) {
  const Block block = chunkBlock(chunks, place);
  const StoredGrid& grid = chunks.grid;
  const auto alongColumn = [&](std::int64_t column) {
    return [&chunks, column](std::int64_t row) { return surfaceHeight(chunks, column, row); };
  };
  const auto alongRow = [&](std::int64_t row) {
    return [&chunks, row](std::int64_t column) { return surfaceHeight(chunks, column, row); };
  };
  const std::size_t level = place.level;
  chunk.skirts = {};
  if (block.firstColumn > 1) {
    chunk.skirts[WEST_SIDE] = skirtDepth(chunks, level, block.firstColumn - 1, grid.rows, block.firstRow,
                                         block.lastRow, alongColumn(block.firstColumn));
  }
  if (block.lastColumn < grid.columns) {
    chunk.skirts[EAST_SIDE] = skirtDepth(chunks, level, block.lastColumn - 1, grid.rows, block.firstRow,
                                         block.lastRow, alongColumn(block.lastColumn));
  }
  if (block.firstRow > 1) {
    chunk.skirts[NORTH_SIDE] = skirtDepth(chunks, level, block.firstRow - 1, grid.columns,
                                          block.firstColumn, block.lastColumn, alongRow(block.firstRow));
  }
  if (block.lastRow < grid.rows) {
    chunk.skirts[SOUTH_SIDE] = skirtDepth(chunks, level, block.lastRow - 1, grid.columns,
                                          block.firstColumn, block.lastColumn, alongRow(block.lastRow));
  }
  for (double& depth : chunk.skirts) depth = boundedError(chunk, depth);
}

// The largest difference between the heights of row `row` from `from` to
// `to` and a line through `start` at `from` rising by `slope` a column.
double rowError(const SurfaceChunks& chunks, std::int64_t row, std::int64_t from, std::int64_t to, double start,
                double slope, double error) {
  for (std::int64_t column = from; column <= to; ++column) {
    const double drawn = start + slope * static_cast<double>(column - from);
    error = worse(error, std::fabs(surfaceHeight(chunks, column, row) - drawn));
  }
  return error;
}

// A cell of a chunk's surface: its corners' grid lines, and the last row
// and column of its grid points that it answers for.
struct Cell {
  std::int64_t west, east, north, south;
  std::int64_t lastColumn, lastRow;
};

// The plane through three grid points at their surface heights.
struct PlaneOfHeights {
  double column, row, height;  // a point of it
  double eastward, southward;  // its rise a column and a row
};
PlaneOfHeights planeThrough(const SurfaceChunks& chunks, std::int64_t c0, std::int64_t r0, std::int64_t c1,
                            std::int64_t r1, std::int64_t c2, std::int64_t r2) {
  const double h0 = surfaceHeight(chunks, c0, r0);
  const double dh1 = surfaceHeight(chunks, c1, r1) - h0, dh2 = surfaceHeight(chunks, c2, r2) - h0;
  const double dc1 = static_cast<double>(c1 - c0), dr1 = static_cast<double>(r1 - r0);
  const double dc2 = static_cast<double>(c2 - c0), dr2 = static_cast<double>(r2 - r0);
  const double area = dc1 * dr2 - dc2 * dr1;
  return {static_cast<double>(c0), static_cast<double>(r0), h0, (dh1 * dr2 - dh2 * dr1) / area,
          (dc1 * dh2 - dc2 * dh1) / area};
}

// A cell split from its south-west to its north-east corner. In it, u
// eastwards and v southwards from 0 to 1, the triangle of the north-west
// corner holds u + v <= 1, that is (column - west) x height <= (south - row)
// x width in whole numbers; the south-east corner's the rest.
double plainCellError(const SurfaceChunks& chunks, const Cell& cell, double error) {
  const std::int64_t width = cell.east - cell.west, height = cell.south - cell.north;
  const double northWest = surfaceHeight(chunks, cell.west, cell.north);
  const double northEast = surfaceHeight(chunks, cell.east, cell.north);
  const double southWest = surfaceHeight(chunks, cell.west, cell.south);
  const double southEast = surfaceHeight(chunks, cell.east, cell.south);
  const double eastward = 1 / static_cast<double>(width);
  for (std::int64_t row = cell.north; row <= cell.lastRow; ++row) {
    const double v = static_cast<double>(row - cell.north) / static_cast<double>(height);
    const std::int64_t diagonal = std::min(cell.west + (cell.south - row) * width / height, cell.lastColumn);
    error = rowError(chunks, row, cell.west, diagonal, northWest + v * (southWest - northWest),
                     (northEast - northWest) * eastward, error);
    // East of the diagonal: from the south-east corner's edges.
    const double atEast = southEast + (1 - v) * (northEast - southEast);
    const double first = static_cast<double>(cell.east - diagonal - 1) * eastward;
    error = rowError(chunks, row, diagonal + 1, cell.lastColumn, atEast + first * (southWest - southEast),
                     (southEast - southWest) * eastward, error);
  }
  return error;
}

// rowError over columns `from` to `to` of a row under two planes at once.
void planeErrors(const SurfaceChunks& chunks, std::int64_t row, std::int64_t from, std::int64_t to,
                 const PlaneOfHeights& a, const PlaneOfHeights& b, double& errorA, double& errorB) {
  const auto startOf = [&](const PlaneOfHeights& plane) {
    return plane.height + plane.eastward * (static_cast<double>(from) - plane.column) +
           plane.southward * (static_cast<double>(row) - plane.row);
  };
  const double startA = startOf(a), startB = startOf(b);
  for (std::int64_t column = from; column <= to; ++column) {
    const double height = surfaceHeight(chunks, column, row);
    const double along = static_cast<double>(column - from);
    errorA = worse(errorA, std::fabs(height - (startA + a.eastward * along)));
    errorB = worse(errorB, std::fabs(height - (startB + b.eastward * along)));
  }
}

// A cell of four triangles around its middle point, the west, east, north
// and south ones (in the order of ChunkSide), each also split in two at the
// middle point of its side (the cell refined). A row of the northern half
// crosses the west triangle up to the line from the north-west corner to
// the middle, the east one from the line from the north-east corner, and
// the north one between; a row of the southern half likewise, with the
// south triangle between. The west and east triangles' halves meet on the
// middle row, the north and south ones' on the middle column. A point on a
// line is on both triangles, at one height.
struct CentredCellErrors {
  std::array<double, 4> whole{};   // of each triangle
  std::array<double, 4> halves{};  // of its two halves
};
CentredCellErrors centredCellErrors(const SurfaceChunks& chunks, const Cell& cell) {
  const std::int64_t column = middleOf(cell.west, cell.east), middleRow = middleOf(cell.north, cell.south);
  const auto through = [&](std::int64_t c0, std::int64_t r0, std::int64_t c1, std::int64_t r1) {
    return planeThrough(chunks, c0, r0, c1, r1, column, middleRow);
  };
  const PlaneOfHeights west = through(cell.west, cell.north, cell.west, cell.south);
  const PlaneOfHeights east = through(cell.east, cell.south, cell.east, cell.north);
  const PlaneOfHeights north = through(cell.east, cell.north, cell.west, cell.north);
  const PlaneOfHeights south = through(cell.west, cell.south, cell.east, cell.south);
  const PlaneOfHeights westNorth = through(cell.west, cell.north, cell.west, middleRow);
  const PlaneOfHeights westSouth = through(cell.west, middleRow, cell.west, cell.south);
  const PlaneOfHeights eastNorth = through(cell.east, middleRow, cell.east, cell.north);
  const PlaneOfHeights eastSouth = through(cell.east, cell.south, cell.east, middleRow);
  const PlaneOfHeights northWest = through(column, cell.north, cell.west, cell.north);
  const PlaneOfHeights northEast = through(cell.east, cell.north, column, cell.north);
  const PlaneOfHeights southWest = through(cell.west, cell.south, column, cell.south);
  const PlaneOfHeights southEast = through(column, cell.south, cell.east, cell.south);
  CentredCellErrors errors;
  for (std::int64_t row = cell.north; row <= cell.lastRow; ++row) {
    const bool northern = row <= middleRow;
    // How far the row lies from the cell's side towards the middle: along / of.
    const std::int64_t along = northern ? row - cell.north : cell.south - row;
    const std::int64_t of = northern ? middleRow - cell.north : cell.south - middleRow;
    const std::int64_t lastWest = cell.west + along * (column - cell.west) / of;
    const std::int64_t firstEast = cell.east - along * (cell.east - column) / of;
    planeErrors(chunks, row, cell.west, std::min(lastWest, cell.lastColumn), west, northern ? westNorth : westSouth,
                errors.whole[WEST_SIDE], errors.halves[WEST_SIDE]);
    const ChunkSide between = northern ? NORTH_SIDE : SOUTH_SIDE;
    const std::int64_t lastBetween = std::min(firstEast - 1, cell.lastColumn);
    planeErrors(chunks, row, lastWest + 1, std::min(column, lastBetween), northern ? north : south,
                northern ? northWest : southWest, errors.whole[between], errors.halves[between]);
    planeErrors(chunks, row, std::max(column + 1, lastWest + 1), lastBetween, northern ? north : south,
                northern ? northEast : southEast, errors.whole[between], errors.halves[between]);
    planeErrors(chunks, row, std::max(firstEast, lastWest + 1), cell.lastColumn, east,
                northern ? eastNorth : eastSouth, errors.whole[EAST_SIDE], errors.halves[EAST_SIDE]);
  }
  return errors;
}

struct SurfaceErrors {
  double plain = 0, centred = 0;
  std::array<double, ERROR_BLOCKS * ERROR_BLOCKS> plainBlocks{}, centredBlocks{}, refinedBlocks{};
};

// An error as a float no smaller.
float roundedUp(double error) {
  const float rounded = static_cast<float>(error);
  return static_cast<double>(rounded) < error ? std::nextafter(rounded, std::numeric_limits<float>::infinity())
                                              : rounded;
}

// The largest differences between a chunk's surfaces and the grid points it
// covers.
SurfaceErrors surfaceErrors(const SurfaceChunks& chunks, const ChunkPlace& place) {
  const Block block = chunkBlock(chunks, place);
  const std::int64_t step = chunks.levels[place.level].step;
  const std::int64_t across = vertexCount(block.firstColumn, block.lastColumn, step);
  const std::int64_t down = vertexCount(block.firstRow, block.lastRow, step);
  SurfaceErrors errors;
  for (std::int64_t j = 0; j + 1 < down; ++j) {
    Cell cell{};
    cell.north = vertexAt(j, block.firstRow, block.lastRow, step);
    cell.south = vertexAt(j + 1, block.firstRow, block.lastRow, step);
    // A line shared with the next cell is the next cell's, unless the cells
    // lie in different blocks: each block answers for its bounds too.
    const bool blockEndsSouth = j + 2 == down || (j + 1) % ERROR_BLOCK_CELLS == 0;
    cell.lastRow = blockEndsSouth ? cell.south : cell.south - 1;
    for (std::int64_t i = 0; i + 1 < across; ++i) {
      cell.west = vertexAt(i, block.firstColumn, block.lastColumn, step);
      cell.east = vertexAt(i + 1, block.firstColumn, block.lastColumn, step);
      const bool blockEndsEast = i + 2 == across || (i + 1) % ERROR_BLOCK_CELLS == 0;
      cell.lastColumn = blockEndsEast ? cell.east : cell.east - 1;
      const double plain = plainCellError(chunks, cell, 0);
      double centred = plain, refined = plain;
      if (hasMiddle(cell.west, cell.east, cell.north, cell.south)) {
        const CentredCellErrors triangles = centredCellErrors(chunks, cell);
        const std::array<bool, 4> wholeSide =
            wholeSidesOfRefined(block, step, cell.west, cell.east, cell.north, cell.south);
        centred = refined = 0;
        for (std::size_t side = 0; side < 4; ++side) {
          centred = worse(centred, triangles.whole[side]);
          refined = worse(refined, wholeSide[side] ? triangles.whole[side] : triangles.halves[side]);
        }
      }
      const std::size_t at = static_cast<std::size_t>(j / ERROR_BLOCK_CELLS * ERROR_BLOCKS + i / ERROR_BLOCK_CELLS);
      errors.plainBlocks[at] = worse(errors.plainBlocks[at], plain);
      errors.centredBlocks[at] = worse(errors.centredBlocks[at], centred);
      errors.refinedBlocks[at] = worse(errors.refinedBlocks[at], refined);
    }
  }
  for (std::size_t at = 0; at < errors.plainBlocks.size(); ++at) {
    errors.plain = worse(errors.plain, errors.plainBlocks[at]);
    errors.centred = worse(errors.centred, errors.centredBlocks[at]);
  }
  return errors;
}

// The range of the heights of a chunk of level 0, from its grid points.
void setRange(const SurfaceChunks& chunks, const ChunkPlace& place, Chunk& chunk) {
  const Block block = chunkBlock(chunks, place);
  chunk.lowest = chunk.highest = surfaceHeight(chunks, block.firstColumn, block.firstRow);
  for (std::int64_t row = block.firstRow; row <= block.lastRow; ++row) {
    for (std::int64_t column = block.firstColumn; column <= block.lastColumn; ++column) {
      const double height = surfaceHeight(chunks, column, row);
      chunk.lowest = std::min(chunk.lowest, height);
      chunk.highest = std::max(chunk.highest, height);
    }
  }
}

// A coarser chunk's range: its children's together.
void mergeRange(const SurfaceChunks& chunks, const ChunkPlace& place, Chunk& chunk) {
  const ChunkLevel& finer = chunks.levels[place.level - 1];
  bool first = true;
  for (std::int64_t down = 2 * place.down; down < std::min(2 * place.down + 2, finer.down); ++down) {
    for (std::int64_t across = 2 * place.across; across < std::min(2 * place.across + 2, finer.across);
         ++across) {
      const Chunk& child = chunks.chunks[chunkIndex(chunks, {place.level - 1, across, down})];
      chunk.lowest = first ? child.lowest : std::min(chunk.lowest, child.lowest);
      chunk.highest = first ? child.highest : std::max(chunk.highest, child.highest);
      first = false;
    }
  }
}

}  // namespace

std::vector<ChunkLevel> chunkLevels(std::int64_t columns, std::int64_t rows) {
  std::vector<ChunkLevel> levels;
  if (columns < 2 || rows < 2) return levels;
  ChunkLevel level;
  for (;;) {
    const std::int64_t cells = CHUNK_CELLS * level.step;
    level.across = (columns - 2) / cells + 1;
    level.down = (rows - 2) / cells + 1;
    levels.push_back(level);
    if (level.across == 1 && level.down == 1) return levels;
    level.first += static_cast<std::size_t>(level.across * level.down);
    level.step *= 2;
  }
}

Block chunkBlock(const SurfaceChunks& chunks, const ChunkPlace& place) {
  const std::int64_t cells = CHUNK_CELLS * chunks.levels[place.level].step;
  const std::int64_t firstColumn = 1 + place.across * cells;
  const std::int64_t firstRow = 1 + place.down * cells;
  return {firstColumn, std::min(firstColumn + cells, chunks.grid.columns), firstRow,
          std::min(firstRow + cells, chunks.grid.rows)};
}

SurfaceChunks makeSurfaceChunks(const StoredGrid& grid, HeightRange range) {
  SurfaceChunks chunks;
  chunks.grid = grid;
  chunks.levels = chunkLevels(grid.columns, grid.rows);
  if (chunks.levels.empty()) return chunks;
  chunks.floor = range.lowest;
  const ChunkLevel& top = chunks.levels.back();
  chunks.chunks.resize(top.first + 1);
  for (std::size_t level = 0; level < chunks.levels.size(); ++level) {
    const ChunkLevel& figures = chunks.levels[level];
    for (std::int64_t down = 0; down < figures.down; ++down) {
      for (std::int64_t across = 0; across < figures.across; ++across) {
        const ChunkPlace place{level, across, down};
        Chunk& chunk = chunks.chunks[chunkIndex(chunks, place)];
        if (level == 0) {
          setRange(chunks, place, chunk);
        } else {
          mergeRange(chunks, place, chunk);
          const SurfaceErrors errors = surfaceErrors(chunks, place);
          chunk.error = boundedError(chunk, errors.plain);
          chunk.centredError = boundedError(chunk, errors.centred);
          for (std::size_t at = 0; at < chunk.blockErrors.size(); ++at) {
            chunk.blockErrors[at] = roundedUp(boundedError(chunk, errors.plainBlocks[at]));
            chunk.centredBlockErrors[at] = roundedUp(boundedError(chunk, errors.centredBlocks[at]));
            chunk.refinedBlockErrors[at] = roundedUp(boundedError(chunk, errors.refinedBlocks[at]));
          }
        }
        setSkirts(chunks, place, chunk);
      }
    }
  }
  return chunks;
}
