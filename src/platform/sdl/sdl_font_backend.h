// The fonts' backend on SDL_ttf (faces, measuring, drawing) and fontconfig (the installed
// fonts and which of them has a character).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/text/font_backend.h"

namespace cb {

class SdlFontBackend final : public FontBackend {
 public:
  bool ready() override;
  std::optional<FontFile> matchFamily(const std::string& family, bool bold, bool italic) override;
  std::optional<FontFile> faceWithCharacter(char32_t c, const std::string& family) override;
  std::unique_ptr<FontFace> open(const FontFile& file, int size, std::string* error) override;

 private:
  std::mutex lock_;
  // fontconfig's answers per family and character, found once.
  std::map<std::pair<std::string, char32_t>, std::optional<FontFile>> withCharacter_;
};

}  // namespace cb
