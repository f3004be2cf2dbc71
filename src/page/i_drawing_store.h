// What the page loader asks of the drawing store: the canvas capture the boundary scan reads,
// the picture files of created mandalas, and reopening a saved drawing.
#pragma once

#include <string>

#include "platform/render/texture.h"

namespace cb {

class IDrawingStore {
 public:
  virtual ~IDrawingStore() = default;
  // Renders the canvas off-screen into the clean capture.
  virtual void fetchTextureClean() = 0;
  virtual TexturePtr SavingTextureClean() const = 0;
  // A picture below the data directory; nothing when it cannot be read.
  virtual TexturePtr GetTextureFromDisk(const std::string& fileName) = 0;
  // The size of a saved drawing's picture (its canvas), 0 x 0 when it cannot be read. The
  // picture read for it is kept for the load that follows.
  virtual RectInt SavedDrawingSize(const std::string& /*name*/) { return {}; }
  // Puts a saved drawing, its stamps and its texts on the canvas.
  virtual void LoadSavedColoringPageWithStamps(const std::string& name) = 0;
};

}  // namespace cb
