// Lower-casing of names (keys, font families, file names) by ASCII only: the same in every
// locale, and bytes of other characters stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace cb {

inline std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace cb
