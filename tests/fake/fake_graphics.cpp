// The fake gdi32.dll, opengl32.dll (OpenGL 1.1 and WGL) and glu32.dll: pixel
// formats, frames presented with the frame limit, rendering contexts and the
// drawing calls that the program makes, each journaled.
#include <algorithm>
#include <cstring>

#include "fake_state.h"

namespace fake::detail {

namespace {

// gdi32.dll

Handle HALDRUN_API GetStockObject(std::int32_t object) {
  record("GetStockObject", object);
  return STOCK_OBJECT;
}

std::int32_t HALDRUN_API ChoosePixelFormat(Handle deviceContext,
                                           const PIXELFORMATDESCRIPTOR* format) {
  record("ChoosePixelFormat", deviceContext, format);
  const auto* bytes = reinterpret_cast<const unsigned char*>(format);
  state.pixelFormatBytes.assign(bytes, bytes + sizeof(PIXELFORMATDESCRIPTOR));
  return state.results.choosePixelFormat;
}

// Describes the format as exactly the one asked for.
std::int32_t HALDRUN_API DescribePixelFormat(Handle deviceContext, std::int32_t format,
                                             std::uint32_t size,
                                             PIXELFORMATDESCRIPTOR* descriptor) {
  record("DescribePixelFormat", deviceContext, format, size, descriptor);
  if (descriptor != nullptr && !state.pixelFormatBytes.empty()) {
    const std::size_t count = std::min<std::size_t>(size, state.pixelFormatBytes.size());
    std::memcpy(descriptor, state.pixelFormatBytes.data(), count);
  }
  return 1;
}

std::int32_t HALDRUN_API SetPixelFormat(Handle deviceContext, std::int32_t format,
                                        const PIXELFORMATDESCRIPTOR* descriptor) {
  record("SetPixelFormat", deviceContext, format, descriptor);
  return state.results.setPixelFormat;
}

bool quitQueued() {
  return std::any_of(state.queue.begin(), state.queue.end(),
                     [](const QueuedMessage& queued) { return queued.message.message == WM_QUIT; });
}

// A frame presented: queued messages may become visible, and a run that
// never quits is ended by the fake's own quit message.
std::int32_t HALDRUN_API SwapBuffers(Handle deviceContext) {
  record("SwapBuffers", deviceContext);
  ++state.frames;
  if (state.frames >= state.frameLimit && !state.frameLimitReached) {
    state.frameLimitReached = true;
    if (!quitQueued()) {
      state.journal.push_back("frame limit reached");
      MSG quit{};
      quit.message = WM_QUIT;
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
  return state.results.genLists;
}
// Names from the scripted one on; none written when it is 0.
void HALDRUN_API glGenTextures(std::int32_t count, std::uint32_t* textures) {
  record("glGenTextures", count);
  if (state.results.genTextures == 0) return;
  for (std::int32_t n = 0; n < count; ++n) {
    textures[n] = state.results.genTextures + static_cast<std::uint32_t>(n);
  }
}
// Answers GL_MAX_TEXTURE_SIZE with the scripted side; leaves anything else
// as it was.
void HALDRUN_API glGetFloatv(std::uint32_t name, float* values) {
  record("glGetFloatv", name);
  if (name == GL_MAX_TEXTURE_SIZE) values[0] = state.results.largestTexture;
}
void HALDRUN_API glHint(std::int32_t target, std::int32_t mode) { record("glHint", target, mode); }
void HALDRUN_API glLoadIdentity() { record("glLoadIdentity"); }
void HALDRUN_API glMaterialf(std::uint32_t face, std::uint32_t name, float value) {
  record("glMaterialf", face, name, value);
}
void HALDRUN_API glMaterialfv(std::int32_t face, std::int32_t name, const float* values) {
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
  return RENDERING_CONTEXT;
}
std::int32_t HALDRUN_API wglDeleteContext(Handle renderingContext) {
  record("wglDeleteContext", renderingContext);
  return 1;
}
void HALDRUN_API wglMakeCurrent(Handle deviceContext, Handle renderingContext) {
  record("wglMakeCurrent", deviceContext, renderingContext);
}

// glu32.dll

void HALDRUN_API gluLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                           double centreZ, double upX, double upY, double upZ) {
  record("gluLookAt", eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

// Keeps a copy of the image: RGB bytes, rows padded to four, as GL unpacks
// them by default.
std::int32_t HALDRUN_API gluBuild2DMipmaps(std::uint32_t target, std::int32_t components,
                                           std::int32_t width, std::int32_t height,
                                           std::uint32_t format, std::uint32_t type,
                                           const void* data) {
  record("gluBuild2DMipmaps", target, components, width, height, format, type);
  const auto stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
  const auto* bytes = static_cast<const unsigned char*>(data);
  state.mipmapImageBytes.assign(bytes, bytes + stride * static_cast<std::size_t>(height));
  return 0;
}

const NamedFake fakes[] = {
    HALDRUN_FAKE(GetStockObject),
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
    HALDRUN_FAKE(glColor3f),
    HALDRUN_FAKE(glDepthFunc),
    HALDRUN_FAKE(glDisable),
    HALDRUN_FAKE(glEnable),
    HALDRUN_FAKE(glEnd),
    HALDRUN_FAKE(glEndList),
    HALDRUN_FAKE(glFrustum),
    HALDRUN_FAKE(glGenLists),
    HALDRUN_FAKE(glGenTextures),
    HALDRUN_FAKE(glGetFloatv),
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
    HALDRUN_FAKE(gluLookAt),
    HALDRUN_FAKE(gluBuild2DMipmaps),
};

}  // namespace

std::span<const NamedFake> graphicsFakes() { return fakes; }

}  // namespace fake::detail
