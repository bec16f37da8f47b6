// The message boxes: one call of MessageBoxA, owned by the active window.
#include "message_box.h"

#include "entry_points.h"
#include "platform_types.h"

namespace {

constexpr const char* ERROR_TITLE = "Error";
constexpr std::int32_t ERROR_STYLE = MB_ICONERROR;  // 16

}  // namespace

std::int32_t showMessageBox(const char* text, const char* title, std::int32_t style) {
  return bound.MessageBoxA(bound.GetActiveWindow(), text, title, style);
}

void showErrorBox(const char* text) { showMessageBox(text, ERROR_TITLE, ERROR_STYLE); }
