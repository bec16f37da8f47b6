// Build S's chunked surface on the fake platform: no crack where chunks of
// different levels meet, nothing sent behind the eye, lists kept within
// their budget and given up least recently drawn first, tiles within the
// largest texture holding the grid's colours, a new exaggeration or choice
// of blocks making lists of their own, and the surface without lists or
// textures.
#include "detail_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "detail_fixtures.h"
#include "fake_platform.h"
#include "surface_mesh.h"

namespace {

using namespace detail_test;

class DetailDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::installAndBind();
    detailDrawer = DetailDrawer{};
  }
};

template <typename Item>
void append(std::vector<Item>& items, const std::vector<Item>& more) {
  items.insert(items.end(), more.begin(), more.end());
}

struct Vertex {
  double x, y, z;
};

// The numbers of a journal line such as `glVertex3f(1, 2.5, -3)`.
std::vector<double> argumentsOf(const std::string& line) {
  std::istringstream in(line.substr(line.find('(') + 1));
  std::vector<double> numbers;
  double number = 0;
  char separator = 0;
  while (in >> number) {
    numbers.push_back(number);
    in >> separator;
  }
  return numbers;
}

// A primitive of a list: its mode and its vertices.
struct Primitive {
  std::uint32_t mode;
  std::vector<Vertex> vertices;
};

// The primitives of each list compiled, in the order compiled.
std::vector<std::vector<Primitive>> compiledPrimitives() {
  std::vector<std::vector<Primitive>> lists;
  bool inside = false;
  for (const std::string& line : fake::journal()) {
    if (line.rfind("glNewList(", 0) == 0) {
      lists.emplace_back();
      inside = true;
    } else if (line.rfind("glEndList(", 0) == 0) {
      inside = false;
    } else if (inside && line.rfind("glBegin(", 0) == 0) {
      lists.back().push_back({static_cast<std::uint32_t>(argumentsOf(line).at(0)), {}});
    } else if (inside && line.rfind("glVertex3f(", 0) == 0) {
      const std::vector<double> n = argumentsOf(line);
      lists.back().back().vertices.push_back({n[0], n[1], n[2]});
    }
  }
  return lists;
}

// The vertices of each list compiled, in the order compiled.
std::vector<std::vector<Vertex>> compiledLists() {
  std::vector<std::vector<Vertex>> lists;
  for (const std::vector<Primitive>& primitives : compiledPrimitives()) {
    lists.emplace_back();
    for (const Primitive& primitive : primitives) append(lists.back(), primitive.vertices);
  }
  return lists;
}

// The grid's colours, kept while the drawer draws with them.
const GridColours& coloursOf(const Grid& grid) {
  static GridColours colours;
  colours = gridColours(grid.stored(), heightRange(grid.stored()));
  return colours;
}

void adopt(const Grid& grid, const DetailBudget& budget = {}) {
  adoptDetailSurface(coloursOf(grid));
  setUpDetailSurface(budget);
  fake::clearJournal();
}

// Checks one primitive of a chunk, a strip or separate triangles: every
// triangle of no area, or within one cell of `cell` units, the cells'
// facing up and the skirts' away from the chunk's middle when a strip's odd
// triangles are turned as GL turns them. Returns the triangles of no area.
int checkStrip(const std::vector<Vertex>& strip, double cell, const Vertex& middle, bool separate = false) {
  int flat = 0;
  for (std::size_t n = 2; n < strip.size(); n += separate ? 3 : 1) {
    const Vertex& a = strip[n - 2];
    const Vertex& b = strip[n - 1];
    const Vertex& c = strip[n];
    const auto same = [](const Vertex& p, const Vertex& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    if (same(a, b) || same(b, c) || same(a, c)) {
      ++flat;
      continue;
    }
    EXPECT_LE(std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x}), cell) << "triangle " << n;
    EXPECT_LE(std::max({a.z, b.z, c.z}) - std::min({a.z, b.z, c.z}), cell) << "triangle " << n;
    const bool turned = !separate && n % 2 == 1;
    const Vertex& first = turned ? b : a;
    const Vertex& second = turned ? a : b;
    const double ux = second.x - first.x, uy = second.y - first.y, uz = second.z - first.z;
    const double vx = c.x - first.x, vy = c.y - first.y, vz = c.z - first.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const bool skirt = (a.x == b.x && a.z == b.z) || (b.x == c.x && b.z == c.z) || (a.x == c.x && a.z == c.z);
    if (skirt) {
      const double outX = (a.x + b.x + c.x) / 3 - middle.x, outZ = (a.z + b.z + c.z) / 3 - middle.z;
      EXPECT_GT(nx * outX + nz * outZ, 0) << "skirt triangle " << n << " faces outwards";
    } else {
      EXPECT_GT(ny, 0) << "cell triangle " << n << " faces up";
    }
  }
  return flat;
}

// The height at a grid point of the surface that a part's chunk strays by
// its blocks' errors: the triangles of the point's cell (cellTriangles) as
// the part draws the cell's block.
double surfaceHeightAt(const Grid& grid, const SurfaceChunks& chunks, const ChunkPart& part, std::int64_t column,
                       std::int64_t row) {
  const Block chunk = chunkBlock(chunks, part.place);
  const std::int64_t step = chunks.levels[part.place.level].step;
  // The cell around a point along a row or a column, the last where it ends.
  const auto cellAt = [step](std::int64_t at, std::int64_t first, std::int64_t last) {
    return std::min((at - first) / step, (last - first - 1) / step);
  };
  const std::int64_t i = cellAt(column, chunk.firstColumn, chunk.lastColumn);
  const std::int64_t j = cellAt(row, chunk.firstRow, chunk.lastRow);
  const GridCorner nw{chunk.firstColumn + i * step, chunk.firstRow + j * step};
  const GridCorner se{std::min(nw.c + step, chunk.lastColumn), std::min(nw.r + step, chunk.lastRow)};
  const std::int64_t at = j / ERROR_BLOCK_CELLS * ERROR_BLOCKS + i / ERROR_BLOCK_CELLS;
  const Surface surface = (part.centred >> at & 1U) != 0   ? Surface::CENTRED
                          : (part.refined >> at & 1U) != 0 ? Surface::REFINED
                                                           : Surface::PLAIN;
  // Kept whole: the sides on the block's, and beside the last cell where it is too narrow for a middle.
  const std::array<bool, 4> wholeSides{i % ERROR_BLOCK_CELLS == 0,
                                       (j + 1) % ERROR_BLOCK_CELLS == 0 || chunk.lastRow - se.r < 2,
                                       (i + 1) % ERROR_BLOCK_CELLS == 0 || chunk.lastColumn - se.c < 2,
                                       j % ERROR_BLOCK_CELLS == 0};
  const auto heightAt = [&grid](std::int64_t c, std::int64_t r) {
    return grid.heights[static_cast<std::size_t>((r - 1) * grid.columns + c - 1)];
  };
  for (const GridTriangle& t : cellTriangles(nw, se, surface, wholeSides)) {
    const std::optional<double> height =
        heightOn(flatTriangle(t, heightAt), static_cast<double>(column), static_cast<double>(row), 1e-12);
    if (height) return *height;
  }
  ADD_FAILURE() << "no triangle at " << column << ", " << row;
  return 0;
}

// The largest differences between a grid's heights and a part's cells (its
// triangles that have an area seen from above), in the grid's units, at the
// grid points of each block of the part's chunk, bounds included; each cell
// tried at the grid points of its bounds by their barycentric coordinates.
// Every grid point of the part must lie on a cell, at the height of the
// surface its errors were measured on.
std::array<double, ERROR_BLOCKS * ERROR_BLOCKS> straysByBlock(const std::vector<Primitive>& primitives,
                                                               const Grid& grid, const SurfaceChunks& chunks,
                                                               const ChunkPart& part) {
  const SurfaceFrame frame = frameOf(grid.stored());
  const auto gridPoint = [&frame](double x, double middle) { return std::llround(x / frame.scale + middle); };
  const Block block = partBlock(chunks, part);
  const Block chunk = chunkBlock(chunks, part.place);
  const std::int64_t blockCells = ERROR_BLOCK_CELLS * chunks.levels[part.place.level].step;
  // The blocks along a row or a column that a point `offset` from the
  // chunk's first lies in: one, or two on a bound between them.
  const auto blocksAt = [blockCells](std::int64_t offset, std::int64_t chunkCells) {
    const std::int64_t last = (chunkCells - 1) / blockCells;
    const std::int64_t n = offset / blockCells;
    if (offset % blockCells != 0) return std::pair{n, n};
    return std::pair{std::max<std::int64_t>(n - 1, 0), std::min(n, last)};
  };
  const std::int64_t width = block.lastColumn - block.firstColumn + 1;
  std::vector<bool> on(static_cast<std::size_t>(width * (block.lastRow - block.firstRow + 1)), false);
  std::array<double, ERROR_BLOCKS * ERROR_BLOCKS> strays{};
  int elsewhere = 0;  // grid points drawn off the surface
  int torn = 0;       // grid points drawn at two heights, by two triangles
  std::map<std::pair<std::int64_t, std::int64_t>, double> drawnAt;
  for (const Primitive& primitive : primitives) {
    const std::vector<Vertex>& v = primitive.vertices;
    const bool separate = primitive.mode == GL_TRIANGLES;
    for (std::size_t n = 2; n < v.size(); n += separate ? 3 : 1) {
      const FlatTriangle t{{v[n - 2].x, v[n - 1].x, v[n].x}, {v[n - 2].z, v[n - 1].z, v[n].z},
                           {v[n - 2].y, v[n - 1].y, v[n].y}};
      if (std::fabs(twiceArea(t)) < 1e-9) continue;  // of no area, or a skirt
      const auto [west, east] = std::minmax({t.x[0], t.x[1], t.x[2]});
      const auto [north, south] = std::minmax({t.z[0], t.z[1], t.z[2]});
      for (std::int64_t row = gridPoint(north, frame.middleRow); row <= gridPoint(south, frame.middleRow); ++row) {
        for (std::int64_t column = gridPoint(west, frame.middleColumn); column <= gridPoint(east, frame.middleColumn);
             ++column) {
          const double x = (static_cast<double>(column) - frame.middleColumn) * frame.scale;
          const double z = (static_cast<double>(row) - frame.middleRow) * frame.scale;
          const std::optional<double> drawn = heightOn(t, x, z, 1e-4);  // vertices are floats
          if (!drawn) continue;
          const double height = grid.heights[static_cast<std::size_t>((row - 1) * grid.columns + column - 1)];
          const double stray = std::fabs(height - *drawn / frame.scale);
          if (std::fabs(*drawn / frame.scale - surfaceHeightAt(grid, chunks, part, column, row)) > 1e-4) ++elsewhere;
          const auto [at, first] = drawnAt.try_emplace({column, row}, *drawn);
          if (!first && std::fabs(at->second - *drawn) > 1e-4) ++torn;
          const auto [firstAcross, lastAcross] =
              blocksAt(column - chunk.firstColumn, chunk.lastColumn - chunk.firstColumn);
          const auto [firstDown, lastDown] = blocksAt(row - chunk.firstRow, chunk.lastRow - chunk.firstRow);
          for (std::int64_t down = firstDown; down <= lastDown; ++down) {
            for (std::int64_t across = firstAcross; across <= lastAcross; ++across) {
              double& worst = strays[static_cast<std::size_t>(down * ERROR_BLOCKS + across)];
              worst = std::max(worst, stray);
            }
          }
          on[static_cast<std::size_t>((row - block.firstRow) * width + column - block.firstColumn)] = true;
        }
      }
    }
  }
  EXPECT_EQ(std::count(on.begin(), on.end(), false), 0) << "grid points on no cell";
  EXPECT_EQ(elsewhere, 0) << "grid points drawn off the surface";
  EXPECT_EQ(torn, 0) << "grid points where the part's triangles part";
  return strays;
}

// The error of a block of a part's chunk, of the surface the part draws it
// with.
double blockError(const SurfaceChunks& chunks, const ChunkPart& part, std::size_t at) {
  const Chunk& chunk = chunks.chunks[chunkIndex(chunks, part.place)];
  const BlockErrors& errors = (part.centred >> at & 1U) != 0   ? chunk.centredBlockErrors
                              : (part.refined >> at & 1U) != 0 ? chunk.refinedBlockErrors
                                                               : chunk.blockErrors;
  return static_cast<double>(errors[at]);
}

// What a part's list draws is the surface its errors were measured on, with
// no tear, and strays from the grid in each block of the part as far as the
// block's error of its surface says.
void checkDrawsItsSurface(const std::vector<Primitive>& primitives, const Grid& grid, const SurfaceChunks& chunks,
                          const ChunkPart& part, std::size_t n) {
  SCOPED_TRACE("part " + std::to_string(n) + ", centred blocks " + std::to_string(part.centred) + ", refined " +
               std::to_string(part.refined) + (part.quarter == WHOLE_CHUNK ? "" : ", a quarter"));
  const std::array<double, ERROR_BLOCKS * ERROR_BLOCKS> strays = straysByBlock(primitives, grid, chunks, part);
  for (std::size_t at = 0; at < strays.size(); ++at) {
    if ((blocksOf(part.quarter) >> at & 1U) == 0) continue;
    EXPECT_NEAR(strays[at], blockError(chunks, part, at), 1e-4) << "block " << at;
  }
}

// Along every side where two chosen chunks of different levels meet, the
// higher one's skirt reaches down to the lower one's surface at every grid
// point; where both have a vertex, their heights are the same; where both
// are of one level, no skirt hangs. Every chunk's strip passes checkStrip,
// and strays from the heights by its error.
TEST_F(DetailDrawerTest, NoCrackWhereLevelsMeet) {
  const Grid grid = gridOf(600, 402, waves);
  adopt(grid);
  drawDetailSurface(viewFrom({-105, 28, 112}, {40, 0, -40}, {0, 1, 0}, 2, 500, 500));
  const std::vector<ChunkPart> chosen = detailDrawer.chosen;
  const std::vector<std::vector<Vertex>> lists = compiledLists();
  const std::vector<std::vector<Primitive>> primitives = compiledPrimitives();
  ASSERT_EQ(lists.size(), chosen.size());
  const SurfaceFrame frame = frameOf(grid.stored());
  const SurfaceChunks& chunks = detailDrawer.chunks;
  // Each chunk's vertices by grid point: the surface's height (the highest)
  // and its skirt's foot (the lowest).
  using Point = std::pair<std::int64_t, std::int64_t>;
  struct Span {
    double top, foot;
  };
  std::vector<std::map<Point, Span>> spans(lists.size());
  for (std::size_t n = 0; n < lists.size(); ++n) {
    const Block block = chunkBlock(chunks, chosen[n].place);
    const double step = static_cast<double>(chunks.levels[chosen[n].place.level].step);
    const Vertex middle{(static_cast<double>(block.firstColumn + block.lastColumn) / 2 - frame.middleColumn) * frame.scale, 0,
                        (static_cast<double>(block.firstRow + block.lastRow) / 2 - frame.middleRow) * frame.scale};
    for (const Primitive& primitive : primitives[n]) {
      ASSERT_TRUE(primitive.mode == GL_TRIANGLE_STRIP || primitive.mode == GL_TRIANGLES);
      checkStrip(primitive.vertices, step * frame.scale + 1e-4, middle, primitive.mode == GL_TRIANGLES);
    }
    checkDrawsItsSurface(primitives[n], grid, chunks, chosen[n], n);
    for (const Vertex& v : lists[n]) {
      const Point point{std::llround(v.x / frame.scale + frame.middleColumn), std::llround(v.z / frame.scale + frame.middleRow)};
      auto [at, fresh] = spans[n].try_emplace(point, Span{v.y, v.y});
      if (!fresh) at->second = {std::max(at->second.top, v.y), std::min(at->second.foot, v.y)};
    }
  }
  // A chunk's span at grid point `t` along its side on line `line`,
  // between the side's vertices.
  const auto spanAt = [&](std::size_t n, bool alongRow, std::int64_t line, std::int64_t t) {
    const std::map<Point, Span>& s = spans[n];
    std::int64_t before = t, after = t;
    const auto has = [&](std::int64_t u) { return s.count(alongRow ? Point{u, line} : Point{line, u}) > 0; };
    while (!has(before)) --before;
    while (!has(after)) ++after;
    const Span a = s.at(alongRow ? Point{before, line} : Point{line, before});
    if (after == before) return a;
    const Span b = s.at(alongRow ? Point{after, line} : Point{line, after});
    const double w = static_cast<double>(t - before) / static_cast<double>(after - before);
    return Span{a.top + w * (b.top - a.top), a.foot + w * (b.foot - a.foot)};
  };
  int meetings = 0;
  int sameLevelPoints = 0;
  for (std::size_t m = 0; m < chosen.size(); ++m) {
    for (std::size_t n = 0; n < chosen.size(); ++n) {
      const Block a = partBlock(chunks, chosen[m]);
      const Block b = partBlock(chunks, chosen[n]);
      const bool east = a.lastColumn == b.firstColumn && a.firstRow < b.lastRow && b.firstRow < a.lastRow;
      const bool south = a.lastRow == b.firstRow && a.firstColumn < b.lastColumn && b.firstColumn < a.lastColumn;
      if (!east && !south) continue;
      const std::int64_t line = east ? a.lastColumn : a.lastRow;
      const std::int64_t from = east ? std::max(a.firstRow, b.firstRow) : std::max(a.firstColumn, b.firstColumn);
      const std::int64_t to = east ? std::min(a.lastRow, b.lastRow) : std::min(a.lastColumn, b.lastColumn);
      const std::size_t levelA = chosen[m].place.level, levelB = chosen[n].place.level;
      if (levelA != levelB) ++meetings;
      for (std::int64_t t = from; t <= to; ++t) {
        SCOPED_TRACE("levels " + std::to_string(levelA) + " and " + std::to_string(levelB) +
                     " on line " + std::to_string(line) + " at " + std::to_string(t));
        const Span sa = spanAt(m, south, line, t);
        const Span sb = spanAt(n, south, line, t);
        const Span& higher = sa.top >= sb.top ? sa : sb;
        const Span& lower = sa.top >= sb.top ? sb : sa;
        EXPECT_LE(higher.foot, lower.top + 1e-4);
        const Point point = south ? Point{t, line} : Point{line, t};
        if (spans[m].count(point) && spans[n].count(point)) {
          EXPECT_EQ(spans[m].at(point).top, spans[n].at(point).top);
        }
        // Where parts of one level meet along the whole of both sides,
        // their vertices are the same and neither hangs a skirt there
        // (a vertex away from the corners, where another side's may).
        const bool wholeSides = east ? a.firstRow == b.firstRow && a.lastRow == b.lastRow
                                     : a.firstColumn == b.firstColumn && a.lastColumn == b.lastColumn;
        const std::int64_t step = chunks.levels[levelA].step;
        if (levelA == levelB && wholeSides && t > from + step && t < to - step) {
          ++sameLevelPoints;
          EXPECT_EQ(sa.foot, sa.top);
          EXPECT_EQ(sb.foot, sb.top);
        }
      }
    }
  }
  EXPECT_GE(meetings, 5) << "sides where levels meet";
  EXPECT_GE(sameLevelPoints, 100) << "grid points where parts of one level meet";
  const auto coarsest = std::max_element(chosen.begin(), chosen.end(), [](const ChunkPart& a, const ChunkPart& b) {
    return a.place.level < b.place.level;
  });
  EXPECT_EQ(coarsest->place.level, 2u) << "levels 0 to 2 in view";
  EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(), [](const ChunkPart& part) { return part.quarter != WHOLE_CHUNK; }))
      << "quarters of chunks in part out of view";
  EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(), [](const ChunkPart& part) { return part.centred != 0; }))
      << "centred blocks";
  EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(), [](const ChunkPart& part) {
    return part.centred != 0 && part.centred != blocksOf(part.quarter);
  })) << "parts with centred and plain blocks";
  EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(), [](const ChunkPart& part) { return part.refined != 0; }))
      << "refined blocks";
  std::int64_t triangles = 0;
  for (const std::vector<Primitive>& list : primitives) {
    for (const Primitive& primitive : list) {
      const std::vector<Vertex>& v = primitive.vertices;
      const bool separate = primitive.mode == GL_TRIANGLES;
      for (std::size_t n = 2; n < v.size(); n += separate ? 3 : 1) {
        const Vertex u{v[n - 1].x - v[n - 2].x, v[n - 1].y - v[n - 2].y, v[n - 1].z - v[n - 2].z};
        const Vertex w{v[n].x - v[n - 2].x, v[n].y - v[n - 2].y, v[n].z - v[n - 2].z};
        const double normal = std::fabs(u.y * w.z - u.z * w.y) + std::fabs(u.z * w.x - u.x * w.z) +
                              std::fabs(u.x * w.y - u.y * w.x);
        if (normal > 0) ++triangles;
      }
    }
  }
  EXPECT_EQ(triangles, detailDrawer.statistics.triangles) << "the triangles counted are those sent";
}

// Looking east from the middle of the grid, every chunk sent reaches east
// of the eye; from beyond the east rim looking away, nothing is sent.
TEST_F(DetailDrawerTest, NothingSentBehindTheEye) {
  const Grid grid = gridOf(513, 513, noise);
  adopt(grid);
  drawDetailSurface(viewFrom({0, 20, 0}, {100, 20, 0}, {0, 1, 0}, 1, 500, 500));
  const std::vector<std::vector<Vertex>> lists = compiledLists();
  ASSERT_GE(lists.size(), 2u);
  for (const std::vector<Vertex>& list : lists) {
    const auto east = std::max_element(list.begin(), list.end(), [](const Vertex& a, const Vertex& b) { return a.x < b.x; });
    EXPECT_GE(east->x, 0);
  }
  fake::clearJournal();
  drawDetailSurface(viewFrom({140, 20, 0}, {240, 20, 0}, {0, 1, 0}, 1, 500, 500));
  EXPECT_TRUE(fake::journalOf("glVertex3f(").empty());
  EXPECT_TRUE(fake::journalOf("glCallList(").empty());
  EXPECT_TRUE(fake::journalOf("glNewList(").empty());
  EXPECT_EQ(detailDrawer.statistics.parts, 0);
}

// A row of four chunks of level 0, of noise, so that every chunk is drawn
// at level 0, each a quarter of the span wide.
constexpr std::int64_t CELLS = CHUNK_CELLS;
Grid rowOfFour() { return gridOf(4 * CELLS + 1, CELLS + 1, noise); }
constexpr double ROW_SCALE = SURFACE_SPAN / (4 * CELLS);
// Where grid column `column` of the row lies, in drawn units.
double xOf(std::int64_t column) { return static_cast<double>(column - (2 * CELLS + 1)) * ROW_SCALE; }

// Straight down onto chunk k of the row of four, through a field narrow
// enough to see it alone.
DetailView downOnto(std::int64_t chunk) {
  const double x = xOf(1 + CELLS / 2 + CELLS * chunk);
  return viewFrom({x, 60, 0}, {x, 0, 0}, {0, 0, -1}, 8, 500, 500);
}

// A chunk is one triangle strip: its rows and its skirt joined by triangles
// of no area, every other triangle in a cell (see checkStrip).
TEST_F(DetailDrawerTest, AChunkIsOneStripOfItsCells) {
  const Grid grid = rowOfFour();
  adopt(grid);
  drawDetailSurface(downOnto(1));  // its east side has a skirt
  ASSERT_EQ(fake::journalOf("glBegin(").size(), 1u);
  const std::vector<std::vector<Vertex>> lists = compiledLists();
  ASSERT_EQ(lists.size(), 1u);
  const Vertex middle{xOf(1 + CELLS + CELLS / 2), 0, 0};  // of chunk 1
  const int flat = checkStrip(lists[0], ROW_SCALE + 1e-4, middle);
  EXPECT_EQ(flat, 4 * CELLS) << "joins of each row to the next and one of the skirt, four triangles each";
  EXPECT_EQ(static_cast<std::int64_t>(lists[0].size()) - 2 - flat, detailDrawer.statistics.triangles);
}

// Two lists for four chunks: a chunk drawn again calls its list; a new one
// takes the name of the least recently drawn.
TEST_F(DetailDrawerTest, ListsWithinTheBudgetTheLeastRecentlyDrawnGivenUp) {
  const Grid grid = rowOfFour();
  adopt(grid, {2, 4});
  struct Frame {
    std::int64_t chunk;
    std::vector<std::string> compiled, called;
  };
  const Frame frames[] = {{0, {"glNewList(1, 4864)"}, {"glCallList(1)"}}, {3, {"glNewList(2, 4864)"}, {"glCallList(2)"}},
                          {0, {}, {"glCallList(1)"}},                     {1, {"glNewList(2, 4864)"}, {"glCallList(2)"}},
                          {3, {"glNewList(1, 4864)"}, {"glCallList(1)"}}, {0, {"glNewList(2, 4864)"}, {"glCallList(2)"}},
                          {1, {"glNewList(1, 4864)"}, {"glCallList(1)"}}};
  int n = 0;
  for (const Frame& frame : frames) {
    SCOPED_TRACE("frame " + std::to_string(++n) + ", chunk " + std::to_string(frame.chunk));
    fake::clearJournal();
    drawDetailSurface(downOnto(frame.chunk));
    ASSERT_EQ(detailDrawer.chosen.size(), 1u);
    EXPECT_EQ(detailDrawer.chosen[0].place.level, 0u);
    EXPECT_EQ(detailDrawer.chosen[0].place.across, frame.chunk);
    EXPECT_EQ(fake::journalOf("glNewList("), frame.compiled);
    EXPECT_EQ(fake::journalOf("glCallList("), frame.called);
    // Cells of two triangles; chunks 1 and 2 meet where chunks of level 1
    // can, so a skirt of a side's cells hangs there.
    EXPECT_EQ(detailDrawer.statistics.triangles,
              2 * CELLS * CELLS + (frame.chunk == 1 || frame.chunk == 2 ? 2 * CELLS : 0));
  }
}

// One list for two chunks in view: the second is sent directly, frame
// after frame, rather than take the name that the first was drawn with.
TEST_F(DetailDrawerTest, ChunksBeyondTheBudgetAreSentDirectly) {
  const Grid grid = rowOfFour();
  adopt(grid, {1, 4});
  const double x = xOf(1 + CELLS);  // over the side of chunks 0 and 1
  const DetailView view = viewFrom({x, 60, 0}, {x, 0, 0}, {0, 0, -1}, 4, 500, 500);
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    drawDetailSurface(view);
    EXPECT_EQ(detailDrawer.statistics.parts, 2);
    EXPECT_EQ(detailDrawer.statistics.listsMade, frame == 1 ? 1 : 0);
    EXPECT_EQ(detailDrawer.statistics.sentDirectly, 1);
  }
  EXPECT_EQ(fake::journalOf("glNewList("), std::vector<std::string>{"glNewList(1, 4864)"});
}

// A tile's side, 2^n + 1 texels (which GLU makes 2^n), within the context's
// largest texture; its texels are the grid's points where it shows every
// one, else the mean of the block around every 2^n-th, the grid's last
// point beyond its rim; each vertex is drawn with its own point's texel.
TEST_F(DetailDrawerTest, TilesWithinTheLargestTextureHoldTheGridsColours) {
  struct Case {
    std::int64_t size;
    float largest;
    std::int32_t side;
    std::int64_t step;  // grid points between texels
  };
  const Case cases[] = {{600, 16384, 513, 2}, {600, 2048, 513, 2}, {600, 1024, 513, 2}, {600, 512, 513, 2},
                        {600, 511, 257, 4},   {600, 256, 257, 4},  {600, 64, 65, 16},   {100, 16384, 129, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " points, largest " + std::to_string(c.largest));
    fake::installAndBind();
    fake::results().largestTexture = c.largest;
    detailDrawer = DetailDrawer{};
    const Grid grid = gridOf(c.size, c.size, noise);
    adopt(grid);
    // From far above, as good as flat: the whole grid in one chunk and one tile.
    DetailView view = viewFrom({0, 5000, 0}, {0, 0, 0}, {0, 0, -1}, 1, 500, 500);
    view.exaggeration = 1e-9;
    drawDetailSurface(view);
    ASSERT_EQ(detailDrawer.chosen.size(), 1u);
    const std::string side = std::to_string(c.side);
    EXPECT_EQ(fake::journalOf("gluBuild2DMipmaps("),
              std::vector<std::string>{"gluBuild2DMipmaps(3553, 3, " + side + ", " + side + ", 6407, 5121)"});
    EXPECT_LE(c.side - 1, static_cast<std::int32_t>(c.largest));
    const std::vector<unsigned char> image = fake::mipmapImageBytes();
    const std::size_t stride = (3 * static_cast<std::size_t>(c.side) + 3) / 4 * 4;
    ASSERT_EQ(image.size(), stride * static_cast<std::size_t>(c.side));
    // Each vertex's texture coordinates land on the centre of its own point's texel.
    const SurfaceFrame frame = frameOf(grid.stored());
    std::vector<double> coordinates;
    int vertices = 0;
    for (const std::string& line : fake::journal()) {
      if (line.rfind("glTexCoord2f(", 0) == 0) coordinates = argumentsOf(line);
      if (line.rfind("glVertex3f(", 0) != 0) continue;
      const std::vector<double> v = argumentsOf(line);
      const double column = v[0] / frame.scale + frame.middleColumn;
      const double row = v[2] / frame.scale + frame.middleRow;
      EXPECT_NEAR(1 + (coordinates[0] * c.side - 0.5) * static_cast<double>(c.step), column, 1e-3 * static_cast<double>(c.step));
      EXPECT_NEAR(1 + (coordinates[1] * c.side - 0.5) * static_cast<double>(c.step), row, 1e-3 * static_cast<double>(c.step));
      ++vertices;
    }
    EXPECT_GT(vertices, 0);
    const HeightRange range = heightRange(grid.stored());
    for (const auto& [m, n] : {std::pair{0, 0}, {3, 1}, {c.side - 1, 7}, {10, c.side - 1}}) {
      const std::int64_t column = std::min(1 + m * c.step, c.size);
      const std::int64_t row = std::min(1 + n * c.step, c.size);
      const Block block = blockAround(grid.stored(), c.step, column, row);
      const SurfaceColour expected = meanColour(block, [&](std::int64_t c0, std::int64_t r0) {
        return surfaceColourAt(grid.stored(), range, c0, r0);
      });
      const unsigned char* texel = &image[static_cast<std::size_t>(n) * stride + 3 * static_cast<std::size_t>(m)];
      EXPECT_EQ((SurfaceColour{texel[0], texel[1], texel[2]}), expected) << "texel " << m << ", " << n;
    }
  }
}

// The lists hold the exaggerated heights: drawn again at the same
// exaggeration they are called, at another they are made again.
TEST_F(DetailDrawerTest, AnotherExaggerationMakesTheListsAgain) {
  const Grid grid = rowOfFour();
  adopt(grid);
  DetailView view = downOnto(2);
  drawDetailSurface(view);
  const std::vector<std::vector<Vertex>> once = compiledLists();
  fake::clearJournal();
  drawDetailSurface(view);
  EXPECT_TRUE(fake::journalOf("glNewList(").empty());
  view.exaggeration = 2;
  fake::clearJournal();
  drawDetailSurface(view);
  const std::vector<std::vector<Vertex>> twice = compiledLists();
  ASSERT_EQ(twice.size(), once.size());
  ASSERT_EQ(twice[0].size(), once[0].size());
  for (std::size_t n = 0; n < once[0].size(); n += 97) {
    EXPECT_FLOAT_EQ(static_cast<float>(twice[0][n].y), static_cast<float>(2 * once[0][n].y));
    EXPECT_EQ(twice[0][n].x, once[0][n].x);
  }
}

// The chunks cut short at the grid's east and south rims, a rougher grid
// seen from beyond its south-east corner, looking along each: their blocks
// drawn centred and refined beside the last cells, too narrow for a middle
// point, and every part the surface it was measured on, whole.
TEST_F(DetailDrawerTest, ChunksCutShortDrawTheirSurfaces) {
  const Grid grid =
      gridOf(600, 408, [](std::int64_t c, std::int64_t r) { return waves(c, r) + 0.02 * noise(c, r); });
  const SurfaceChunks& chunks = detailDrawer.chunks;
  struct Case {
    const char* rim;
    Vector eye, target;
  };
  const Case cases[] = {{"east", {200, 40, 150}, {100, 0, 60}}, {"south", {100, 5, 95}, {60, 0, 80}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("along the ") + c.rim + " rim");
    adopt(grid);  // every part's list made anew
    drawDetailSurface(viewFrom(c.eye, c.target, {0, 1, 0}, 2, 500, 500));
    const std::vector<ChunkPart>& chosen = detailDrawer.chosen;
    const std::vector<std::vector<Primitive>> primitives = compiledPrimitives();
    ASSERT_EQ(primitives.size(), chosen.size());
    bool centred = false, refined = false;  // in a chunk cut short at that rim
    for (std::size_t n = 0; n < chosen.size(); ++n) {
      const Block block = chunkBlock(chunks, chosen[n].place);
      if (c.rim[0] == 'e' ? block.lastColumn == 600 : block.lastRow == 408) {
        centred = centred || chosen[n].centred != 0;
        refined = refined || chosen[n].refined != 0;
      }
      checkDrawsItsSurface(primitives[n], grid, chunks, chosen[n], n);
    }
    EXPECT_TRUE(centred) << "centred blocks in chunks cut short";
    EXPECT_TRUE(refined) << "refined blocks in chunks cut short";
  }
}

// A grid of 1025 x 1025 points, flat but for bumps of b (2 / 250 units) at
// the middle points of level 2's cells in every 4th row of cells, and of
// 3 b / 4 at the middle points of their west and east sides within its
// blocks two rows further (refined, a triangle has one kind of bump or the
// other, so that it strays by half the bump). Seen face on from d units
// beyond the east rim, b shows as 2 / d pixels. The chunk of level 2 by the
// eye, south of row 513, strays in its north-east block by b drawn plain,
// by 3 b / 4 centred and by b / 2 refined: that block is centred at 1.7 and
// refined at 1.2, and each time the list the chunk is called from draws it
// so.
TEST_F(DetailDrawerTest, AnotherChoiceOfBlocksMakesItsOwnList) {
  constexpr std::int64_t SIZE = 1025;
  const double scale = SURFACE_SPAN / (SIZE - 1);
  const double bump = 2 / (250 * scale);
  const Grid grid = gridOf(SIZE, SIZE, [bump](std::int64_t c, std::int64_t r) {
    if ((r - 1) % 4 != 2) return 0.0;
    const std::int64_t cellRow = (r - 1) / 4;
    if (cellRow % 4 == 0 && (c - 1) % 4 == 2) return bump;
    return cellRow % 4 == 2 && (c - 1) % 4 == 0 && (c - 1) % 16 != 0 ? 0.75 * bump : 0.0;
  });
  adopt(grid);
  const SurfaceChunks& chunks = detailDrawer.chunks;
  static_assert(ERROR_BLOCKS == 4 && ERROR_BLOCK_CELLS == 4, "blocks of 16 cells at level 2");
  constexpr BlockMask NORTH_EAST_BLOCK = 1U << 3;
  for (const auto& [distance, refined] : {std::pair{1.7, false}, std::pair{1.2, true}}) {
    SCOPED_TRACE("distance " + std::to_string(distance));
    const std::size_t from = fake::journal().size();
    const double top = bump * scale;
    drawDetailSurface(viewFrom({SURFACE_SPAN / 2 + distance, top, 0}, {0, top, 0}, {0, 1, 0}, 1, 500, 500));
    const std::vector<std::string> journal = fake::journal();
    std::vector<std::uint32_t> called;  // a list for each part chosen, in order
    for (std::size_t n = from; n < journal.size(); ++n) {
      if (journal[n].rfind("glCallList(", 0) == 0) called.push_back(static_cast<std::uint32_t>(argumentsOf(journal[n])[0]));
    }
    const std::vector<ChunkPart>& chosen = detailDrawer.chosen;
    ASSERT_EQ(called.size(), chosen.size());
    const auto near = std::find_if(chosen.begin(), chosen.end(), [&](const ChunkPart& part) {
      const Block block = partBlock(chunks, part);
      return block.lastColumn == SIZE && block.firstRow == 513;
    });
    ASSERT_NE(near, chosen.end());
    EXPECT_EQ(near->place.level, 2u);
    EXPECT_EQ(near->centred, refined ? 0 : NORTH_EAST_BLOCK);
    EXPECT_EQ(near->refined, refined ? NORTH_EAST_BLOCK : 0);
    // The primitives the list was last compiled with.
    const std::string compiled = "glNewList(" + std::to_string(called[static_cast<std::size_t>(near - chosen.begin())]) + ",";
    std::vector<Primitive> primitives;
    for (std::size_t n = 0; n < journal.size(); ++n) {
      if (journal[n].rfind(compiled, 0) == 0) {
        primitives.clear();
        for (++n; journal[n].rfind("glEndList(", 0) != 0; ++n) {
          if (journal[n].rfind("glBegin(", 0) == 0) {
            primitives.push_back({static_cast<std::uint32_t>(argumentsOf(journal[n]).at(0)), {}});
          } else if (journal[n].rfind("glVertex3f(", 0) == 0) {
            const std::vector<double> v = argumentsOf(journal[n]);
            primitives.back().vertices.push_back({v[0], v[1], v[2]});
          }
        }
      }
    }
    const std::array<double, ERROR_BLOCKS * ERROR_BLOCKS> strays = straysByBlock(primitives, grid, chunks, *near);
    EXPECT_NEAR(strays[3], (refined ? 0.5 : 0.75) * bump, 1e-4);
  }
}

// The surface's own state around its chunks: no lighting or blending,
// filled polygons, back faces culled where that pays, the texture's
// colours; then the state that the rest of the scene expects put back.
TEST_F(DetailDrawerTest, ItsOwnStateAroundTheChunksThenPutBack) {
  const Grid grid = rowOfFour();
  adopt(grid);
  drawDetailSurface(downOnto(1));
  const std::vector<std::string>& journal = fake::journal();
  std::vector<std::string> before{"glDisable(2896)", "glDisable(3042)", "glPolygonMode(1032, 6914)"};
  std::vector<std::string> after{"glBindTexture(3553, 0)"};
  if (CULLS_BACK_FACES) {
    before.push_back("glEnable(2884)");
    after.push_back("glDisable(2884)");
  }
  before.push_back("glColor3f(1, 1, 1)");
  append(after, {"glEnable(2896)", "glEnable(3042)"});
  ASSERT_GT(journal.size(), before.size() + after.size());
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(before.size())),
            before);
  EXPECT_EQ(std::vector<std::string>(journal.end() - static_cast<std::ptrdiff_t>(after.size()), journal.end()), after);
}

// Without a list every frame sends the chunks' calls; without a texture the
// points carry their blocks' mean colours, texturing off around them.
TEST_F(DetailDrawerTest, WithoutListsOrTextures) {
  struct Case {
    std::uint32_t genLists, genTextures;
  };
  const Grid grid = rowOfFour();
  for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(std::to_string(c.genLists) + ", " + std::to_string(c.genTextures));
    fake::installAndBind();
    fake::results().genLists = c.genLists;
    fake::results().genTextures = c.genTextures;
    detailDrawer = DetailDrawer{};
    adopt(grid);
    for (int frame = 0; frame < 2; ++frame) {
      fake::clearJournal();
      drawDetailSurface(downOnto(1));
      EXPECT_EQ(fake::journalOf("glNewList(").size(), c.genLists == 0 ? 0u : 1u - frame);
      EXPECT_EQ(fake::journalOf("glVertex3f(").empty(), c.genLists != 0 && frame == 1);
    }
    const std::vector<std::string>& journal = fake::journal();
    const bool textured = c.genTextures != 0;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "glDisable(3553)"), textured ? 0 : 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "glEnable(3553)"), textured ? 0 : 1);
    if (!textured) {
      fake::clearJournal();
      detailDrawer = DetailDrawer{};
      adopt(grid);
      drawDetailSurface(downOnto(1));
      const std::vector<std::string> colours = fake::journalOf("glColor3f(");
      ASSERT_FALSE(colours.empty());
      const SurfaceColour own = surfaceColourAt(grid.stored(), heightRange(grid.stored()), 1 + CELLS, 1);
      EXPECT_EQ(colours[0], "glColor3f(" + fake::number(static_cast<float>(own[0] / 255.0)) + ", " +
                                fake::number(static_cast<float>(own[1] / 255.0)) + ", " +
                                fake::number(static_cast<float>(own[2] / 255.0)) + ")");
    }
  }
}

}  // namespace
