// Build S's drawer: the surface's texture and list made once, the calls of
// its mesh, and the frame's call of the list.
#include "shaded_surface.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "call_layer.h"
#include "platform_types.h"

ShadedSurface shadedSurface;

namespace {

constexpr call::Vec3 WHITE{1.0, 1.0, 1.0};

// The first grid point (from 1) of texel `index` (from 0) of a side of
// `texels` over `count` points; the next texel's first, less one, is its last.
std::int64_t firstOf(std::int64_t index, std::int64_t texels, std::int64_t count) {
  return index * count / texels + 1;
}

// The texel coordinate of a grid coordinate: texel centres at points.
double textureCoordinate(std::int64_t position, std::int64_t count) {
  return (static_cast<double>(position) - 0.5) / static_cast<double>(count);
}

void sendPoint(std::int64_t i, std::int64_t j) {
  const ShadedSurface& surface = shadedSurface;
  const std::int64_t step = surface.mesh.step;
  const std::int64_t column = meshPosition(i, step, surface.grid.columns);
  const std::int64_t row = meshPosition(j, step, surface.grid.rows);
  const auto n = static_cast<std::size_t>(j * surface.mesh.columns + i);
  if (surface.texture != 0) {
    call::glTexCoord2f({textureCoordinate(column, surface.grid.columns),
                        textureCoordinate(row, surface.grid.rows)});
  } else {
    const SurfaceColour& colour = surface.meshColours[n];
    call::glColor3f({colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0});
  }
  const SurfaceFrame& frame = surface.frame;
  call::glVertex3f({(static_cast<double>(column) - frame.middleColumn) * frame.scale,
                    surface.mesh.heights[n] * frame.scale,
                    (static_cast<double>(row) - frame.middleRow) * frame.scale});
}

// The surface's calls: its own state around one triangle strip per pair of
// mesh rows, and the state that the axis cross and the cube expect put back.
void sendSurface() {
  const ShadedSurface& surface = shadedSurface;
  call::glDisable(GL_LIGHTING);
  call::glDisable(GL_BLEND);
  call::glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (surface.texture != 0) {
    call::glBindTexture(GL_TEXTURE_2D, surface.texture);
    call::glColor3f(WHITE);  // the texture's colours, modulated by white
  } else {
    call::glDisable(GL_TEXTURE_2D);
  }
  for (std::int64_t j = 0; j + 1 < surface.mesh.rows; ++j) {
    call::glBegin(GL_TRIANGLE_STRIP);
    for (std::int64_t i = 0; i < surface.mesh.columns; ++i) {
      sendPoint(i, j);
      sendPoint(i, j + 1);
    }
    call::glEnd();
  }
  if (surface.texture != 0) {
    call::glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    call::glEnable(GL_TEXTURE_2D);
  }
  call::glEnable(GL_LIGHTING);
  call::glEnable(GL_BLEND);
}

// The mesh points' colours: each its block's mean.
void colourMesh() {
  ShadedSurface& surface = shadedSurface;
  const std::int64_t step = surface.mesh.step;
  surface.meshColours.clear();
  surface.meshColours.reserve(surface.mesh.heights.size());
  for (std::int64_t j = 0; j < surface.mesh.rows; ++j) {
    for (std::int64_t i = 0; i < surface.mesh.columns; ++i) {
      const Block block = blockAround(surface.grid, step, meshPosition(i, step, surface.grid.columns),
                                      meshPosition(j, step, surface.grid.rows));
      surface.meshColours.push_back(meanColourOf(*surface.colours, block));
    }
  }
}

// The texture from the full grid's colours; false when there is no memory
// for its image. gluBuild2DMipmaps scales the image to what the driver can
// hold and makes every smaller level, so a far surface does not shimmer.
bool makeTexture(std::uint32_t texture) {
  SurfaceImage image;
  try {
    image = surfaceImage(*shadedSurface.colours);
  } catch (const std::bad_alloc&) {
    return false;
  }
  call::glBindTexture(GL_TEXTURE_2D, texture);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  call::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  call::gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE,
                          image.bytes.data());
  call::glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// The texture and the list under the names given, new ones for 0. A list
// that once held a surface is emptied for a terrain that draws none.
void makeSurfaceObjects(std::uint32_t texture, std::uint32_t list) {
  ShadedSurface& surface = shadedSurface;
  surface.setUp = true;
  const bool drawn = drawsAnything(surface.grid);
  if (drawn) {
    if (texture == 0) call::glGenTextures(1, &texture);
    if (texture != 0 && makeTexture(texture)) {
      surface.texture = texture;
    } else {
      colourMesh();
    }
  }
  if (list == 0) {
    if (!drawn) return;
    list = call::glGenLists(1);
    if (list == 0) return;
  }
  call::glNewList(list, GL_COMPILE);
  if (drawn) sendSurface();
  call::glEndList();
  surface.list = list;
}

}  // namespace

SurfaceImage surfaceImage(const GridColours& colours) {
  const StoredGrid& grid = colours.grid;
  SurfaceImage image;
  image.width = std::min(grid.columns, LARGEST_IMAGE_SIDE);
  image.height = std::min(grid.rows, LARGEST_IMAGE_SIDE);
  const std::int64_t stride = (3 * image.width + 3) / 4 * 4;  // GL's default row alignment
  image.bytes.assign(static_cast<std::size_t>(stride * image.height), 0);
  for (std::int64_t y = 0; y < image.height; ++y) {
    Block block{};
    block.firstRow = firstOf(y, image.height, grid.rows);
    block.lastRow = firstOf(y + 1, image.height, grid.rows) - 1;
    std::uint8_t* texel = image.bytes.data() + y * stride;
    for (std::int64_t x = 0; x < image.width; ++x) {
      block.firstColumn = firstOf(x, image.width, grid.columns);
      block.lastColumn = firstOf(x + 1, image.width, grid.columns) - 1;
      const SurfaceColour colour = meanColourOf(colours, block);
      std::copy(colour.begin(), colour.end(), texel);
      texel += 3;
    }
  }
  return image;
}

void prepareShadedSurface(const GridColours& colours) {
  shadedSurface = ShadedSurface{};  // one surface a run, made from this terrain
  ShadedSurface& surface = shadedSurface;
  surface.colours = &colours;
  surface.grid = colours.grid;
  if (!drawsAnything(surface.grid)) return;
  surface.frame = frameOf(surface.grid);
  surface.mesh = makeMesh(surface.grid);
}

void setUpShadedSurface() {
  call::glEnable(GL_DEPTH_TEST);
  call::glDepthFunc(GL_LEQUAL);
  if (shadedSurface.setUp) return;
  makeSurfaceObjects(0, 0);
}

void replaceShadedSurface(const GridColours& colours) {
  const ShadedSurface before = std::move(shadedSurface);
  prepareShadedSurface(colours);
  if (before.setUp) makeSurfaceObjects(before.texture, before.list);
}

void drawShadedSurface() {
  const ShadedSurface& surface = shadedSurface;
  if (surface.list != 0) {
    call::glCallList(surface.list);
  } else if (drawsAnything(surface.grid)) {
    sendSurface();
  }
}
