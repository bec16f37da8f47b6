// The entry-point table: 251 names, each once, in the order of the five lists
// with the library of each row.
#include "entry_points.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace {

TEST(EntryPoints, TableHolds251NamesEachOnce) {
  EXPECT_EQ(ENTRY_POINT_COUNT, 251u);
  // Views compare by their characters and not by address, so a name listed twice shrinks the set
  // below 251.
  std::set<std::string_view> names;
  for (const EntryPointRow& row : entryPointTable) names.insert(row.name);
  EXPECT_EQ(names.size(), ENTRY_POINT_COUNT);
}

// One list's expected place in the table; first and count together give its last row, as in 48 +
// 156 - 1 = 203 for glViewport.
struct ListRow {
  const char* list;
  std::size_t first;  // index of its first row
  std::size_t count;
  const char* firstName;
  const char* lastName;
};

TEST(EntryPoints, ListsFollowEachOtherInBindingOrder) {
  const ListRow lists[] = {
      {"message box", 0, 2, "MessageBoxA", "GetActiveWindow"},
      {"window system", 2, 46, "GetSystemMetrics", "GetOpenFileNameA"},
      {"OpenGL 1.1", 48, 156, "glAccum", "glViewport"},
      {"WGL", 204, 11, "wglCopyContext", "wglUseFontBitmapsA"},
      {"GLU", 215, 36, "gluBeginPolygon", "gluTessVertex"},
  };
  std::size_t total = 0;
  for (const ListRow& list : lists) {
    SCOPED_TRACE(list.list);
    // total is the sum of the counts so far (2, 48, 204, 215), so a gap or an overlap between two
    // lists shows at the list where it begins.
    EXPECT_EQ(list.first, total);
    EXPECT_STREQ(entryPointTable[list.first].name, list.firstName);
    EXPECT_STREQ(entryPointTable[list.first + list.count - 1].name, list.lastName);
    total += list.count;
  }
  EXPECT_EQ(total, ENTRY_POINT_COUNT);
}

TEST(EntryPoints, EachRowNamesItsLibrary) {
  // Rows per library slot, user32.dll's two loads apart.
  const std::size_t expected[LIBRARY_COUNT] = {2, 36, 7, 1, 1, 1, 167, 36};
  std::size_t counted[LIBRARY_COUNT] = {};
  // Uses the enum value as an index, so the Library values must run from 0 in slot order. The
  // expected 167 is the 156 OpenGL names plus the 11 WGL names, and 36 + 7 + 1 + 1 + 1 makes the
  // 46 of the window-system list.
  for (const EntryPointRow& row : entryPointTable) ++counted[static_cast<std::size_t>(row.library)];
  for (std::size_t i = 0; i < LIBRARY_COUNT; ++i) EXPECT_EQ(counted[i], expected[i]) << i;

  // The window-system list's names that are not user32.dll's.
  const std::pair<std::string_view, Library> outside[] = {
      {"timeGetTime", Library::WINMM},       {"GetStockObject", Library::GDI32},
      {"GetTickCount", Library::KERNEL32},   {"CreateFontA", Library::GDI32},
      {"ChoosePixelFormat", Library::GDI32}, {"DescribePixelFormat", Library::GDI32},
      {"SetPixelFormat", Library::GDI32},    {"SwapBuffers", Library::GDI32},
      {"SelectObject", Library::GDI32},      {"GetOpenFileNameA", Library::COMDLG32},
  };
  // Rows 2 to 47 are the window-system list. The counts above would not notice two rows with
  // swapped libraries; this loop checks each row by name.
  for (std::size_t i = 2; i < 48; ++i) {
    const EntryPointRow& row = entryPointTable[i];
    // The default is the second user32.dll slot; USER32_FIRST belongs to the message-box pair
    // alone.
    Library library = Library::USER32;
    for (const auto& [name, other] : outside) {
      if (name == row.name) library = other;
    }
    EXPECT_EQ(row.library, library) << row.name;
  }
}

TEST(EntryPoints, FileNamesOfTheLibrarySlots) {
  // Two slots share one file name, so a slot cannot be found from its file name alone.
  EXPECT_STREQ(libraryFileName(Library::USER32_FIRST), "user32.dll");
  EXPECT_STREQ(libraryFileName(Library::USER32), "user32.dll");
  EXPECT_STREQ(libraryFileName(Library::COMDLG32), "comdlg32.dll");
  EXPECT_STREQ(libraryFileName(Library::GLU32), "glu32.dll");
}

}  // namespace
