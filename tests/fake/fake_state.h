// The fake platform's inner state and journal helpers, shared by its files:
// one record, reset by fake::install().
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "entry_points.h"
#include "fake_platform.h"
#include "platform_types.h"

namespace fake::detail {

struct QueuedMessage {
  MSG message;
  bool toFakeWindow;      // the window's handle is taken when the message is read
  unsigned visibleAfter;  // frames presented
};

struct FakeState {
  std::vector<std::string> journal;
  std::vector<std::string> lookups;
  std::string errorOutput;
  Results results;
  std::vector<std::string> droppedLibraries;
  std::vector<std::pair<std::string, std::string>> droppedNames;
  std::vector<std::string> loads;  // file name per load; a handle is its index + 1, scaled
  std::deque<QueuedMessage> queue;
  unsigned frames = 0;
  unsigned frameLimit = 2000;
  bool frameLimitReached = false;
  WindowProcedure windowProcedure = nullptr;
  Handle window = 0;  // what CreateWindowExA returned
  std::vector<unsigned char> classBytes;
  std::vector<unsigned char> pixelFormatBytes;
  std::vector<unsigned char> mipmapImageBytes;
  // Build S's window, menus, overlay and time.
  std::int32_t outerWidth = 0;  // CreateWindowExA's, then SetWindowPos's
  std::int32_t outerHeight = 0;
  bool menuBarShown = false;
  unsigned menusMade = 0;
  float rasterX = 0;  // the current raster position, moved by glCallLists
  float rasterY = 0;
  std::string openFileAnswer;
};
extern FakeState state;

// The journal's argument forms besides numbers, strings and addresses.
struct Hex {
  std::uint32_t value;
};
struct FloatList {
  const float* values;
  std::size_t count;
};

std::string quoted(const char* text);

template <typename Argument>
std::string formatArgument(const Argument& argument) {
  if constexpr (std::is_same_v<Argument, float> || std::is_same_v<Argument, double>) {
    return number(argument);
  } else if constexpr (std::is_same_v<Argument, bool>) {
    return argument ? "1" : "0";
  } else if constexpr (std::is_integral_v<Argument>) {
    return std::to_string(argument);
  } else if constexpr (std::is_same_v<Argument, const char*> || std::is_same_v<Argument, char*>) {
    return quoted(argument);
  } else if constexpr (std::is_same_v<Argument, Hex>) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(argument.value));
    return text;
  } else if constexpr (std::is_same_v<Argument, FloatList>) {
    if (argument.values == nullptr) return "0";
    std::string text = "{";
    for (std::size_t i = 0; i < argument.count; ++i) {
      if (i != 0) text += ", ";
      text += number(argument.values[i]);
    }
    return text + "}";
  } else {
    static_assert(std::is_pointer_v<Argument>, "journaled arguments are numbers or addresses");
    return std::to_string(reinterpret_cast<std::uintptr_t>(argument));
  }
}

// Appends `name(arguments...)` to the journal.
template <typename... Arguments>
void record(std::string_view name, const Arguments&... arguments) {
  std::string line(name);
  line += '(';
  bool first = true;
  ((line += (first ? "" : ", "), line += formatArgument(arguments), first = false), ...);
  line += ')';
  state.journal.push_back(std::move(line));
}

// One fake entry point under its exported name.
struct NamedFake {
  std::string_view name;
  ProcAddress address;
};

// The fake's address for an entry point, checked at compile time to have the
// exact type (calling convention included) that `bound` calls it through.
template <typename Bound>
ProcAddress fakeOfType(Bound function) {
  return reinterpret_cast<ProcAddress>(function);
}
#define HALDRUN_FAKE(name)                                                       \
  ::fake::detail::NamedFake {                                                    \
#name, ::fake::detail::fakeOfType < decltype(BoundEntryPoints::name)>(&name) \
  }

// The fakes of the window system (user32.dll), of graphics (gdi32.dll,
// opengl32.dll, glu32.dll), and of the time and the Open dialog (winmm.dll,
// comdlg32.dll).
std::span<const NamedFake> windowSystemFakes();
std::span<const NamedFake> graphicsFakes();
std::span<const NamedFake> timeAndDialogFakes();

// The library file name behind a fake handle; empty for none.
std::string_view fileNameOf(Handle library);
// The address that a fake library exports under `name`, or nullptr.
ProcAddress exportedAddress(std::string_view fileName, std::string_view name);
// Whether the fake provides a library of that file name.
bool isFakeLibrary(std::string_view fileName);

// Calls the registered window procedure as the window system does, journaled.
LResult sendToWindowProcedure(Handle window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace fake::detail
