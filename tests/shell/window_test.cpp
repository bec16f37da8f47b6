// Window creation on the fake platform: the bytes of the class and
// pixel-format records, the merge rule of the default and override lists,
// the title, and the failure boxes.
#include <algorithm>
#include <array>
#include <cstdint>

#include "shell_fixture.h"
#include "window.h"

namespace shell_test {
namespace {

// Where each field of a record lies on this ABI.
struct Slot {
  std::size_t offset;
  // At most 8, since put() takes the bytes from a 64-bit value.
  std::size_t width;
};

// WNDCLASSEXA: twelve 32-bit fields on 32-bit Windows; on 64-bit the
// procedure, the handles and the two names are pointer-wide.
constexpr std::size_t CLASS_SIZE = WIDE ? 80 : 48;
// Indexed by field number, as the override lists are. Field 8, hbrBackground, lies at byte 48 on
// 64-bit and at byte 32 on 32-bit. The 32-bit fields come in pairs, so the pointer-wide ones stay
// aligned without padding.
constexpr std::array<Slot, 12> CLASS_SLOTS =
    WIDE ? std::array<Slot, 12>{{{0, 4}, {4, 4}, {8, 8}, {16, 4}, {20, 4}, {24, 8}, {32, 8},
                                 {40, 8}, {48, 8}, {56, 8}, {64, 8}, {72, 8}}}
         : std::array<Slot, 12>{{{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 4},
                                 {28, 4}, {32, 4}, {36, 4}, {40, 4}, {44, 4}}};

void put(std::vector<unsigned char>& bytes, Slot slot, std::uint64_t value) {
  // Lowest byte first, as Windows stores integers: 0x1234 in a 4-byte slot becomes 34 12 00 00.
  // Bits beyond the slot's width are dropped, and the slot must lie inside the vector.
  for (std::size_t i = 0; i < slot.width; ++i) {
    bytes[slot.offset + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

// The class record registered: size, CS_OWNDC, the procedure, no extra
// bytes, the module, icon, arrow, black brush, no menu, "OpenGL", icon.
std::vector<unsigned char> expectedClass() {
  // In field order, matching CLASS_SLOTS. The class name is compared as an address, so its text
  // needs a check of its own.
  const std::array<std::uint64_t, 12> values = {
      CLASS_SIZE,   32, reinterpret_cast<std::uintptr_t>(&quitOnClose),
      0,            0,  static_cast<std::uint64_t>(fake::MODULE_INSTANCE),
      fake::ICON,   fake::CURSOR, fake::STOCK_OBJECT,
      0,            reinterpret_cast<std::uintptr_t>(shell.className), fake::ICON};
  // The filler differs from 0, so a byte that no slot covers would show up as a mismatch rather
  // than pass for an empty field.
  std::vector<unsigned char> bytes(CLASS_SIZE, 0xEE);
  for (std::size_t i = 0; i < values.size(); ++i) put(bytes, CLASS_SLOTS[i], values[i]);
  return bytes;
}

// The pixel format asked for: nSize 40, version 1, the flags, RGBA, 16 colour
// bits, 16 depth bits, everything else 0.
std::vector<unsigned char> expectedPixelFormat(unsigned char flags) {
  // Multi-byte fields are stored lowest byte first: nSize in bytes 0 and 1, dwFlags in 4 to 7. The
  // colour bits are byte 9 and the depth bits byte 23. One byte is enough for the flags, as the
  // values used stay below 256.
  return {40, 0, 1, 0, flags, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0,  0, 0, 16, 0,    0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

constexpr std::string_view TITLE = "Korvo Engine (Esc to quit)";

// The shell's fixture, under this file's own suite name.
using WindowTest = ShellTest;

TEST_F(WindowTest, RecordsFollowTheTablesForBothEngineFlags) {
  // 0x24 is drawing to a window (0x04) with OpenGL support (0x20); engine flag 1 adds the
  // double-buffer bit, 0x01.
  for (const auto& [flags, dwFlags] : {std::pair{0, 0x24}, std::pair{1, 0x25}}) {
    SCOPED_TRACE(flags);
    startShell();
    EXPECT_EQ(createEngineWindow(quitOnClose, TITLE, flags), fake::WINDOW);
    EXPECT_STREQ(shell.className, "OpenGL");
    EXPECT_EQ(fake::registeredClassBytes(), expectedClass());
    EXPECT_EQ(fake::pixelFormatBytes(),
              expectedPixelFormat(static_cast<unsigned char>(dwFlags)));
    EXPECT_EQ(shell.windowHandle, fake::WINDOW);
    EXPECT_EQ(shell.deviceContext, fake::DEVICE_CONTEXT);
    const std::string block = address(shell.pixelFormatBlock);
    // The one block serves all three pixel-format calls, and the index 1 that is chosen is the one
    // set and described.
    EXPECT_EQ(callsNamed({"GetDC", "ChoosePixelFormat", "SetPixelFormat", "DescribePixelFormat"}),
              (std::vector<std::string>{"GetDC(8192)", "ChoosePixelFormat(12288, " + block + ")",
                                        "SetPixelFormat(12288, 1, " + block + ")",
                                        "DescribePixelFormat(12288, 1, 40, " + block + ")"}));
  }
}

enum class List { WINDOW_CLASS, PIXEL_FORMAT };

std::intptr_t& overrideOf(List list, std::size_t field) {
  return list == List::WINDOW_CLASS ? shell.windowClassOverrides[field]
                                    : shell.pixelFormatOverrides[field];
}

TEST_F(WindowTest, OverridesOfEngineWrittenFieldsChangeNothing) {
  struct Case {
    List list;
    std::size_t field;  // from 0
  };
  // In the class record these are the size, the procedure, the module and the class name; in the
  // pixel format the size, the pixel type, the red and stencil bits, the layer type and the damage
  // mask.
  const Case cases[] = {
      {List::WINDOW_CLASS, 0},  {List::WINDOW_CLASS, 2},  {List::WINDOW_CLASS, 5},
      {List::WINDOW_CLASS, 10}, {List::PIXEL_FORMAT, 0},  {List::PIXEL_FORMAT, 3},
      {List::PIXEL_FORMAT, 5},  {List::PIXEL_FORMAT, 19}, {List::PIXEL_FORMAT, 21},
      {List::PIXEL_FORMAT, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.list) << " field " << c.field);
    startShell();
    // Has to follow startShell, which puts every override back to -1, the value for "not set".
    // None of these fields holds 7 by default, so an override that took effect would show.
    overrideOf(c.list, c.field) = 7;
    createEngineWindow(quitOnClose, TITLE, 1);
    EXPECT_EQ(fake::registeredClassBytes(), expectedClass());
    EXPECT_EQ(fake::pixelFormatBytes(), expectedPixelFormat(0x25));
  }
}

TEST_F(WindowTest, SetOverridesReplaceTheDefaultsAndDwFlagsWhole) {
  struct Case {
    List list;
    std::size_t field;
    std::intptr_t value;
    Slot slot;  // where the value lands
  };
  // With engine flag 1 added, 0x05 would become 0x06 and 0x24 would become 0x25. Had the flag been
  // OR-ed in, 0x05 would stay the same, so only the 0x24 row catches that. The brush takes its
  // slot from the table because its place depends on the ABI.
  const Case cases[] = {
      {List::WINDOW_CLASS, 1, 3, {4, 4}},                 // style
      {List::WINDOW_CLASS, 8, 0x1234, CLASS_SLOTS[8]},    // hbrBackground
      {List::PIXEL_FORMAT, 4, 24, {9, 1}},                // cColorBits
      {List::PIXEL_FORMAT, 2, 0x05, {4, 4}},              // dwFlags: engineFlags not added
      {List::PIXEL_FORMAT, 2, 0x24, {4, 4}},              // single-buffered despite engineFlags 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.list) << " field " << c.field);
    startShell();
    overrideOf(c.list, c.field) = c.value;
    createEngineWindow(quitOnClose, TITLE, 1);
    std::vector<unsigned char> classBytes = expectedClass();
    std::vector<unsigned char> formatBytes = expectedPixelFormat(0x25);
    // Only one slot of one record is patched, and both records are compared whole, so a value that
    // spills into a neighbour or lands in the other list fails the row.
    put(c.list == List::WINDOW_CLASS ? classBytes : formatBytes, c.slot,
        static_cast<std::uint64_t>(c.value));
    EXPECT_EQ(fake::registeredClassBytes(), classBytes);
    EXPECT_EQ(fake::pixelFormatBytes(), formatBytes);
  }
}

TEST_F(WindowTest, TitleIsCutTo32CharactersAndEndedByANul) {
  constexpr std::string_view LONG = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";  // 33
  struct Case {
    std::string_view title;
    std::string_view caption;
    std::string_view buffer;  // all 33 bytes
  };
  using namespace std::string_view_literals;
  // Only the title and its NUL are written, and the rest of the placeholder stays. The
  // 26-character title puts its NUL at index 26, leaving "ON" and three spaces from index 27. The
  // literals need the sv suffix, since a plain C string would end at the first NUL. The
  // 32-character view has a '6' right behind it, so reading past its length would show.
  const Case cases[] = {
      {"", "", "\0HE TITLE OF YOUR APPLICATION   \0"sv},
      {TITLE, TITLE, "Korvo Engine (Esc to quit)\0ON   \0"sv},
      {LONG.substr(0, 32), LONG.substr(0, 32), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\0"sv},
      {LONG, LONG.substr(0, 32), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\0"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    startShell();
    createEngineWindow(quitOnClose, c.title, 1);
    const std::string created = "CreateWindowExA(0, \"OpenGL\", \"" + std::string(c.caption) +
                                "\", 0x06CF0000, 20, 20, 500, 500, 0, 0, 4096, 0)";
    EXPECT_EQ(callsNamed({"CreateWindowExA"}), std::vector<std::string>{created});
    EXPECT_EQ(std::string_view(shell.titleBuffer.data(), shell.titleBuffer.size()), c.buffer);
  }
}

// A second window of the process: the class of the first serves it, and its
// pixel format is built afresh for its own flags, whatever the description of
// the first format left in the block.
TEST_F(WindowTest, ASecondWindowTakesTheFirstsClassAndAFreshPixelFormat) {
  createEngineWindow(quitOnClose, TITLE, 1);
  shell.pixelFormatBlock->cRedBits = 8;  // as DescribePixelFormat may fill it
  shell.pixelFormatBlock->cDepthBits = 24;
  fake::clearJournal();

  EXPECT_EQ(createEngineWindow(quitOnClose, TITLE, 0), fake::WINDOW);
  EXPECT_TRUE(callsNamed({"GetModuleHandleA", "RegisterClassExA"}).empty());
  EXPECT_EQ(callsNamed({"CreateWindowExA"}),
            std::vector<std::string>{"CreateWindowExA(0, \"OpenGL\", \"" + std::string(TITLE) +
                                     "\", 0x06CF0000, 20, 20, 500, 500, 0, 0, 4096, 0)"});
  EXPECT_EQ(fake::pixelFormatBytes(), expectedPixelFormat(0x24));
}

TEST_F(WindowTest, EachFailureShowsItsBoxAndEndsWithStatus1KeepingTheWindow) {
  struct Case {
    void (*script)();
    WindowProcedure procedure;
    std::string_view text;
    std::string_view failedCall;  // the call right before the box
  };
  const Case cases[] = {
      {[] {}, nullptr, "The WndProc ID is not valid.", "GetModuleHandleA("},
      {[] { fake::results().registerClassEx = 0; }, quitOnClose, "RegisterClassEx() failed.",
       "RegisterClassExA("},
      {[] { fake::results().createWindow = 0; }, quitOnClose, "CreateWindow() failed.",
       "CreateWindowExA("},
      {[] { fake::results().choosePixelFormat = 0; }, quitOnClose,
       "ChoosePixelFormat() failed.", "ChoosePixelFormat("},
      {[] { fake::results().setPixelFormat = 0; }, quitOnClose, "SetPixelFormat() failed.",
       "SetPixelFormat("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh start for each row keeps an earlier failure from carrying over: the CreateWindow row
    // needs the registration to succeed again.
    startShell();
    c.script();
    EXPECT_EQ(fake::runToExit([&] { createEngineWindow(c.procedure, TITLE, 1); }), 1);
    const std::vector<std::string>& journal = fake::journal();
    const auto box = std::find(journal.begin(), journal.end(),
                               "MessageBoxA(0, \"" + std::string(c.text) + "\", \"Error\", 16)");
    ASSERT_NE(box, journal.end());
    // Guards the two steps back from the box. The active window is asked for just before the box
    // opens, so the failed call is two lines before it.
    ASSERT_GE(box - journal.begin(), 2);
    EXPECT_EQ(*(box - 1), "GetActiveWindow()");
    EXPECT_EQ((box - 2)->rfind(c.failedCall, 0), 0u) << *(box - 2);
    EXPECT_EQ(journal.back(), "ExitProcess(1)");
    // The process ends without any cleanup: the window and its device context are left as they
    // are, and no row gets as far as an OpenGL context.
    EXPECT_TRUE(callsNamed({"ReleaseDC", "DestroyWindow", "wglCreateContext"}).empty());
    if (c.procedure == nullptr) {
      // The null procedure is caught before anything is registered.
      EXPECT_TRUE(callsNamed({"RegisterClassExA"}).empty());
    }
  }
}

}  // namespace
}  // namespace shell_test
