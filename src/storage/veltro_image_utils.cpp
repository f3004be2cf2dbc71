/*
 * Makes JPEG thumbnails in two ways that share one size check. CreateThumbnail goes through
 * ThumbnailJpeg, which scales the caller's texture in place, and then writes the bytes through
 * VeltroIO; MakeThumbnail works on a scaled copy and writes nothing. Failures are logged here and
 * come back as false or as empty results.
 */
#include "storage/veltro_image_utils.h"

#include <string>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "storage/veltro_io.h"

namespace cb {

namespace {
constexpr int kThumbnailQuality = 80;
}

namespace {
// width × width for a square picture, else width × height; false when that is no size.
bool thumbnailSize(const Texture& texture, int width, int height, int& w, int& h) {
  const bool square = texture.height() == texture.width();
  w = width;
  // A square picture ignores the height: 1024 x 1024 asked for 512 x 384 gives 512 x 512.
  h = square ? width : height;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    logError("Thumbnail creation failed: bad thumbnail size " + std::to_string(w) + " x " +
             std::to_string(h));
    return false;
  }
  return true;
}
}  // namespace

std::vector<uint8_t> VeltroImageUtils::ThumbnailJpeg(Texture& texture, int width, int height) {
  int w = 0, h = 0;
  if (!thumbnailSize(texture, width, height, w, h)) return {};
  // A refused size has returned by now with the texture unscaled; a failed encoding below leaves
  // it scaled.
  texture.scale(w, h);
  std::vector<uint8_t> jpeg = encodeJpeg(texture, kThumbnailQuality);
  if (jpeg.empty()) logError("Thumbnail creation failed: the texture could not be encoded");
  return jpeg;
}

VeltroImageUtils::Thumbnail VeltroImageUtils::MakeThumbnail(const Texture& texture, int width,
                                                            int height) {
  int w = 0, h = 0;
  if (!thumbnailSize(texture, width, height, w, h)) return {};
  Thumbnail out;
  out.picture = std::make_shared<Texture>(texture.scaled(w, h));
  out.jpeg = encodeJpeg(*out.picture, kThumbnailQuality);
  if (out.jpeg.empty()) {
    logError("Thumbnail creation failed: the texture could not be encoded");
    // Picture and bytes go together: without a JPEG the caller gets no picture either.
    out.picture = nullptr;
  }
  return out;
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
