// The window shell's state: one record for the whole program, holding the
// window, its device context, the flags, the title buffer, the defaults and
// overrides of the window-class and pixel-format records, and the shell's
// native blocks.
#pragma once

#include <array>
#include <cstdint>

#include "platform_types.h"

// An application routine without arguments: what the display hook holds.
using Routine = void (*)();
// The empty hook slot; no real routine can equal it.
constexpr Routine HOOK_NONE = nullptr;

constexpr std::size_t WINDOW_CLASS_FIELDS = 12;
constexpr std::size_t PIXEL_FORMAT_FIELDS = 26;
constexpr std::size_t TITLE_CAPACITY = 32;          // characters; the buffer adds a NUL
constexpr std::size_t WINDOW_TEXT_BLOCK_SIZE = 256;  // bytes, NUL included
// A field that the lists leave alone (default) or that takes the default (override).
constexpr std::intptr_t FIELD_UNSET = -1;

struct ShellState {
  Handle instanceHandle = 0;
  Handle windowHandle = -1;
  Handle deviceContext = 0;
  std::int32_t engineFlags = 0;
  std::uint32_t windowStyle = 0;  // set during the binding: 0x06CF0000
  std::array<char, TITLE_CAPACITY + 1> titleBuffer{};
  std::array<std::intptr_t, WINDOW_CLASS_FIELDS> windowClassDefaults{};
  std::array<std::intptr_t, WINDOW_CLASS_FIELDS> windowClassOverrides{};
  std::array<std::intptr_t, PIXEL_FORMAT_FIELDS> pixelFormatDefaults{};
  std::array<std::intptr_t, PIXEL_FORMAT_FIELDS> pixelFormatOverrides{};
  // The application hook table's one slot.
  Routine displayHook = HOOK_NONE;
  // Native blocks: created once per process and kept until the end.
  WNDCLASSEXA* windowClassBlock = nullptr;
  PIXELFORMATDESCRIPTOR* pixelFormatBlock = nullptr;
  PAINTSTRUCT* paintStructBlock = nullptr;
  RECT* clientRectBlock = nullptr;
  char* className = nullptr;
  char* windowTextBlock = nullptr;  // WINDOW_TEXT_BLOCK_SIZE bytes, from the binding on
  MSG* messageBuffer = nullptr;
  bool continuousRedraw = false;
};
extern ShellState shell;

// Sets the two values that the binding sets between its first two lists:
// the window style and the window-text block.
void prepareShellDuringBinding();

// Sets every start value of the shell (the four handle calls among them) and
// empties the hook table.
void initWindowShell();
