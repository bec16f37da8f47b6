// The shell's window services: the window text, through the window-text
// block.
#include "services.h"

#include <algorithm>

#include "call_layer.h"
#include "entry_points.h"
#include "shell_state.h"

void setWindowText(std::string_view text) {
  // Longer texts are cut so that the text and its NUL stay inside the block.
  const std::size_t length = std::min(text.size(), WINDOW_TEXT_BLOCK_SIZE - 1);
  std::copy_n(text.begin(), length, shell.windowTextBlock);
  shell.windowTextBlock[length] = '\0';
  call::SetWindowTextA(shell.windowHandle, shell.windowTextBlock);
}
