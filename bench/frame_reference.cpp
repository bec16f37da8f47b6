// frame-reference: the viewer's scene drawn by a plain Windows program that
// links opengl32, glu32, user32 and gdi32 and calls them directly. The same
// window (500 x 500 at 20, 20, the same style and class style), the same pixel
// format, the same render state and, frame after frame, the same calls with
// the same arguments as the viewer's frame routine, on the terrain in
// myterrain.txt. Its frame rate is what the viewer's is measured against.
// One program per build of the viewer: frame-reference-a, -b and -c, which
// differ in the grid step alone.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef REFERENCE_GRID_STEP
#error "REFERENCE_GRID_STEP must name the grid step of the viewer's build (3, 5 or 1)"
#endif

namespace {

// The terrain and the viewpoint with its sweep, as the viewer keeps them.
struct Reference {
  std::int64_t columnCount = 0;
  std::int64_t rowCount = 0;
  std::int64_t gridStep = REFERENCE_GRID_STEP;
  std::vector<double> heights;
  double eyeX = 256;
  bool sweepPositive = true;
  HDC deviceContext = nullptr;
};
Reference reference;

constexpr float AMBIENT[4] = {1.0f, 1.0f, 1.0f, 0.0f};
constexpr float SPECULAR[4] = {0.1f, 0.1f, 1.0f, 0.0f};

// The cube outline, half edge 512: per face its normal, then four corners of
// texture coordinate and position.
constexpr float C = 512;
constexpr float CUBE[6][3 + 4 * 5] = {
    {0, 0, 1, 1, 0, C, C, C, 0, 0, -C, C, C, 0, 1, -C, -C, C, 1, 1, C, -C, C},
    {0, 0, -1, 1, 1, -C, -C, -C, 1, 0, -C, C, -C, 0, 0, C, C, -C, 0, 1, C, -C, -C},
    {0, 1, 0, 1, 1, C, C, C, 1, 0, C, C, -C, 0, 0, -C, C, -C, 0, 1, -C, C, C},
    {0, -1, 0, 1, 0, -C, -C, -C, 0, 0, C, -C, -C, 0, 1, C, -C, C, 1, 1, -C, -C, C},
    {1, 0, 0, 0, 0, C, C, C, 0, 1, C, -C, C, 1, 1, C, -C, -C, 1, 0, C, C, -C},
    {-1, 0, 0, 0, 1, -C, -C, -C, 1, 1, -C, -C, C, 1, 0, -C, C, C, 0, 0, -C, C, -C},
};
[[noreturn]] void fail(const char* text) {
  MessageBoxA(nullptr, text, "frame-reference", MB_ICONERROR);
  std::exit(1);
}

// Every number of the file in order, whatever the braces and commas between
// them: the counts, three zeros, then the heights.
void readTerrain(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) fail("Can't open myterrain.txt.");
  std::vector<char> text;
  char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    text.insert(text.end(), block, block + got);
  }
  std::fclose(file);
  text.push_back('\0');

  std::vector<double> numbers;
  for (const char* p = text.data(); *p != '\0';) {
    if (std::strchr("{}, \t\r\n", *p) != nullptr) {
      ++p;
      continue;
    }
    char* next = nullptr;
    numbers.push_back(std::strtod(p, &next));
    if (next == p) fail("myterrain.txt holds something other than numbers.");
    p = next;
  }
  if (numbers.size() < 6) fail("myterrain.txt holds no terrain.");
  reference.columnCount = static_cast<std::int64_t>(numbers[0]);
  reference.rowCount = static_cast<std::int64_t>(numbers[1]);
  reference.heights.assign(numbers.begin() + 5, numbers.end());
}

// Where row r starts in the 0-based heights: the viewer's row offset,
// (r - 1) x rowCount, or 1 for the first row, less one.
std::int64_t rowStart(std::int64_t row) {
  return (row == 1 ? 1 : (row - 1) * reference.rowCount) - 1;
}

// The largest height index that the frame reads (at its last row and
// column), so that a short file is refused rather than read past its end.
std::int64_t largestIndexRead() {
  const std::int64_t step = reference.gridStep;
  if (reference.columnCount <= 1 || reference.rowCount <= 1) return -1;
  const std::int64_t lastRow = 1 + (reference.rowCount - 2) / step * step;
  const std::int64_t lastColumn = 1 + (reference.columnCount - 2) / step * step;
  return rowStart(lastRow + step) + lastColumn + step;
}

void initRenderState(HWND window) {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glMaterialf(GL_FRONT, GL_SHININESS, 0.25f);
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glMatrixMode(GL_PROJECTION);
  glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 1000000.0);
  RECT client{};
  GetClientRect(window, &client);
  glViewport(0, 0, client.right, client.bottom);
  glMatrixMode(GL_MODELVIEW);
  SetWindowTextA(window, "Reference frame");
}

void drawTerrain() {
  const std::int64_t step = reference.gridStep;
  const double* const heights = reference.heights.data();
  if (reference.columnCount <= 1) return;
  for (std::int64_t j = 1; j <= reference.rowCount - 1; j += step) {
    const std::int64_t nearRow = rowStart(j);
    const std::int64_t farRow = rowStart(j + step);
    const auto zNear = static_cast<float>(static_cast<double>(j) - 128.0);
    const auto zFar = static_cast<float>(static_cast<double>(j + step) - 128.0);
    float xLeft = 1.0f - 128.0f;
    for (std::int64_t i = 1; i <= reference.columnCount - 1; i += step) {
      const auto xRight = static_cast<float>(static_cast<double>(i + step) - 128.0);
      glColor3f(1.0f, 1.0f, 1.0f);
      glVertex3f(xRight, static_cast<float>(heights[nearRow + i + step]), zNear);
      glVertex3f(xLeft, static_cast<float>(heights[nearRow + i]), zNear);
      glVertex3f(xLeft, static_cast<float>(heights[farRow + i]), zFar);
      glVertex3f(xRight, static_cast<float>(heights[farRow + i + step]), zFar);
      xLeft = xRight;
    }
  }
}

void drawFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glLoadIdentity();
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, AMBIENT);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, SPECULAR);
  glColor3f(1.0f, 1.0f, 1.0f);
  gluLookAt(reference.eyeX, 256, 256, 0, 0, 0, 0, 1, 0);
  if (reference.sweepPositive) {
    reference.eyeX += 5;
    if (!(reference.eyeX < 512)) reference.sweepPositive = false;
  } else {
    reference.eyeX -= 5;
    if (!(reference.eyeX > -512)) reference.sweepPositive = true;
  }

  glPolygonMode(GL_FRONT, GL_FILL);
  glBegin(GL_QUADS);
  drawTerrain();
  glEnd();

  glBegin(GL_LINES);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3f(-128, 0, 0);
  glVertex3f(128, 0, 0);
  glVertex3f(0, -128, 0);
  glVertex3f(0, 128, 0);
  glVertex3f(0, 0, -128);
  glVertex3f(0, 0, 128);
  glEnd();

  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_QUADS);
  for (const auto& face : CUBE) {
    glNormal3f(face[0], face[1], face[2]);
    for (int k = 0; k < 4; ++k) {
      const float* corner = face + 3 + 5 * k;
      glTexCoord2f(corner[0], corner[1]);
      glVertex3f(corner[2], corner[3], corner[4]);
    }
  }
  glEnd();
  glPopMatrix();
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW: initRenderState(window); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      drawFrame();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE: {
      RECT client{};
      GetClientRect(window, &client);
      glViewport(0, 0, client.right, client.bottom);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessageA(window, WM_DESTROY, wParam, lParam);
      return 0;
    case WM_CLOSE:
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_MOUSEMOVE: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND createWindow(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "OpenGL";
  windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  if (RegisterClassExA(&windowClass) == 0) fail("RegisterClassEx() failed.");

  // WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, as the viewer's.
  HWND window = CreateWindowExA(0, "OpenGL", "Reference", 0x06CF0000, 20, 20, 500, 500, nullptr,
                                nullptr, instance, nullptr);
  if (window == nullptr) fail("CreateWindow() failed.");
  reference.deviceContext = GetDC(window);

  // RGBA, 16 colour bits, 16 depth bits, double-buffered: the viewer's request.
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 16;
  format.cDepthBits = 16;
  const int chosen = ChoosePixelFormat(reference.deviceContext, &format);
  if (chosen == 0) fail("ChoosePixelFormat() failed.");
  if (SetPixelFormat(reference.deviceContext, chosen, &format) == 0) fail("SetPixelFormat() failed.");
  DescribePixelFormat(reference.deviceContext, chosen, sizeof format, &format);
  return window;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  readTerrain("myterrain.txt");
  if (largestIndexRead() >= static_cast<std::int64_t>(reference.heights.size())) {
    fail("myterrain.txt holds fewer heights than the frame reads.");
  }

  HWND window = createWindow(instance);
  HGLRC context = wglCreateContext(reference.deviceContext);
  wglMakeCurrent(reference.deviceContext, context);
  ShowWindow(window, SW_SHOW);

  // Every waiting message first, never waiting for one, then a frame.
  MSG message{};
  bool running = true;
  while (running) {
    while (PeekMessageA(&message, window, 0, 0, PM_NOREMOVE) != 0) {
      if (GetMessageA(&message, window, 0, 0) == 0) {
        running = false;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    drawFrame();
    SwapBuffers(reference.deviceContext);
  }

  wglMakeCurrent(nullptr, nullptr);
  ReleaseDC(window, reference.deviceContext);
  wglDeleteContext(context);
  DestroyWindow(window);
  return 0;
}
