// Our own reader and writer of the [MS-NRBF] binary stream format, for the record shapes the
// app needs: the ".raw" texture record, and the legacy ".csl" stamp lists. Anything else is
// refused with one logged line and nothing returned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/formats/save_records.h"

namespace cb::nrbf {

// The five members of a ".raw" file, in stream order.
struct RawTextureRecord {
  std::vector<uint8_t> TextureRaw;
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t RawTextureFormat = 0;  // the texture-format code: 3 RGB24, 5 ARGB32, 14 BGRA32
  bool compressed = false;
};

// The record as BinaryFormatter writes a class "VeltroIO+RawTexture" of the library
// kRawTextureLibrary. Empty when the byte array is too long for the format.
std::vector<uint8_t> writeRawTexture(const RawTextureRecord& record);
// Accepts the record under any library name and a type named RawTexture (nested or in a
// namespace). On refusal logs one line and, when `error` is given, puts the reason there.
std::optional<RawTextureRecord> readRawTexture(std::span<const uint8_t> bytes,
                                               std::string* error = nullptr);

inline constexpr const char* kRawTextureLibrary =
    "ColoringBook, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// One stamp of a legacy stamp list: the fields of a stamp's save record.
using StampRecord = StampSaveRecord;

// A generic list of stamp records (List<StampSaveObject>) as .NET's BinaryFormatter writes
// it. Members missing from an older record keep their defaults (rotZ and the flips absent);
// a null sprite name reads as "". Refusals are logged as for readRawTexture.
std::optional<std::vector<StampRecord>> readStampList(std::span<const uint8_t> bytes,
                                                      std::string* error = nullptr);

}  // namespace cb::nrbf
