// Window and rendering-context creation and teardown: the class "OpenGL"
// registered once per process, the hidden main window, its device context
// and pixel format, built from the shell's default and override lists.
#include "window.h"

#include <algorithm>
#include <type_traits>

#include "entry_points.h"
#include "message_box.h"
#include "process.h"
#include "shell_state.h"

namespace {

constexpr std::int32_t WINDOW_X = 20;
constexpr std::int32_t WINDOW_Y = 20;
constexpr std::int32_t WINDOW_WIDTH = 500;
constexpr std::int32_t WINDOW_HEIGHT = 500;
constexpr std::array<char, 7> CLASS_NAME = {'O', 'p', 'e', 'n', 'G', 'L', '\0'};

// The shell's native blocks: created by the once-per-process step, kept for
// the whole process; the state record points at them.
struct ShellBlocks {
  WNDCLASSEXA windowClass;
  PIXELFORMATDESCRIPTOR pixelFormat;
  PAINTSTRUCT paint;
  RECT clientRect;
  std::array<char, CLASS_NAME.size()> className;
};
ShellBlocks blocks{};

// Writes one list value into a record field of any width; pointer-wide fields
// take the whole value, narrower ones its low bits.
template <typename Record, auto Field>
void writeField(Record& record, std::intptr_t value) {
  using FieldType = std::remove_reference_t<decltype(record.*Field)>;
  if constexpr (std::is_pointer_v<FieldType>) {
    record.*Field = reinterpret_cast<FieldType>(value);
  } else {
    record.*Field = static_cast<FieldType>(value);
  }
}

template <typename Record>
using FieldWriter = void (*)(Record& record, std::intptr_t value);

// The twelve WNDCLASSEXA fields in list order.
constexpr std::array<FieldWriter<WNDCLASSEXA>, WINDOW_CLASS_FIELDS> windowClassFields = {
    writeField<WNDCLASSEXA, &WNDCLASSEXA::cbSize>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::style>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::lpfnWndProc>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::cbClsExtra>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::cbWndExtra>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::hInstance>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::hIcon>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::hCursor>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::hbrBackground>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::lpszMenuName>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::lpszClassName>,
    writeField<WNDCLASSEXA, &WNDCLASSEXA::hIconSm>,
};

using PFD = PIXELFORMATDESCRIPTOR;
// The twenty-six PIXELFORMATDESCRIPTOR fields in list order.
constexpr std::array<FieldWriter<PFD>, PIXEL_FORMAT_FIELDS> pixelFormatFields = {
    writeField<PFD, &PFD::nSize>,           writeField<PFD, &PFD::nVersion>,
    writeField<PFD, &PFD::dwFlags>,         writeField<PFD, &PFD::iPixelType>,
    writeField<PFD, &PFD::cColorBits>,      writeField<PFD, &PFD::cRedBits>,
    writeField<PFD, &PFD::cRedShift>,       writeField<PFD, &PFD::cGreenBits>,
    writeField<PFD, &PFD::cGreenShift>,     writeField<PFD, &PFD::cBlueBits>,
    writeField<PFD, &PFD::cBlueShift>,      writeField<PFD, &PFD::cAlphaBits>,
    writeField<PFD, &PFD::cAlphaShift>,     writeField<PFD, &PFD::cAccumBits>,
    writeField<PFD, &PFD::cAccumRedBits>,   writeField<PFD, &PFD::cAccumGreenBits>,
    writeField<PFD, &PFD::cAccumBlueBits>,  writeField<PFD, &PFD::cAccumAlphaBits>,
    writeField<PFD, &PFD::cDepthBits>,      writeField<PFD, &PFD::cStencilBits>,
    writeField<PFD, &PFD::cAuxBuffers>,     writeField<PFD, &PFD::iLayerType>,
    writeField<PFD, &PFD::bReserved>,       writeField<PFD, &PFD::dwLayerMask>,
    writeField<PFD, &PFD::dwVisibleMask>,   writeField<PFD, &PFD::dwDamageMask>,
};
constexpr std::size_t DW_FLAGS_FIELD = 2;

// The merge rule: a field whose default is unset belongs to the engine and is
// left alone; any other takes its override when set, else its default.
template <typename Record, std::size_t N>
void mergeFields(Record& record, const std::array<FieldWriter<Record>, N>& fields,
                 const std::array<std::intptr_t, N>& defaults,
                 const std::array<std::intptr_t, N>& overrides) {
  for (std::size_t i = 0; i < N; ++i) {
    if (defaults[i] == FIELD_UNSET) continue;
    fields[i](record, overrides[i] != FIELD_UNSET ? overrides[i] : defaults[i]);
  }
}

[[noreturn]] void failWindow(const char* text) {
  showErrorBox(text);
  endProgram(1);
}

// The once-per-process step: the blocks, the class name, the instance handle,
// the class record and its registration.
void registerEngineClass(WindowProcedure windowProcedure) {
  blocks = ShellBlocks{};
  shell.windowClassBlock = &blocks.windowClass;
  shell.pixelFormatBlock = &blocks.pixelFormat;
  shell.paintStructBlock = &blocks.paint;
  shell.clientRectBlock = &blocks.clientRect;
  blocks.className = CLASS_NAME;
  shell.className = blocks.className.data();
  shell.instanceHandle = processSeam.moduleInstance();
  if (windowProcedure == nullptr) failWindow("The WndProc ID is not valid.");

  WNDCLASSEXA& windowClass = *shell.windowClassBlock;
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = shell.instanceHandle;
  windowClass.lpszClassName = shell.className;
  mergeFields(windowClass, windowClassFields, shell.windowClassDefaults,
              shell.windowClassOverrides);
  if (bound.RegisterClassExA(&windowClass) == 0) failWindow("RegisterClassEx() failed.");
}

// The pixel format asked for: cleared, nSize, the merged lists, and dwFlags
// as its default OR the engine flags unless an override replaces it whole.
void buildPixelFormat(std::int32_t flags) {
  PIXELFORMATDESCRIPTOR& format = *shell.pixelFormatBlock;
  format = PIXELFORMATDESCRIPTOR{};
  format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  std::array<std::intptr_t, PIXEL_FORMAT_FIELDS> overrides = shell.pixelFormatOverrides;
  if (overrides[DW_FLAGS_FIELD] == FIELD_UNSET) {
    overrides[DW_FLAGS_FIELD] = shell.pixelFormatDefaults[DW_FLAGS_FIELD] | flags;
  }
  mergeFields(format, pixelFormatFields, shell.pixelFormatDefaults, overrides);
}

}  // namespace

Handle createEngineWindow(WindowProcedure windowProcedure, std::string_view title,
                          std::int32_t flags) {
  if (shell.instanceHandle == 0) registerEngineClass(windowProcedure);

  const std::size_t length = std::min(title.size(), TITLE_CAPACITY);
  std::copy_n(title.begin(), length, shell.titleBuffer.begin());
  shell.titleBuffer[length] = '\0';

  const Handle window = bound.CreateWindowExA(
      0, shell.className, shell.titleBuffer.data(), shell.windowStyle, WINDOW_X, WINDOW_Y,
      WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, shell.instanceHandle, nullptr);
  if (window == 0) failWindow("CreateWindow() failed.");
  shell.windowHandle = window;

  shell.deviceContext = bound.GetDC(shell.windowHandle);
  buildPixelFormat(flags);
  const std::int32_t format = bound.ChoosePixelFormat(shell.deviceContext, shell.pixelFormatBlock);
  if (format == 0) failWindow("ChoosePixelFormat() failed.");
  if (bound.SetPixelFormat(shell.deviceContext, format, shell.pixelFormatBlock) == 0) {
    failWindow("SetPixelFormat() failed.");
  }
  bound.DescribePixelFormat(shell.deviceContext, format, sizeof(PIXELFORMATDESCRIPTOR),
                            shell.pixelFormatBlock);
  return shell.windowHandle;
}

Handle createRenderingContext() {
  const Handle renderingContext = bound.wglCreateContext(shell.deviceContext);
  bound.wglMakeCurrent(shell.deviceContext, renderingContext);
  return renderingContext;
}

void tearDownWindow(Handle renderingContext) {
  bound.wglMakeCurrent(0, 0);
  bound.ReleaseDC(shell.windowHandle, shell.deviceContext);
  bound.wglDeleteContext(renderingContext);
  bound.DestroyWindow(shell.windowHandle);
}
