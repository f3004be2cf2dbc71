// Any bytes as a PNG or JPEG file: refused or decoded within the size limit, never more.
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cb::setLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const cb::TexturePtr t = cb::decodeImage(bytes, cb::TextureFormat::ARGB32);
  if (t && (t->width() < 1 || t->height() < 1 || t->width() > cb::kMaxImageSide ||
            t->height() > cb::kMaxImageSide))
    std::abort();
  cb::Texture into(1, 1, cb::TextureFormat::RGB24);
  cb::decodeImageInto(into, bytes);
  // Shrunk as it is decoded: never larger than asked, and the same picture when it fits.
  const cb::TexturePtr fit = cb::decodeImageFitting(bytes, 5, 3, cb::TextureFormat::RGBA32);
  if ((fit != nullptr) != (t != nullptr) || (fit && (fit->width() > 5 || fit->height() > 3)))
    std::abort();
  return 0;
}
