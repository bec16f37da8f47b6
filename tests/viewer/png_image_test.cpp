// The PNG encoder: the checksums against their published values, and
// pictures of several sizes (one stored block, several) read back whole.
#include "png_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "png_reading.h"

namespace {

using viewer_test::readPng;

TEST(PngImage, ChecksumsAsPublished) {
  const std::string iend = "IEND";
  EXPECT_EQ(crc32Of(reinterpret_cast<const std::uint8_t*>(iend.data()), iend.size()), 0xAE426082u);
  const std::string check = "123456789";
  EXPECT_EQ(crc32Of(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
  const std::string wikipedia = "Wikipedia";
  EXPECT_EQ(adler32Of(reinterpret_cast<const std::uint8_t*>(wikipedia.data()), wikipedia.size()),
            0x11E60398u);
}

TEST(PngImage, PicturesReadBackWhole) {
  struct Case {
    std::int32_t width, height;
  };
  // 1 x 1; one block; just past one block (65535 bytes); many blocks.
  const Case cases[] = {{1, 1}, {40, 30}, {21845, 1}, {100, 219}, {500, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 3);
    for (std::size_t n = 0; n < rgb.size(); ++n) rgb[n] = static_cast<std::uint8_t>((n * 7919) >> 3);
    const viewer_test::ReadPng png = readPng(pngBytes(c.width, c.height, rgb));
    ASSERT_EQ(png.problem, "");
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.rgb, rgb);
  }
}

}  // namespace
