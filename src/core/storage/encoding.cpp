/*
 * Turns bytes into Base64 text or compressed streams and back, with libsodium and zlib. `encode`
 * compresses to gzip and then writes Base64; `decode` undoes this in reverse after dropping a
 * byte-order mark. The gzip and zlib pairs share `Deflate` and `Inflate`, and differ in the window
 * argument and in how they treat input that stops early.
 */
#include "core/storage/encoding.h"

#include <sodium.h>
#define ZLIB_CONST
#include <zlib.h>

#include <memory>

#include "engine/base/utf8.h"

namespace quorvel {
namespace {

constexpr int kZlibFormat = MAX_WBITS;
// zlib takes 16 added to the window bits as a request for the gzip wrapper: 15 + 16 = 31.
constexpr int kGzipFormat = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;
constexpr size_t kChunk = 40960;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string Deflate(std::string_view bytes, int format) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, format, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw EncodingError("cannot start compressing");
  }
  // The stream itself lives on the stack; the pointer is there to call `deflateEnd` on every way
  // out, a throw included.
  const std::unique_ptr<z_stream, decltype(&deflateEnd)> cleanup(&stream, deflateEnd);
  // Room for the worst case, so that a single `deflate` call with `Z_FINISH` can reach the end.
  std::string packed(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = Bytes(bytes);
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = Bytes(packed);
  stream.avail_out = static_cast<uInt>(packed.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw EncodingError("cannot compress");
  packed.resize(stream.total_out);
  return packed;
}

struct Inflated {
  std::string bytes;
  bool complete = false;
};

Inflated Inflate(std::string_view packed, int format, size_t limit) {
  z_stream stream{};
  if (inflateInit2(&stream, format) != Z_OK) throw EncodingError("cannot start decompressing");
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanup(&stream, inflateEnd);
  stream.next_in = Bytes(packed);
  stream.avail_in = static_cast<uInt>(packed.size());
  std::string bytes;
  int status = Z_OK;
  while (status == Z_OK) {
    bytes.resize(stream.total_out + kChunk);
    // Worked out afresh each round, since `resize` may have moved the buffer. After 40960 bytes of
    // output the next chunk starts at offset 40960.
    stream.next_out = Bytes(bytes) + stream.total_out;
    stream.avail_out = kChunk;
    status = inflate(&stream, Z_NO_FLUSH);
    // Checked after each chunk, so a small input that expands hugely passes `limit` by one chunk
    // at most before it is refused.
    if (stream.total_out > limit) throw EncodingError("the compressed data is too large");
  }
  // Z_BUF_ERROR: the input ran out.
  if (status != Z_STREAM_END && status != Z_BUF_ERROR) throw EncodingError("the compressed data is damaged");
  bytes.resize(stream.total_out);
  return {std::move(bytes), status == Z_STREAM_END};
}

}  // namespace

std::string Base64encode(std::string_view bytes) {
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), Bytes(bytes), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminator
  return text;
}

std::string Base64decode(std::string_view text) {
  if (text.empty()) return "";
  // Three bytes for each four characters plus three for a remainder: 7 characters reserve 6 bytes
  // and hold at most 5.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  if (sodium_base642bin(Bytes(bytes), bytes.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw EncodingError("the text is not Base64");
  }
  bytes.resize(length);
  return bytes;
}

std::optional<std::string> DecodeDataUri(std::string_view uri, std::string_view head) {
  if (!uri.starts_with(head)) return std::nullopt;
  try {
    return Base64decode(uri.substr(head.size()));
  } catch (const EncodingError&) {
    return std::nullopt;
  }
}

std::string CompressUtil::Compress(std::string_view bytes) { return Deflate(bytes, kGzipFormat); }

std::string CompressUtil::Decompress(std::string_view gzip, size_t limit) {
  Inflated inflated = Inflate(gzip, kGzipFormat, limit);
  if (!inflated.complete) throw EncodingError("the compressed data is cut short");
  return std::move(inflated.bytes);
}

std::string CompressUtil::CompressBytes(std::string_view bytes) { return Deflate(bytes, kZlibFormat); }

std::string CompressUtil::DecompressBytes(std::string_view zlib, size_t limit) {
  return Inflate(zlib, kZlibFormat, limit).bytes;
}

std::string encode(std::string_view json) { return Base64encode(CompressUtil::Compress(json)); }

std::string decode(std::string_view document) {
  // An empty document throws here: it inflates to nothing without an end of stream, which
  // `Decompress` takes as cut short.
  return CompressUtil::Decompress(Base64decode(WithoutByteOrderMark(document)));
}

}  // namespace quorvel
