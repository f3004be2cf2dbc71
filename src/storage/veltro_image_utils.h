// JPEG thumbnails of drawings.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace cb {

class VeltroImageUtils {
 public:
  // Scales `texture` itself (width × width when it is square, else width × height) and writes
  // it as a quality-80 JPEG at `thumbFilename`, relative to the data directory. The texture
  // keeps the thumbnail size afterwards, for the caller's sprite.
  static bool CreateThumbnail(Texture& texture, std::string_view thumbFilename, int width,
                              int height);
  // The same scaling; the JPEG's bytes instead of the file, empty when it cannot be made.
  static std::vector<uint8_t> ThumbnailJpeg(Texture& texture, int width, int height);
  // The same thumbnail, leaving `texture` as it is (it may be read elsewhere meanwhile): the
  // scaled picture and its JPEG; nothing of either when it cannot be made.
  struct Thumbnail {
    TexturePtr picture;
    std::vector<uint8_t> jpeg;
  };
  static Thumbnail MakeThumbnail(const Texture& texture, int width, int height);
};

}  // namespace cb
