// PNG and JPEG to and from textures. Files store rows top first; textures bottom first, so
// every call flips.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace cb {

// Largest width or height accepted by the decoder.
constexpr int kMaxImageSide = 16384;

// Detects PNG or JPEG by its signature. Grey, palette and 16-bit PNGs come out as 8-bit RGBA
// before the conversion to `format` (Alpha8 keeps the alpha, RGB24 drops it). Corrupt,
// truncated or oversized input answers nullptr and, when `error` is given, the reason.
TexturePtr decodeImage(std::span<const uint8_t> bytes, TextureFormat format = TextureFormat::RGBA32,
                       std::string* error = nullptr);

// Decodes scaled down, keeping the aspect, to fit within maxWidth × maxHeight (a picture that
// fits keeps its own size; 0 means no limit). Rows are averaged down as they are decoded, so a
// large picture is never held at full size, except an interlaced PNG, which is held once.
TexturePtr decodeImageFitting(std::span<const uint8_t> bytes, int maxWidth, int maxHeight,
                              TextureFormat format = TextureFormat::RGBA32,
                              std::string* error = nullptr);

// Decodes into an existing texture, which takes the image's size (and keeps its format). On
// failure the texture is left as it was and false is answered.
bool decodeImageInto(Texture& texture, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);

enum class ImageFileType { Unknown, Png, Jpeg };
ImageFileType detectImageType(std::span<const uint8_t> bytes);

// How the rows are filtered before compression: the adaptive choice of every row suits any
// picture; none suits a drawing of flat colours (smaller and a few times faster there).
enum class PngFilters { Adaptive, None };

// 8-bit RGBA PNG (RGB for RGB24 textures). Empty on failure.
std::vector<uint8_t> encodePng(const Texture& texture, PngFilters filters = PngFilters::Adaptive);
// Baseline JPEG, quality clamped to 1..100; alpha is dropped. Empty on failure.
std::vector<uint8_t> encodeJpeg(const Texture& texture, int quality);

}  // namespace cb
