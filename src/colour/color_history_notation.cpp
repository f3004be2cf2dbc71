/*
 * Turns lists of colours into comma-joined hexadecimal text and back, with no state kept between
 * calls. Encoding a list reuses the single-colour form, while decoding drops a malformed entry and
 * carries on with the next.
 */
#include "colour/color_history_notation.h"

#include <cstdio>

#include "platform/core/log.h"

namespace cb {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ColorHistoryNotation::Encode(Color c) {
  const Color32 b = c.to32();
  // Eight digits plus the terminating null.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
  return buf;
}

std::string ColorHistoryNotation::Encode(const std::vector<Color>& newestFirst) {
  std::string out;
  for (const Color& c : newestFirst) {
    if (!out.empty()) out += ',';
    out += Encode(c);
  }
  return out;
}

std::vector<Color> ColorHistoryNotation::Decode(std::string_view stored) {
  std::vector<Color> out;
  size_t start = 0;
  // The bound is inclusive, so a trailing comma gives one last empty entry; start then becomes
  // size + 1 and the loop ends.
  while (start <= stored.size()) {
    size_t end = stored.find(',', start);
    if (end == std::string_view::npos) end = stored.size();
    const std::string_view entry = stored.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    uint8_t bytes[4] = {};
    bool ok = entry.size() == 8;
    for (size_t i = 0; ok && i < 4; ++i) {
      const int hi = hexDigit(entry[2 * i]), lo = hexDigit(entry[2 * i + 1]);
      ok = hi >= 0 && lo >= 0;
      // A bad digit is -1 and spoils this byte, but ok is already false, so the entry is
      // discarded.
      bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (!ok) {
      logWarning("ComplexColorbar: skipping stored colour \"" + std::string(entry.substr(0, 40)) +
                 "\": not eight hexadecimal digits");
      continue;
    }
    out.push_back(Color32(bytes[0], bytes[1], bytes[2], bytes[3]).toColor());
  }
  return out;
}

}  // namespace cb
