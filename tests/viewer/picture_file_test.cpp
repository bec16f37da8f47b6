// The picture's file: written where there is none, a PNG replaced, a file
// that is not a PNG never replaced, a folder that isn't there named, and no
// file of its own left behind.
#include "picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "png_image.h"
#include "scratch_folder.h"

namespace {

std::set<std::string> namesInWorkingFolder() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string contentsOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureFile, WritesAndReplacesOnlyPictures) {
  const std::vector<std::uint8_t> png = pngBytes(2, 2, std::vector<std::uint8_t>(12, 200));
  const std::string written(png.begin(), png.end());
  const std::string olderPng = std::string(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE)) + "old";
  struct Case {
    const char* what;
    const char* there;  // what the file holds before; nullptr: none
    const char* part;   // what "out.png.part" holds before; nullptr: none
    bool written;
    const char* problem;  // a part of the message
  };
  const Case cases[] = {
      {"no file", nullptr, nullptr, true, ""},
      {"a picture", olderPng.c_str(), nullptr, true, ""},
      {"a text", "my notes", nullptr, false,
       "The picture out.png can't be written: a file of that name is there and is not a PNG picture"},
      {"an empty file", "", nullptr, false, "is not a PNG picture"},
      {"a part file of the user's", nullptr, "keep me", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::WorkingFolder folder("haldrun-picture");
    if (c.there != nullptr) std::ofstream("out.png", std::ios::binary) << c.there;
    if (c.part != nullptr) std::ofstream("out.png.part", std::ios::binary) << c.part;
    std::string problem;
    EXPECT_EQ(writePictureFile(L"out.png", png, problem), c.written);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(contentsOf("out.png"), c.written ? written : c.there);
    std::set<std::string> expected = {"out.png"};
    if (c.part != nullptr) expected.insert("out.png.part");
    EXPECT_EQ(namesInWorkingFolder(), expected);
    if (c.part != nullptr) {
      EXPECT_EQ(contentsOf("out.png.part"), c.part);
    }
  }
}

TEST(PictureFile, AFolderThatIsNotThereIsNamed) {
  const test_support::WorkingFolder folder("haldrun-picture");
  std::string problem;
  EXPECT_FALSE(writePictureFile(L"nowhere/out.png", pngBytes(1, 1, {0, 0, 0}), problem));
  EXPECT_EQ(problem.rfind("The picture nowhere/out.png can't be written: ", 0), 0u) << problem;
}

}  // namespace
