// What the drawing store asks of sharing: handing the picture it just captured to another app,
// and the texts that go with it.
#pragma once

#include <cstdint>
#include <string>

namespace cb {

class Texture;

// Where a share goes (the values are the stored and logged numbers).
enum class sharingMethods : int32_t {
  Facebook = 0,
  Whatsapp = 1,
  Twitter = 2,
  Email = 3,
  Puzzle = 4,
  General = 5
};

class IArtworkSharing {
 public:
  virtual ~IArtworkSharing() = default;
  virtual void ShareImageTextureOnAndroidWithMethod(const std::string& message,
                                                    const Texture& imageTexture,
                                                    sharingMethods method) = 0;
  // The platform's own share sheet, with a file name and a message for the picture.
  virtual void ShareWithShareSheet(const Texture& picture, const std::string& fileName,
                                   const std::string& message, const std::string& subject) = 0;
  // The share sentence of the language followed by the store identifier.
  virtual std::string ShareMessage() const = 0;
  virtual std::string StoreIdentifier() const = 0;
};

}  // namespace cb
