// Any bytes as a ".raw" file: refused or read, never more. What is read writes and reads
// back the same.
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/formats/nrbf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cb::setLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto r = cb::nrbf::readRawTexture({data, size});
  if (!r) return 0;
  const auto again = cb::nrbf::readRawTexture(cb::nrbf::writeRawTexture(*r));
  if (!again || again->TextureRaw != r->TextureRaw || again->Height != r->Height ||
      again->Width != r->Width || again->RawTextureFormat != r->RawTextureFormat ||
      again->compressed != r->compressed)
    std::abort();
  return 0;
}
