// Reads back the PNG files that build S writes, for its tests: the chunks
// with their CRCs checked, the zlib stream of stored deflate blocks with its
// Adler-32 checked, and the rows unfiltered (filter type None only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_image.h"

namespace viewer_test {

// A failed check returns at once and leaves the fields filled so far, so test problem before using
// the rest.
struct ReadPng {
  std::string problem;  // empty when the file is read
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::string> chunks;  // the chunk types in order
  std::vector<std::uint8_t> rgb;   // rows from the top
};

// Reads PNG's chunk lengths, CRCs and sizes, and zlib's closing Adler-32, all high byte first: 00
// 00 01 02 gives 258. Widening before the shift keeps a high top byte out of signed int.
inline std::uint32_t bigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

inline ReadPng readPng(const std::vector<std::uint8_t>& file) {
  ReadPng png;
  if (file.size() < 8 || !std::equal(file.begin(), file.begin() + 8, PNG_SIGNATURE)) {
    png.problem = "no PNG signature";
    return png;
  }
  std::vector<std::uint8_t> zlib;
  std::size_t at = 8;
  // 12 bytes is a chunk without data: length, type and CRC, four each.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = bigEndian(&file[at]);
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The CRC covers the type and the data but not the length field, hence the start at at + 4.
    if (crc32Of(&file[at + 4], length + 4) != bigEndian(&file[at + 8 + length])) {
      png.problem = "the CRC of " + type + " is wrong";
      return png;
    }
    png.chunks.push_back(type);
    const std::uint8_t* data = &file[at + 8];
    if (type == "IHDR") {
      png.width = static_cast<std::int32_t>(bigEndian(data));
      png.height = static_cast<std::int32_t>(bigEndian(data + 4));
      if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        png.problem = "not 8-bit RGB without interlace";
        return png;
      }
    } else if (type == "IDAT") {
      // IDAT chunks carry one zlib stream cut at arbitrary points, so they are joined before any
      // of it is parsed.
      zlib.insert(zlib.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Six bytes are the two of the header and the four of the Adler-32. The header, read as one
  // number, must divide by 31: 78 01 is 30721 = 31 x 991.
  if (zlib.size() < 6 || ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
    png.problem = "no zlib header";
    return png;
  }
  std::vector<std::uint8_t> raw;
  std::size_t next = 2;
  bool last = false;
  while (!last) {
    // Stepping by whole bytes works because stored blocks are padded to byte boundaries; a
    // compressed block could end mid-byte.
    if (next + 5 > zlib.size() || (zlib[next] & 0x06) != 0) {
      png.problem = "a block that is not stored";
      return png;
    }
    last = (zlib[next] & 1) != 0;
    // Deflate stores these low byte first, unlike PNG: length 5 is 05 00, its complement FA FF.
    const unsigned length = zlib[next + 1] | (zlib[next + 2] << 8);
    const unsigned complement = zlib[next + 3] | (zlib[next + 4] << 8);
    if ((length ^ complement) != 0xFFFF || next + 5 + length > zlib.size()) {
      png.problem = "a stored block's length is wrong";
      return png;
    }
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(next + 5),
               zlib.begin() + static_cast<std::ptrdiff_t>(next + 5 + length));
    next += 5 + length;
  }
  // The checksum is of the unpacked bytes and must end the stream exactly.
  if (next + 4 != zlib.size() || adler32Of(raw.data(), raw.size()) != bigEndian(&zlib[next])) {
    png.problem = "the Adler-32 is wrong";
    return png;
  }
  const auto row = static_cast<std::size_t>(png.width) * 3;
  // Each row has a filter byte before its pixels: 40 x 30 needs (120 + 1) x 30 = 3630 bytes.
  if (raw.size() != (row + 1) * static_cast<std::size_t>(png.height)) {
    png.problem = "the image data is not width x height";
    return png;
  }
  for (std::size_t y = 0; y < static_cast<std::size_t>(png.height); ++y) {
    if (raw[y * (row + 1)] != 0) {
      png.problem = "a row filtered";
      return png;
    }
    const auto start = raw.begin() + static_cast<std::ptrdiff_t>(y * (row + 1) + 1);
    png.rgb.insert(png.rgb.end(), start, start + static_cast<std::ptrdiff_t>(row));
  }
  return png;
}

}  // namespace viewer_test
