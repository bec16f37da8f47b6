// The PNG file's chunks: signature, header, the image data as one zlib
// stream of stored blocks, end.
#include "png_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Builds a whole PNG in memory from RGB rows without compressing them. pngBytes puts a filter byte
// before each row, storedZlib frames those rows as a zlib stream, and putChunk adds the length and
// CRC around it. The Adler-32 covers the rows before framing, while the CRC-32 covers a chunk's
// type and its data as stored.
constexpr std::size_t LARGEST_STORED_BLOCK = 65535;

// Entry n is the remainder after eight single-bit steps, low bit first, so crc32Of can take a
// whole byte at once. For n = 128, seven shifts leave 1 and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // An offset rather than a pointer, since the inserts below may reallocate the buffer.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32Of(out.data() + typeAt, data.size() + 4));
}

// The zlib stream of the bytes in stored deflate blocks.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  std::size_t at = 0;
  // The test comes last so that empty input still gets one final block. 70000 bytes make a block
  // of 65535 with flag 0, then one of 4465 with flag 1.
  do {
    const std::size_t count = std::min(LARGEST_STORED_BLOCK, raw.size() - at);
    const bool last = at + count == raw.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
    const auto length = static_cast<std::uint16_t>(count);
    const auto complement = static_cast<std::uint16_t>(~length);
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(complement & 0xFF));
    out.push_back(static_cast<std::uint8_t>(complement >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + count));
    at += count;
  } while (at < raw.size());
  putBigEndian(out, adler32Of(raw.data(), raw.size()));
  return out;
}

}  // namespace

// Inverting on entry and exit lets one call's result be passed as `crc` to continue over the next
// bytes.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t count, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = crcTable();
  crc = ~crc;
  for (std::size_t n = 0; n < count; ++n) crc = table[(crc ^ bytes[n]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Reducing at every step keeps both sums below 65521, so each fits its 16-bit half. Bytes 1, 2
// give a = 4, b = 6, hence 0x00060004.
std::uint32_t adler32Of(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::size_t n = 0; n < count; ++n) {
    a = (a + bytes[n]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// `rgb` must hold at least width * height * 3 bytes, because the rows are copied without a bounds
// check.
std::vector<std::uint8_t> pngBytes(std::int32_t width, std::int32_t height,
                                   const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> out(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE));
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  putChunk(out, "IHDR", header);
  const auto rowBytes = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type None
    const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  putChunk(out, "IDAT", storedZlib(raw));
  putChunk(out, "IEND", {});
  return out;
}
