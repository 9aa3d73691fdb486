// A PNG of 8-bit RGBA pixels. The image data is a zlib stream of stored (uncompressed) deflate
// blocks, which every PNG reader accepts and which needs no compression library; the package
// that carries the icons is compressed as a whole.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/IconFiles.h"

namespace {

using TBytes = std::vector<unsigned char>;

// CRC-32 as PNG defines it (ISO 3309), a byte at a time through a table of the 256 byte values.
std::uint32_t Crc32(const unsigned char* data, std::size_t count) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> values{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      values[n] = c;
    }
    return values;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const TBytes& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const unsigned char byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBigEndian32(TBytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(TBytes& out, std::string_view type, const TBytes& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, Crc32(out.data() + start, out.size() - start));
}

// zlib (RFC 1950) around deflate blocks of type 0 (RFC 1951), each at most 65535 bytes.
TBytes StoredZlib(const TBytes& data) {
  TBytes out = {0x78, 0x01};  // deflate, 32 KB window; the check bits make 0x7801 a multiple of 31
  constexpr std::size_t MaxBlock = 65535;
  std::size_t offset = 0;
  do {
    const std::size_t count = std::min(MaxBlock, data.size() - offset);
    const bool last = offset + count == data.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
    const auto length = static_cast<std::uint16_t>(count);
    const auto complement = static_cast<std::uint16_t>(~length);
    for (const std::uint16_t value : {length, complement}) {
      out.push_back(static_cast<unsigned char>(value));
      out.push_back(static_cast<unsigned char>(value >> 8));
    }
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
               data.begin() + static_cast<std::ptrdiff_t>(offset + count));
    offset += count;
  } while (offset < data.size());
  PutBigEndian32(out, Adler32(data));
  return out;
}

}  // namespace

std::vector<unsigned char> PngFileBytes(const TIconPicture& icon) {
  const auto size = static_cast<std::uint32_t>(icon.Size);
  TBytes header;
  PutBigEndian32(header, size);  // width
  PutBigEndian32(header, size);  // height
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

  TBytes rows;
  for (std::uint32_t row = 0; row < size; ++row) {
    rows.push_back(0);  // filter: none
    for (std::uint32_t column = 0; column < size; ++column) {
      const std::uint32_t pixel = icon.Pixels[row * size + column];
      for (const int shift : {16, 8, 0, 24}) rows.push_back(static_cast<unsigned char>(pixel >> shift));
    }
  }

  TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(rows));
  PutChunk(png, "IEND", {});
  return png;
}
