// The choice of chunks for one frame: the view's frustum, each chunk's box in
// drawn units, and its error and texels measured in pixels at the box's
// nearest point.
#include "detail_selection.h"

#include <algorithm>
#include <cmath>

namespace {

struct Plane {
  double a, b, c, d;  // inside where a x + b y + c z + d >= 0
};

struct Box {
  std::array<double, 3> low, high;
};

// What a frame's choice works from, worked out once.
struct Choice {
  const SurfaceChunks& chunks;
  const DetailRules& rules;
  const DetailView& view;
  std::array<Plane, 6> planes;
  double pixelsPerUnit;  // of a length facing the eye, at distance 1 (perspective) or anywhere
  bool perspective;
  std::vector<ChunkPart>& chosen;
};

// The planes of the frustum: those of clip space (-w <= x, y, z <= w) taken
// back through projection x modelView.
std::array<Plane, 6> frustumOf(const DetailView& view) {
  std::array<double, 16> clip{};
  for (std::size_t column = 0; column < 4; ++column) {
    for (std::size_t row = 0; row < 4; ++row) {
      double sum = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        sum += static_cast<double>(view.projection[k * 4 + row]) * static_cast<double>(view.modelView[column * 4 + k]);
      }
      clip[column * 4 + row] = sum;
    }
  }
  const auto row = [&clip](std::size_t r, double sign) {
    return Plane{clip[3] + sign * clip[r], clip[7] + sign * clip[4 + r], clip[11] + sign * clip[8 + r],
                 clip[15] + sign * clip[12 + r]};
  };
  return {row(0, 1), row(0, -1), row(1, 1), row(1, -1), row(2, 1), row(2, -1)};
}

// Outside one plane at least: even its corner farthest inside is out.
bool outside(const std::array<Plane, 6>& planes, const Box& box) {
  for (const Plane& plane : planes) {
    const double x = plane.a >= 0 ? box.high[0] : box.low[0];
    const double y = plane.b >= 0 ? box.high[1] : box.low[1];
    const double z = plane.c >= 0 ? box.high[2] : box.low[2];
    if (plane.a * x + plane.b * y + plane.c * z + plane.d < 0) return true;
  }
  return false;
}

double distanceTo(const Box& box, const std::array<double, 3>& eye) {
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double nearest = std::clamp(eye[k], box.low[k], box.high[k]);
    sum += (nearest - eye[k]) * (nearest - eye[k]);
  }
  return std::sqrt(sum);
}

// A chunk's surface and skirts in drawn units.
Box boxOf(const Choice& choice, const ChunkPlace& place, const Chunk& chunk) {
  const SurfaceFrame& frame = choice.rules.frame;
  const Block block = chunkBlock(choice.chunks, place);
  const double deepest = *std::max_element(chunk.skirts.begin(), chunk.skirts.end());
  const double heightScale = frame.scale * choice.view.exaggeration;
  const double bottom = (chunk.lowest - deepest) * heightScale;
  const double top = chunk.highest * heightScale;
  return {{(static_cast<double>(block.firstColumn) - frame.middleColumn) * frame.scale, std::min(bottom, top),
           (static_cast<double>(block.firstRow) - frame.middleRow) * frame.scale},
          {(static_cast<double>(block.lastColumn) - frame.middleColumn) * frame.scale, std::max(bottom, top),
           (static_cast<double>(block.lastRow) - frame.middleRow) * frame.scale}};
}

// Pixels on the screen of a length facing the eye at `distance`; unbounded
// at the eye.
double pixels(const Choice& choice, double length, double distance) {
  if (!choice.perspective) return length * choice.pixelsPerUnit;
  return distance > 0 ? length * choice.pixelsPerUnit / distance : HUGE_VAL;
}

// The most pixels that a vertical length shows anywhere in the box. At a
// horizontal distance h and a height v from the eye it subtends about
// length x h / (h^2 + v^2): seen end on from above, face on level with the
// eye, at most length / 2v where h = v.
double verticalPixels(const Choice& choice, double length, const Box& box) {
  if (!choice.perspective) return length * choice.pixelsPerUnit;
  const std::array<double, 3>& eye = choice.view.eye;
  const double v = std::max({0.0, box.low[1] - eye[1], eye[1] - box.high[1]});
  double nearest = 0;
  double farthest = 0;
  for (const std::size_t k : {std::size_t{0}, std::size_t{2}}) {
    const double below = box.low[k] - eye[k];
    const double above = eye[k] - box.high[k];
    const double gap = std::max({0.0, below, above});
    const double reach = std::max(std::fabs(below), std::fabs(above));
    nearest += gap * gap;
    farthest += reach * reach;
  }
  const double h = std::clamp(v, std::sqrt(nearest), std::sqrt(farthest));
  const double squared = h * h + v * v;
  return squared > 0 ? length * choice.pixelsPerUnit * h / squared : HUGE_VAL;
}

// The blocks of a chunk's surface of those errors, of those judged, that
// stray by more than a pixel where they lie: in the chunk's box, their own
// columns and rows.
BlockMask blocksBeyondAPixel(const Choice& choice, const ChunkPlace& place, const BlockErrors& errors,
                             const Box& box, BlockMask judged) {
  const SurfaceFrame& frame = choice.rules.frame;
  const double scale = frame.scale * std::fabs(choice.view.exaggeration);
  const Block chunk = chunkBlock(choice.chunks, place);
  const std::int64_t cells = ERROR_BLOCK_CELLS * choice.chunks.levels[place.level].step;
  BlockMask beyond = 0;
  if (judged == 0) return beyond;
  for (std::int64_t down = 0; down < ERROR_BLOCKS; ++down) {
    const std::int64_t firstRow = chunk.firstRow + down * cells;
    if (firstRow >= chunk.lastRow) break;
    for (std::int64_t across = 0; across < ERROR_BLOCKS; ++across) {
      const std::int64_t firstColumn = chunk.firstColumn + across * cells;
      if (firstColumn >= chunk.lastColumn) break;
      const std::size_t at = static_cast<std::size_t>(down * ERROR_BLOCKS + across);
      const double error = errors[at];
      if ((judged >> at & 1U) == 0 || error == 0) continue;
      const std::int64_t lastColumn = std::min(firstColumn + cells, chunk.lastColumn);
      const std::int64_t lastRow = std::min(firstRow + cells, chunk.lastRow);
      Box part = box;  // the chunk's heights and skirts
      part.low[0] = (static_cast<double>(firstColumn) - frame.middleColumn) * frame.scale;
      part.high[0] = (static_cast<double>(lastColumn) - frame.middleColumn) * frame.scale;
      part.low[2] = (static_cast<double>(firstRow) - frame.middleRow) * frame.scale;
      part.high[2] = (static_cast<double>(lastRow) - frame.middleRow) * frame.scale;
      if (!(verticalPixels(choice, error * scale, part) <= PIXEL_ERROR)) {
        beyond = static_cast<BlockMask>(beyond | 1U << at);
      }
    }
  }
  return beyond;
}

// Whether a chunk's texture shows texels no larger than a pixel.
bool texelsWithinAPixel(const Choice& choice, const ChunkPlace& place, const Box& box) {
  if (!choice.rules.textured || place.level <= choice.rules.fullTextureLevel) return true;
  const double texel = static_cast<double>(std::int64_t{1} << (place.level - choice.rules.fullTextureLevel));
  return pixels(choice, texel * choice.rules.frame.scale, distanceTo(box, choice.view.eye)) <= 1;
}

// The places of a chunk's children that are in the grid, in the order of
// the quarters.
template <typename Each>
void eachChild(const SurfaceChunks& chunks, const ChunkPlace& place, const Each& each) {
  const ChunkLevel& finer = chunks.levels[place.level - 1];
  for (int quarter = 0; quarter < 4; ++quarter) {
    const ChunkPlace child = quarterPlace(place, quarter);
    if (child.across < finer.across && child.down < finer.down) each(quarter, child);
  }
}

// A chunk to draw: whole where every quarter shows, else its quarters that
// do, each seen by the box of the child in its place.
void choose(Choice& choice, const ChunkPlace& place, const Chunk& chunk, BlockMask centred, BlockMask refined) {
  const double deepest = *std::max_element(chunk.skirts.begin(), chunk.skirts.end());
  std::array<int, 4> showing{};
  std::size_t children = 0;
  std::size_t shown = 0;
  eachChild(choice.chunks, place, [&](int quarter, const ChunkPlace& child) {
    Chunk part = choice.chunks.chunks[chunkIndex(choice.chunks, child)];
    part.skirts.fill(deepest);
    ++children;
    if (!outside(choice.planes, boxOf(choice, child, part))) showing[shown++] = quarter;
  });
  if (shown == children) {
    choice.chosen.push_back({place, WHOLE_CHUNK, centred, refined});
    return;
  }
  for (std::size_t n = 0; n < shown; ++n) {
    const BlockMask covered = blocksOf(showing[n]);
    choice.chosen.push_back({place, showing[n], static_cast<BlockMask>(centred & covered),
                             static_cast<BlockMask>(refined & covered)});
  }
}

void visit(Choice& choice, const ChunkPlace& place) {
  const Chunk& chunk = choice.chunks.chunks[chunkIndex(choice.chunks, place)];
  const Box box = boxOf(choice, place, chunk);
  if (!choice.view.fullDetail && outside(choice.planes, box)) return;
  if (place.level == 0) {
    choice.chosen.push_back({place, WHOLE_CHUNK, 0, 0});
    return;
  }
  if (!choice.view.fullDetail && texelsWithinAPixel(choice, place, box)) {
    const BlockMask coarse = blocksBeyondAPixel(choice, place, chunk.blockErrors, box, blocksOf(WHOLE_CHUNK));
    const BlockMask uncentred = blocksBeyondAPixel(choice, place, chunk.centredBlockErrors, box, coarse);
    if (blocksBeyondAPixel(choice, place, chunk.refinedBlockErrors, box, uncentred) == 0) {
      choose(choice, place, chunk, static_cast<BlockMask>(coarse & ~uncentred), uncentred);
      return;
    }
  }
  // The children on the eye's side first, so that nearer surfaces are drawn
  // before the farther ones they hide.
  const ChunkLevel& finer = choice.chunks.levels[place.level - 1];
  const std::int64_t eastFirst = choice.view.eye[0] > (box.low[0] + box.high[0]) / 2 ? 1 : 0;
  const std::int64_t southFirst = choice.view.eye[2] > (box.low[2] + box.high[2]) / 2 ? 1 : 0;
  for (std::int64_t n = 0; n < 4; ++n) {
    const std::int64_t across = 2 * place.across + ((n & 1) ^ eastFirst);
    const std::int64_t down = 2 * place.down + ((n >> 1) ^ southFirst);
    if (across < finer.across && down < finer.down) visit(choice, {place.level - 1, across, down});
  }
}

}  // namespace

void chooseDetail(const SurfaceChunks& chunks, const DetailRules& rules, const DetailView& view,
                  std::vector<ChunkPart>& chosen) {
  chosen.clear();
  if (chunks.levels.empty()) return;
  const std::array<float, 16>& p = view.projection;
  const double pixelsPerUnit = std::max(std::fabs(static_cast<double>(p[0])) * view.viewportWidth,
                                        std::fabs(static_cast<double>(p[5])) * view.viewportHeight) /
                               2;
  Choice choice{chunks, rules, view, frustumOf(view), pixelsPerUnit, p[11] != 0, chosen};
  visit(choice, {chunks.levels.size() - 1, 0, 0});
}
