// Our own reader and writer of the [MS-NRBF] binary stream format, for the record shapes the
// app needs: the ".raw" texture record, and the legacy ".csl" stamp lists. Anything else is
// refused with one logged line and nothing returned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cb::nrbf {

// The five members of a ".raw" file, in stream order.
struct RawTextureRecord {
  std::vector<uint8_t> TextureRaw;
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t RawTextureFormat = 0;  // the texture-format code: 3 RGB24, 5 ARGB32, 14 BGRA32
  bool compressed = false;
};

std::vector<uint8_t> writeRawTexture(const RawTextureRecord& record);
std::optional<RawTextureRecord> readRawTexture(std::span<const uint8_t> bytes);

// One stamp of a legacy stamp list: the fields of a stamp's save record.
struct StampRecord {
  float posX = 0, posY = 0, width = 0, height = 0;
  std::optional<float> rotZ, flipX, flipY;
  std::string spriteName;
  int32_t sortingOrder = 0;
};

// A generic list of stamp records as .NET's BinaryFormatter writes it.
std::optional<std::vector<StampRecord>> readStampList(std::span<const uint8_t> bytes);

}  // namespace cb::nrbf
