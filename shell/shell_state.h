// The window shell's state: one record for the whole program, holding the
// window, its device context, the flags, the title buffer, the defaults and
// overrides of the window-class and pixel-format records, and the shell's
// native blocks. The record's initialisers are the shell's start values, the
// one place where they are written; initWindowShell gives them to a used
// shell and adds the four handles that only calls can give.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

constexpr std::string_view TITLE_PLACEHOLDER = "THE TITLE OF YOUR APPLICATION   ";
static_assert(TITLE_PLACEHOLDER.size() == TITLE_CAPACITY);

// The title buffer as it starts: the placeholder and its NUL.
constexpr std::array<char, TITLE_CAPACITY + 1> startingTitle() {
  std::array<char, TITLE_CAPACITY + 1> title{};
  for (std::size_t k = 0; k < TITLE_CAPACITY; ++k) title[k] = TITLE_PLACEHOLDER[k];
  return title;
}

// `N` fields, every one FIELD_UNSET.
template <std::size_t N>
constexpr std::array<std::intptr_t, N> unsetFields() {
  std::array<std::intptr_t, N> fields{};
  for (std::intptr_t& field : fields) field = FIELD_UNSET;
  return fields;
}

// The window-class fields whose defaults are handles from calls.
constexpr std::size_t CLASS_ICON_FIELD = 6;
constexpr std::size_t CLASS_CURSOR_FIELD = 7;
constexpr std::size_t CLASS_BRUSH_FIELD = 8;
constexpr std::size_t CLASS_SMALL_ICON_FIELD = 11;

struct ShellState {
  static constexpr std::intptr_t U = FIELD_UNSET;  // short, for the lists below

  Handle instanceHandle = 0;
  Handle windowHandle = -1;
  Handle deviceContext = 0;
  std::int32_t engineFlags = 0;
  std::uint32_t windowStyle = 0;  // set during the binding: 0x06CF0000
  std::array<char, TITLE_CAPACITY + 1> titleBuffer = startingTitle();
  // cbSize, lpfnWndProc, hInstance and lpszClassName are the engine's own;
  // the four handles come from initWindowShell.
  std::array<std::intptr_t, WINDOW_CLASS_FIELDS> windowClassDefaults{U, CS_OWNDC, U, 0, 0, U,
                                                                     0, 0,        0, 0, U, 0};
  std::array<std::intptr_t, WINDOW_CLASS_FIELDS> windowClassOverrides = unsetFields<WINDOW_CLASS_FIELDS>();
  std::array<std::intptr_t, PIXEL_FORMAT_FIELDS> pixelFormatDefaults{
      U, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL,  // nSize, nVersion, dwFlags
      U, 16,                                          // iPixelType, cColorBits
      U, U, U, U, U, U, U, U,                         // red, green, blue, alpha bits and shifts
      U, U, U, U, U,                                  // accumulation bits
      16, U, U, U, U,                                 // depth, stencil, aux, layer type, reserved
      0, U, U,                                        // layer, visible and damage masks
  };
  std::array<std::intptr_t, PIXEL_FORMAT_FIELDS> pixelFormatOverrides = unsetFields<PIXEL_FORMAT_FIELDS>();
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

// Gives the shell its start values (the record's own), keeping the two that
// the binding set, and makes the four handle calls for the window-class
// defaults. The hook table is empty afterwards.
void initWindowShell();
