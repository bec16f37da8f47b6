// The overlay: font lists, text with a shadow, the legend, the north arrow,
// the hint and the help.
#include "overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "binding.h"
#include "call_layer.h"
#include "entry_points.h"
#include "explorer_state.h"
#include "platform_types.h"
#include "shell_state.h"
#include "surface_colours.h"

namespace {

constexpr std::int32_t FONT_HEIGHT = -13;  // character height in pixels, as CreateFontA takes it
constexpr float LINE = 16;                 // pixels from one line of text to the next
constexpr float MARGIN = 12;
constexpr call::Vec3 WHITE{1, 1, 1};
constexpr call::Vec3 SHADOW{0, 0, 0};
constexpr call::Vec3 PANEL{0.1, 0.1, 0.12};
constexpr call::Vec3 PANEL_EDGE{0.45, 0.45, 0.5};
constexpr call::Vec3 NEEDLE_DARK{0.3, 0.3, 0.33};

constexpr float LEGEND_WIDTH = 12;
constexpr float LEGEND_HEIGHT = 120;
constexpr float ARROW_REACH = 16;  // from the arrow's middle to its tip
constexpr float ARROW_ROOM = ARROW_REACH + 14;  // and to the far side of its N, whichever way it points

// The pieces of the first look's hint, drawn with a dot between them.
constexpr std::string_view HINT[] = {"drag to turn", "right-drag to move", "wheel to zoom", "F1 keys"};
constexpr float HINT_GAP = 18;  // the room of each dot

struct HelpLine {
  std::string_view control;
  std::string_view action;
};
constexpr HelpLine HELP[] = {
    {"Mouse", ""},
    {"  left-drag", "turn and tilt"},
    {"  right-drag", "move (or Shift + left-drag)"},
    {"  wheel", "zoom at the cursor"},
    {"  double-click", "frame the landscape"},
    {"Keys", ""},
    {"  arrows", "turn and tilt"},
    {"  PgUp PgDn + -", "zoom in, out"},
    {"  Home", "frame the landscape"},
    {"  Space", "turntable on, off"},
    {"  E, Shift + E", "heights exaggerated more, less"},
    {"  Ctrl + O", "open a terrain file"},
    {"  F5", "read the file again"},
    {"  F1", "this list"},
    {"  Esc", "quit"},
};

void fillRectangle(float left, float bottom, float right, float top, const call::Vec3& colour) {
  call::glColor3f(colour);
  call::glBegin(GL_QUADS);
  call::glVertex3f({left, bottom, 0});
  call::glVertex3f({right, bottom, 0});
  call::glVertex3f({right, top, 0});
  call::glVertex3f({left, top, 0});
  call::glEnd();
}

void outlineRectangle(float left, float bottom, float right, float top, const call::Vec3& colour) {
  fillRectangle(left - 1, bottom - 1, right + 1, bottom, colour);
  fillRectangle(left - 1, top, right + 1, top + 1, colour);
  fillRectangle(left - 1, bottom, left, top, colour);
  fillRectangle(right, bottom, right + 1, top, colour);
}

void sendText(float x, float y, std::string_view text, const call::Vec3& colour) {
  call::glColor3f(colour);  // the raster position takes the colour of its call
  bound.glRasterPos2f(x, y);
  bound.glCallLists(static_cast<std::int32_t>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

// Text with its baseline at y, over a shadow one pixel down and right. The
// words are placed one by one: some systems' font lists leave the raster
// position where it was after a space.
void drawText(float x, float y, std::string_view text) {
  if (!explorer.font.ready) return;
  x = std::round(x);
  y = std::round(y);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!word.empty()) {
      sendText(x + 1, y - 1, word, SHADOW);
      sendText(x, y, word, WHITE);
    }
    x += textWidth(word) + (end < text.size() ? textWidth(" ") : 0);
    start = end + 1;
  }
}

call::Vec3 colourOf(const SurfaceColour& colour) {
  return {colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0};
}

// The legend at the right edge, under the north arrow: the colours from
// the lowest height at the bottom to the highest at the top, with the file's
// two heights beside them, and the exaggeration when it is not 1.
void drawLegend(float width, float height) {
  const HeightRange range = explorer.landscape.range;
  const float right = width - MARGIN;
  const float left = right - LEGEND_WIDTH;
  const float top = height - MARGIN - 2 * ARROW_ROOM - 4;
  const float bottom = top - LEGEND_HEIGHT;
  constexpr int STEPS = 24;
  for (int n = 0; n < STEPS; ++n) {
    const double at = (n + 0.5) / STEPS;
    const call::Vec3 colour =
        colourOf(flatGroundColour(range, range.lowest + at * (range.highest - range.lowest)));
    fillRectangle(left, bottom + LEGEND_HEIGHT * static_cast<float>(n) / STEPS, right,
                  bottom + LEGEND_HEIGHT * static_cast<float>(n + 1) / STEPS, colour);
  }
  outlineRectangle(left, bottom, right, top, PANEL_EDGE);
  const std::string highest = heightLabel(range.highest);
  const std::string lowest = heightLabel(range.lowest);
  drawText(left - 6 - textWidth(highest), top - 10, highest);
  drawText(left - 6 - textWidth(lowest), bottom, lowest);
  const double exaggeration = explorer.camera.exaggeration;
  if (exaggeration != 1) {
    char text[40];
    std::snprintf(text, sizeof text, "heights x%.3g", exaggeration);
    drawText(right - textWidth(text), bottom - LINE - 2, text);
  }
}

// The north arrow in the top right corner, pointing where north lies on the
// picture: its northern half light, its southern dark, an N beyond its tip.
void drawNorthArrow(float width, float height) {
  const OrbitView& view = explorer.view;
  Pixel middle;
  Pixel northward;
  const Point3 target = view.target;
  const double step = explorer.camera.distance / 100;
  if (!projectPoint(view, target, middle) ||
      !projectPoint(view, {target[0], target[1], target[2] - step}, northward)) {
    return;
  }
  // Window pixels count down; the overlay counts up.
  double dx = northward.x - middle.x;
  double dy = middle.y - northward.y;
  const double length = std::hypot(dx, dy);
  if (!(length > 0)) return;
  dx /= length;
  dy /= length;
  const float cx = width - MARGIN - ARROW_ROOM;
  const float cy = height - MARGIN - ARROW_ROOM;
  const auto at = [&](double along, double across) {
    return call::Vec3{cx + along * dx - across * dy, cy + along * dy + across * dx, 0};
  };
  const double half = ARROW_REACH * 0.35;
  call::glBegin(GL_TRIANGLES);
  call::glColor3f(WHITE);
  call::glVertex3f(at(ARROW_REACH, 0));
  call::glVertex3f(at(0, half));
  call::glVertex3f(at(0, -half));
  call::glColor3f(NEEDLE_DARK);
  call::glVertex3f(at(-ARROW_REACH, 0));
  call::glVertex3f(at(0, -half));
  call::glVertex3f(at(0, half));
  call::glEnd();
  const call::Vec3 letter = at(ARROW_REACH + 9, 0);
  drawText(static_cast<float>(letter[0]) - textWidth("N") / 2, static_cast<float>(letter[1]) - 4, "N");
}

// A dark panel with a light edge around text.
void drawPanel(float left, float bottom, float right, float top) {
  fillRectangle(left, bottom, right, top, PANEL);
  outlineRectangle(left, bottom, right, top, PANEL_EDGE);
}

void drawHint(float width) {
  float total = 0;
  for (const std::string_view piece : HINT) total += textWidth(piece);
  total += HINT_GAP * static_cast<float>(std::size(HINT) - 1);
  float x = std::round((width - total) / 2);
  const float y = MARGIN + 4;
  drawPanel(x - 8, y - 5, x + total + 8, y + LINE - 2);
  for (std::size_t n = 0; n < std::size(HINT); ++n) {
    drawText(x, y, HINT[n]);
    x += textWidth(HINT[n]);
    if (n + 1 < std::size(HINT)) {
      const float dot = x + HINT_GAP / 2;
      fillRectangle(dot - 1.5f, y + 2.5f, dot + 1.5f, y + 5.5f, WHITE);
      x += HINT_GAP;
    }
  }
}

void drawHelp(float height) {
  float controls = 0;
  float actions = 0;
  for (const HelpLine& line : HELP) {
    controls = std::max(controls, textWidth(line.control));
    actions = std::max(actions, textWidth(line.action));
  }
  const float left = MARGIN;
  const float top = height - MARGIN;
  const float column = left + 10 + controls + 16;
  const float bottom = top - LINE * static_cast<float>(std::size(HELP)) - 12;
  drawPanel(left, bottom, column + actions + 10, top);
  float y = top - 6 - LINE + 4;
  for (const HelpLine& line : HELP) {
    drawText(left + 10, y, line.control);
    drawText(column, y, line.action);
    y -= LINE;
  }
}

}  // namespace

float textWidth(std::string_view text) {
  const OverlayFont& font = explorer.font;
  if (!font.ready) return 0;
  float width = 0;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= FIRST_GLYPH) width += font.advance[code - FIRST_GLYPH];
  }
  return width;
}

std::string heightLabel(double height) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", height);
  return text;
}

void prepareOverlayFont() {
  OverlayFont& font = explorer.font;
  if (font.prepared) return;
  font.prepared = true;
  const Handle face = bound.CreateFontA(FONT_HEIGHT, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                        DEFAULT_QUALITY, 0, "Tahoma");
  if (face != 0) bound.SelectObject(shell.deviceContext, face);
  const std::uint32_t base = call::glGenLists(static_cast<std::int32_t>(GLYPH_COUNT));
  if (base == 0) return;
  if (bound.wglUseFontBitmapsA(shell.deviceContext, FIRST_GLYPH, GLYPH_COUNT, base) == 0) return;
  // Each character drawn once from a known raster position: how far it
  // moves the position is its width. The frame clears what it drew.
  call::glMatrixMode(GL_PROJECTION);
  call::glLoadIdentity();
  bound.glOrtho(0, 1, 0, 1, -1, 1);
  call::glMatrixMode(GL_MODELVIEW);
  call::glLoadIdentity();
  bound.glListBase(base - FIRST_GLYPH);
  for (std::uint32_t n = 0; n < GLYPH_COUNT; ++n) {
    const auto code = static_cast<unsigned char>(FIRST_GLYPH + n);
    float start[4] = {};
    float end[4] = {};
    bound.glRasterPos2f(0.5f, 0.5f);
    bound.glGetFloatv(GL_CURRENT_RASTER_POSITION, start);
    bound.glCallLists(1, GL_UNSIGNED_BYTE, &code);
    bound.glGetFloatv(GL_CURRENT_RASTER_POSITION, end);
    font.advance[n] = end[0] - start[0];
  }
  // A space that moved nothing is given half the width of an n.
  float& space = font.advance[' ' - FIRST_GLYPH];
  if (!(space > 0)) space = std::max(1.0f, std::round(font.advance['n' - FIRST_GLYPH] / 2));
  font.listBase = base;
  font.ready = true;
}

void drawOverlay() {
  const ExplorerState& state = explorer;
  const auto width = static_cast<float>(state.camera.viewportWidth);
  const auto height = static_cast<float>(state.camera.viewportHeight);
  call::glDisable(GL_LIGHTING);
  call::glDisable(GL_TEXTURE_2D);
  call::glDisable(GL_DEPTH_TEST);
  call::glDisable(GL_BLEND);
  call::glMatrixMode(GL_PROJECTION);
  call::glLoadIdentity();
  bound.glOrtho(0, width, 0, height, -1, 1);
  call::glMatrixMode(GL_MODELVIEW);
  call::glLoadIdentity();
  if (state.font.ready) bound.glListBase(state.font.listBase - FIRST_GLYPH);
  if (state.options.legend) {
    drawNorthArrow(width, height);
    drawLegend(width, height);
  }
  if (state.hintShown) drawHint(width);
  if (state.helpShown) drawHelp(height);
  call::glEnable(GL_LIGHTING);
  call::glEnable(GL_TEXTURE_2D);
  call::glEnable(GL_DEPTH_TEST);
  call::glEnable(GL_BLEND);
}
