#include "storage/veltro_image_utils.h"

#include <string>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "storage/veltro_io.h"

namespace cb {

namespace {
constexpr int kThumbnailQuality = 80;
}

std::vector<uint8_t> VeltroImageUtils::ThumbnailJpeg(Texture& texture, int width, int height) {
  const bool square = texture.height() == texture.width();
  const int w = width;
  const int h = square ? width : height;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    logError("Thumbnail creation failed: bad thumbnail size " + std::to_string(w) + " x " +
             std::to_string(h));
    return {};
  }
  texture.scale(w, h);
  std::vector<uint8_t> jpeg = encodeJpeg(texture, kThumbnailQuality);
  if (jpeg.empty()) logError("Thumbnail creation failed: the texture could not be encoded");
  return jpeg;
}

bool VeltroImageUtils::CreateThumbnail(Texture& texture, std::string_view thumbFilename, int width,
                                       int height) {
  const std::vector<uint8_t> jpeg = ThumbnailJpeg(texture, width, height);
  if (jpeg.empty()) return false;
  if (!VeltroIO::WriteBytes(thumbFilename, jpeg)) {
    logError("Thumbnail creation failed: cannot write " + std::string(thumbFilename));
    return false;
  }
  return true;
}

}  // namespace cb
