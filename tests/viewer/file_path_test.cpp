// Paths as build S takes them apart: the file's name and its folder, in
// Windows' and POSIX's forms, and ASCII through the ANSI forms unchanged.
#include "file_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_folder.h"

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

// The Open dialog answers in the ANSI code page, a '?' for each letter it
// lacks: the folder's one name of that form is the file meant.
TEST(FilePath, TheOpenDialogsQuestionMarksFindTheNamesMeant) {
#ifndef _WIN32
  GTEST_SKIP() << "an ANSI code page is Windows' own";
#else
  const test_support::WorkingFolder folder("haldrun-chosen");
  const FilePath inner = L"\u041a\u0430\u0440\u0442\u044b \u65e5\u672c";
  const FilePath name = L"Zugspitze \u0444.txt";
  std::filesystem::create_directory(inner);
  std::ofstream(std::filesystem::path(inner) / name) << "{}";
  std::filesystem::create_directory(L"other \u0444");
  const FilePath chosen = fullPath(inner + L"\\" + name);
  const std::string ansi = ansiText(chosen);
  ASSERT_NE(ansi.find('?'), std::string::npos) << "the test's letters are in the code page";
  EXPECT_EQ(chosenPath(ansi), chosen);
  EXPECT_TRUE(fileExists(chosenPath(ansi)));
  // Relative, and with forward slashes.
  EXPECT_EQ(chosenPath(ansiText(inner + L"/" + name)), inner + L"/" + name);
  // Two names of one ANSI form: none is taken.
  std::ofstream(std::filesystem::path(inner) / L"Zugspitze \u0448.txt") << "{}";
  EXPECT_EQ(chosenPath(ansi), widePath(ansi));
#endif
}
