// Any bytes as a legacy ".csl" stamp list: refused or read, never more.
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/formats/nrbf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cb::setLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto stamps = cb::nrbf::readStampList({data, size});
  size_t chars = 0;
  if (stamps)
    for (const auto& s : *stamps)
      chars += s.spriteName.size();
  if (chars > size) std::abort();  // every name comes out of the input
  return 0;
}
