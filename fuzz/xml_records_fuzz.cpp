// Any bytes as a stamp or text record file: refused or read, never more. What is read writes
// and reads back the same.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/formats/xml_records.h"

namespace {

bool same(const cb::xml::FieldValue& a, const cb::xml::FieldValue& b) {
  const float* x = std::get_if<float>(&a);
  const float* y = std::get_if<float>(&b);
  // Floats compare by their bits, so 0.0 and -0.0 count as different, though == calls them equal.
  // Two NaNs count as the same whatever their bits, though == never does.
  if (x && y)
    return (std::isnan(*x) && std::isnan(*y)) ||
           std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(*y);
  return a == b;
}

void roundTrip(const cb::xml::RecordType& type, std::string_view doc) {
  const auto records = cb::xml::readRecordList(type, doc);
  if (!records) return;
  const auto written = cb::xml::writeRecordList(type, *records);
  if (!written) std::abort();
  const auto again = cb::xml::readRecordList(type, *written);
  // The sizes must match before the loop below indexes both lists by the same r.
  if (!again || again->size() != records->size()) std::abort();
  for (size_t r = 0; r < records->size(); ++r)
    for (size_t f = 0; f < type.fields.size(); ++f)
      if (!same((*records)[r][f], (*again)[r][f])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cb::setLogEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view doc(reinterpret_cast<const char*>(data), size);
  // Each input is tried as both record types; a document refused as one may still be read as the
  // other.
  roundTrip(cb::xml::kStampRecordType, doc);
  roundTrip(cb::xml::kTextRecordType, doc);
  return 0;
}
