// A picture as the bytes of a PNG file: 8-bit RGB, its rows filtered by
// nothing and kept in stored (uncompressed) deflate blocks, so that the file
// needs no library to write and any PNG reader reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The eight bytes that every PNG file begins with.
constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The file's bytes for `width` x `height` pixels, 3 bytes each (red, green,
// blue), row after row from the top.
std::vector<std::uint8_t> pngBytes(std::int32_t width, std::int32_t height,
                                   const std::vector<std::uint8_t>& rgb);

// The CRC-32 of PNG's chunks (and zlib's), and zlib's Adler-32.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t count, std::uint32_t crc = 0);
std::uint32_t adler32Of(const std::uint8_t* bytes, std::size_t count);
