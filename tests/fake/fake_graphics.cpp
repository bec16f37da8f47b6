// The fake gdi32.dll, opengl32.dll (OpenGL 1.1 and WGL) and glu32.dll: pixel
// formats, frames presented with the frame limit, rendering contexts and the
// drawing calls that the program makes, each journaled.
#include <algorithm>
#include <cstring>
#include <string>

#include "fake_state.h"

namespace fake::detail {

namespace {

// gdi32.dll

Handle HALDRUN_API GetStockObject(std::int32_t object) {
  record("GetStockObject", object);
  // The same handle comes back for every object asked for, so the journaled number is what tells
  // one request from another.
  return STOCK_OBJECT;
}

std::int32_t HALDRUN_API ChoosePixelFormat(Handle deviceContext,
                                           const PIXELFORMATDESCRIPTOR* format) {
  record("ChoosePixelFormat", deviceContext, format);
  const auto* bytes = reinterpret_cast<const unsigned char*>(format);
  // The journal shows the descriptor only as an address, so its bytes are kept here for tests and
  // for DescribePixelFormat. A whole descriptor is read through the pointer, which must therefore
  // not be null; each call replaces the copy of the one before.
  state.pixelFormatBytes.assign(bytes, bytes + sizeof(PIXELFORMATDESCRIPTOR));
  return state.results.choosePixelFormat;
}

// Describes the format as exactly the one asked for.
std::int32_t HALDRUN_API DescribePixelFormat(Handle deviceContext, std::int32_t format,
                                             std::uint32_t size,
                                             PIXELFORMATDESCRIPTOR* descriptor) {
  record("DescribePixelFormat", deviceContext, format, size, descriptor);
  // Until ChoosePixelFormat has run there are no bytes to give, and the caller's descriptor is
  // left as it was. The copy is capped by both sizes, so a caller that passes a small `size` gets
  // only that many leading bytes and nothing past them is written.
  if (descriptor != nullptr && !state.pixelFormatBytes.empty()) {
    const std::size_t count = std::min<std::size_t>(size, state.pixelFormatBytes.size());
    std::memcpy(descriptor, state.pixelFormatBytes.data(), count);
  }
  // Nonzero means success to the caller, and it is returned even when nothing was copied.
  return 1;
}

std::int32_t HALDRUN_API SetPixelFormat(Handle deviceContext, std::int32_t format,
                                        const PIXELFORMATDESCRIPTOR* descriptor) {
  record("SetPixelFormat", deviceContext, format, descriptor);
  return state.results.setPixelFormat;
}

Handle HALDRUN_API CreateFontA(std::int32_t height, std::int32_t width, std::int32_t escapement,
                               std::int32_t orientation, std::int32_t weight, std::uint32_t italic,
                               std::uint32_t underline, std::uint32_t strikeOut,
                               std::uint32_t charSet, std::uint32_t outPrecision,
                               std::uint32_t clipPrecision, std::uint32_t quality,
                               std::uint32_t pitchAndFamily, const char* face) {
  record("CreateFontA", height, width, escapement, orientation, weight, italic, underline,
         strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face);
  return state.results.createFont;
}

Handle HALDRUN_API SelectObject(Handle deviceContext, Handle object) {
  record("SelectObject", deviceContext, object);
  // No selection is tracked: the answer is this one handle whatever was selected before. A program
  // that puts the old object back therefore shows up in the journal as `SelectObject(12288,
  // 40960)`.
  return SELECTED_BEFORE;
}

// Looks through the whole queue, including messages that are not visible yet, so a quit that a
// test has scheduled for a later frame counts too.
bool quitQueued() {
  return std::any_of(state.queue.begin(), state.queue.end(),
                     [](const QueuedMessage& queued) { return queued.message.message == WM_QUIT; });
}

// A frame presented: queued messages may become visible, and a run that
// never quits is ended by the fake's own quit message.
std::int32_t HALDRUN_API SwapBuffers(Handle deviceContext) {
  record("SwapBuffers", deviceContext);
  // Counted before the limit is tested, so with a limit of 2000 it is the 2000th call that reaches
  // it.
  ++state.frames;
  // The test is >= because a test may lower the limit below the frames already presented; the next
  // frame then reaches it. The flag makes this happen once per install, and it is set even when a
  // quit is already queued, so the fake adds no quit of its own later in that run.
  if (state.frames >= state.frameLimit && !state.frameLimitReached) {
    state.frameLimitReached = true;
    if (!quitQueued()) {
      state.journal.push_back("frame limit reached");
      MSG quit{};
      quit.message = WM_QUIT;
      // The message belongs to no window, hence false, and it carries the present frame count so
      // that it waits for no further frame.
      state.queue.push_back(QueuedMessage{quit, false, state.frames});
    }
  }
  return 1;
}

// opengl32.dll: OpenGL 1.1

void HALDRUN_API glBegin(std::uint32_t mode) { record("glBegin", mode); }
void HALDRUN_API glBindTexture(std::uint32_t target, std::uint32_t texture) {
  record("glBindTexture", target, texture);
}
void HALDRUN_API glBlendFunc(std::int32_t source, std::int32_t destination) {
  record("glBlendFunc", source, destination);
}
void HALDRUN_API glClear(std::uint32_t mask) { record("glClear", mask); }
void HALDRUN_API glClearColor(float red, float green, float blue, float alpha) {
  record("glClearColor", red, green, blue, alpha);
}
void HALDRUN_API glCallList(std::uint32_t list) { record("glCallList", list); }
// Bytes journaled as a string; each moves the raster position by a glyph.
void HALDRUN_API glCallLists(std::int32_t count, std::uint32_t type, const void* lists) {
  // Built from the count, so the bytes need no terminating NUL. One byte per list is assumed
  // whatever `type` says, and the count must not be negative.
  const std::string text(static_cast<const char*>(lists), static_cast<std::size_t>(count));
  record("glCallLists", count, type, text.c_str());
  for (const char c : text) {
    // With the default width of 7, "a b" moves the raster by 21, or by 14 when spaces do not move
    // it. The base set by glListBase plays no part here.
    if (c != ' ' || state.results.spaceMoves) state.rasterX += state.results.glyphWidth;
  }
}
// The current raster position and the scripted largest texture side; every
// other value asked for is 0.
void HALDRUN_API glGetFloatv(std::uint32_t name, float* values) {
  record("glGetFloatv", name);
  // This case writes four floats, so the caller's array must hold four; the other cases write only
  // the first.
  if (name == GL_CURRENT_RASTER_POSITION) {
    values[0] = state.rasterX;
    values[1] = state.rasterY;
    values[2] = 0;
    values[3] = 1;
  } else if (name == GL_MAX_TEXTURE_SIZE) {
    values[0] = state.results.largestTexture;
  } else {
    values[0] = 0;
  }
}
void HALDRUN_API glListBase(std::uint32_t base) { record("glListBase", base); }
void HALDRUN_API glOrtho(double left, double right, double bottom, double top, double zNear,
                         double zFar) {
  // Only journaled: no matrix is kept, so projections and transforms change neither the raster
  // position nor the pixels read back.
  record("glOrtho", left, right, bottom, top, zNear, zFar);
}
void HALDRUN_API glRasterPos2f(float x, float y) {
  record("glRasterPos2f", x, y);
  // Stored as passed, without the transform that OpenGL would apply. After glRasterPos2f(10, 20)
  // and five letters of the default width, glGetFloatv gives 45 and 20.
  state.rasterX = x;
  state.rasterY = y;
}
// RGBA bytes of fake::pixelByte, rows from the bottom, four bytes a pixel.
void HALDRUN_API glReadPixels(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::uint32_t format, std::uint32_t type,
                              void* pixels) {
  record("glReadPixels", x, y, width, height, format, type);
  auto* bytes = static_cast<unsigned char*>(pixels);
  // Pixels are written without gaps between rows, so the buffer must hold width * height * 4
  // bytes; format and type are journaled but do not change the layout. Two pixels from (0, 0) give
  // 0, 50, 100, 150, 7, 57, 107, 157. A width or height of 0 writes nothing.
  for (std::int32_t row = 0; row < height; ++row) {
    for (std::int32_t column = 0; column < width; ++column) {
      for (std::int32_t channel = 0; channel < 4; ++channel) {
        *bytes++ = pixelByte(x + column, y + row, channel);
      }
    }
  }
}
void HALDRUN_API glScalef(float x, float y, float z) { record("glScalef", x, y, z); }
void HALDRUN_API glColor3f(float red, float green, float blue) {
  record("glColor3f", red, green, blue);
}
void HALDRUN_API glDepthFunc(std::uint32_t function) { record("glDepthFunc", function); }
void HALDRUN_API glDisable(std::uint32_t capability) { record("glDisable", capability); }
void HALDRUN_API glEnable(std::uint32_t capability) { record("glEnable", capability); }
void HALDRUN_API glEnd() { record("glEnd"); }
void HALDRUN_API glEndList() { record("glEndList"); }
void HALDRUN_API glFrustum(double left, double right, double bottom, double top, double zNear,
                           double zFar) {
  record("glFrustum", left, right, bottom, top, zNear, zFar);
}
std::uint32_t HALDRUN_API glGenLists(std::int32_t range) {
  record("glGenLists", range);
  // The same base is returned on every call, whatever the range, so two calls do not get separate
  // lists.
  return state.results.genLists;
}
// Names from the scripted one on; none written when it is 0.
void HALDRUN_API glGenTextures(std::int32_t count, std::uint32_t* textures) {
  record("glGenTextures", count);
  if (state.results.genTextures == 0) return;
  for (std::int32_t n = 0; n < count; ++n) {
    // With 5 scripted and a count of 3 the names are 5, 6 and 7. Nothing remembers names already
    // given, so a second call hands out the same ones again.
    textures[n] = state.results.genTextures + static_cast<std::uint32_t>(n);
  }
}
void HALDRUN_API glHint(std::int32_t target, std::int32_t mode) { record("glHint", target, mode); }
void HALDRUN_API glLoadIdentity() { record("glLoadIdentity"); }
void HALDRUN_API glMaterialf(std::uint32_t face, std::uint32_t name, float value) {
  record("glMaterialf", face, name, value);
}
void HALDRUN_API glMaterialfv(std::int32_t face, std::int32_t name, const float* values) {
  // Four floats are read whatever `name` is, so the pointer must reach four values even for a
  // parameter that takes one. A null pointer is journaled as 0.
  record("glMaterialfv", face, name, FloatList{values, 4});
}
void HALDRUN_API glMatrixMode(std::uint32_t mode) { record("glMatrixMode", mode); }
void HALDRUN_API glNewList(std::uint32_t list, std::uint32_t mode) {
  record("glNewList", list, mode);
}
void HALDRUN_API glNormal3f(float x, float y, float z) { record("glNormal3f", x, y, z); }
void HALDRUN_API glPolygonMode(std::int32_t face, std::int32_t mode) {
  record("glPolygonMode", face, mode);
}
void HALDRUN_API glPopMatrix() { record("glPopMatrix"); }
void HALDRUN_API glPushMatrix() { record("glPushMatrix"); }
void HALDRUN_API glShadeModel(std::uint32_t mode) { record("glShadeModel", mode); }
void HALDRUN_API glTexCoord2f(float s, float t) { record("glTexCoord2f", s, t); }
void HALDRUN_API glTexParameteri(std::uint32_t target, std::uint32_t name, std::int32_t value) {
  record("glTexParameteri", target, name, value);
}
void HALDRUN_API glTranslatef(float x, float y, float z) { record("glTranslatef", x, y, z); }
void HALDRUN_API glVertex3f(float x, float y, float z) { record("glVertex3f", x, y, z); }
void HALDRUN_API glViewport(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  record("glViewport", x, y, width, height);
}

// opengl32.dll: WGL

Handle HALDRUN_API wglCreateContext(Handle deviceContext) {
  record("wglCreateContext", deviceContext);
  // Contexts are not tracked: creating always gives this handle and deleting always succeeds, so a
  // test checks their order and pairing through the journal.
  return RENDERING_CONTEXT;
}
std::int32_t HALDRUN_API wglDeleteContext(Handle renderingContext) {
  record("wglDeleteContext", renderingContext);
  return 1;
}
void HALDRUN_API wglMakeCurrent(Handle deviceContext, Handle renderingContext) {
  record("wglMakeCurrent", deviceContext, renderingContext);
}
std::int32_t HALDRUN_API wglUseFontBitmapsA(Handle deviceContext, std::uint32_t first,
                                            std::uint32_t count, std::uint32_t listBase) {
  record("wglUseFontBitmapsA", deviceContext, first, count, listBase);
  // No glyph lists are made; only the scripted result tells the program whether it has a font to
  // draw with.
  return state.results.useFontBitmaps;
}

// glu32.dll

void HALDRUN_API gluLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                           double centreZ, double upX, double upY, double upZ) {
  record("gluLookAt", eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void HALDRUN_API gluPerspective(double fieldOfView, double aspect, double zNear, double zFar) {
  record("gluPerspective", fieldOfView, aspect, zNear, zFar);
}

// Keeps a copy of the image: RGB bytes, rows padded to four, as GL unpacks
// them by default.
std::int32_t HALDRUN_API gluBuild2DMipmaps(std::uint32_t target, std::int32_t components,
                                           std::int32_t width, std::int32_t height,
                                           std::uint32_t format, std::uint32_t type,
                                           const void* data) {
  record("gluBuild2DMipmaps", target, components, width, height, format, type);
  // Rounds the row's bytes up to a multiple of four: a width of 5 gives 15 bytes and a stride of
  // 16, while a width of 4 gives 12 and stays 12.
  const auto stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Reads stride * height bytes, so the last row must have its padding too. As the bytes are
  // copied, a test can still inspect them after the program has released its image.
  state.mipmapImageBytes.assign(bytes, bytes + stride * static_cast<std::size_t>(height));
  // Zero is GLU's code for success.
  return 0;
}

// The lookup by name in fake_libraries.cpp finds a fake only through this table. One left out
// still compiles, but its name is then bound to the shared no-op and its calls vanish from the
// journal. HALDRUN_FAKE refuses a function whose type differs from the bound one, so signatures
// here must follow BoundEntryPoints.
const NamedFake fakes[] = {
    HALDRUN_FAKE(GetStockObject),
    HALDRUN_FAKE(CreateFontA),
    HALDRUN_FAKE(SelectObject),
    HALDRUN_FAKE(ChoosePixelFormat),
    HALDRUN_FAKE(DescribePixelFormat),
    HALDRUN_FAKE(SetPixelFormat),
    HALDRUN_FAKE(SwapBuffers),
    HALDRUN_FAKE(glBegin),
    HALDRUN_FAKE(glBindTexture),
    HALDRUN_FAKE(glBlendFunc),
    HALDRUN_FAKE(glClear),
    HALDRUN_FAKE(glClearColor),
    HALDRUN_FAKE(glCallList),
    HALDRUN_FAKE(glCallLists),
    HALDRUN_FAKE(glGetFloatv),
    HALDRUN_FAKE(glListBase),
    HALDRUN_FAKE(glOrtho),
    HALDRUN_FAKE(glRasterPos2f),
    HALDRUN_FAKE(glReadPixels),
    HALDRUN_FAKE(glScalef),
    HALDRUN_FAKE(glColor3f),
    HALDRUN_FAKE(glDepthFunc),
    HALDRUN_FAKE(glDisable),
    HALDRUN_FAKE(glEnable),
    HALDRUN_FAKE(glEnd),
    HALDRUN_FAKE(glEndList),
    HALDRUN_FAKE(glFrustum),
    HALDRUN_FAKE(glGenLists),
    HALDRUN_FAKE(glGenTextures),
    HALDRUN_FAKE(glHint),
    HALDRUN_FAKE(glLoadIdentity),
    HALDRUN_FAKE(glMaterialf),
    HALDRUN_FAKE(glMaterialfv),
    HALDRUN_FAKE(glMatrixMode),
    HALDRUN_FAKE(glNewList),
    HALDRUN_FAKE(glNormal3f),
    HALDRUN_FAKE(glPolygonMode),
    HALDRUN_FAKE(glPopMatrix),
    HALDRUN_FAKE(glPushMatrix),
    HALDRUN_FAKE(glShadeModel),
    HALDRUN_FAKE(glTexCoord2f),
    HALDRUN_FAKE(glTexParameteri),
    HALDRUN_FAKE(glTranslatef),
    HALDRUN_FAKE(glVertex3f),
    HALDRUN_FAKE(glViewport),
    HALDRUN_FAKE(wglCreateContext),
    HALDRUN_FAKE(wglDeleteContext),
    HALDRUN_FAKE(wglMakeCurrent),
    HALDRUN_FAKE(wglUseFontBitmapsA),
    HALDRUN_FAKE(gluPerspective),
    HALDRUN_FAKE(gluLookAt),
    HALDRUN_FAKE(gluBuild2DMipmaps),
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const NamedFake> graphicsFakes() { return fakes; }

}  // namespace fake::detail

namespace fake {

// Depends on nothing but its arguments, so a test can work out the expected byte itself. The
// differing factors make swapped axes, flipped rows or reordered channels show up in most places.
// For example (10, 20) in channel 3 gives 70 + 260 + 150 = 480, which the mask cuts to 224.
unsigned char pixelByte(std::int32_t x, std::int32_t y, std::int32_t channel) {
  return static_cast<unsigned char>((x * 7 + y * 13 + channel * 50) & 0xFF);
}

}  // namespace fake
