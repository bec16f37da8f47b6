// Paths as build S takes them apart: the file's name and its folder, in
// Windows' and POSIX's forms, and ASCII through the ANSI forms unchanged.
#include "file_path.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePath, NamesAndFolders) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* folder;
  };
  const Case cases[] = {
      {L"myterrain.txt", L"myterrain.txt", L""},
      {L"C:\\Karten\\N47E011.txt", L"N47E011.txt", L"C:\\Karten"},
      {L"C:\\N47E011.txt", L"N47E011.txt", L"C:\\"},
      {L"C:N47E011.txt", L"N47E011.txt", L"C:"},
      {L"/home/user/maps/x.txt", L"x.txt", L"/home/user/maps"},
      {L"/x.txt", L"x.txt", L"/"},
      {L"maps/sub\\x.txt", L"x.txt", L"maps/sub"},
      {L"\\\\server\\share\\x.txt", L"x.txt", L"\\\\server\\share"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileNameOf(c.path), c.name) << ansiText(c.path);
    EXPECT_EQ(folderOf(c.path), c.folder) << ansiText(c.path);
  }
}

TEST(FilePath, AsciiGoesThroughTheAnsiFormsUnchanged) {
  EXPECT_EQ(ansiText(L"C:\\maps\\N47E011.txt"), "C:\\maps\\N47E011.txt");
  EXPECT_EQ(widePath("C:\\maps\\N47E011.txt"), L"C:\\maps\\N47E011.txt");
}

}  // namespace
