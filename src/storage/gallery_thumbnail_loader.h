// The gallery's pictures, read off the main thread. The tiles on screen, and those within half
// a window of it, ask for their pictures; a worker decodes each at the size its tile shows it
// and hands it back by message; tiles more than a window away give theirs back and draw
// nothing. So the gallery opens at once however many drawings it lists, and the pictures held
// and the tiles drawn stay bounded by what the screen shows.
//
// Headless (and without a graphics device) every picture asked for in one frame is in place in
// the next, so scripted sessions give the same pixels on every run; in a window they show as
// they come.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/background_worker.h"
#include "platform/core/mailbox.h"
#include "platform/core/node.h"
#include "platform/render/texture.h"

namespace cb {

class ColoringPageThumbnail;
class RectTransform;

class GalleryThumbnailLoader : public Component {
 public:
  GalleryThumbnailLoader() = default;
  GalleryThumbnailLoader(const GalleryThumbnailLoader&) : GalleryThumbnailLoader() {}
  ~GalleryThumbnailLoader() override;

  // The gallery's visible window and the container of its tiles.
  Ref<RectTransform> viewport;
  Ref<Node> tiles;
  // Most pictures held at once, whatever the layout says.
  size_t maxPictures = 64;
  // Each picture asked for is in place by the next frame (see above).
  bool inStep = true;

  // One drawing's "_total" picture decoded to fit maxWidth × maxHeight; nothing, and the
  // reason, when it is missing or cannot be read. Runs on any thread.
  struct Decoded {
    TexturePtr texture;
    std::string error;
  };
  static Decoded decode(const std::string& drawingName, int maxWidth, int maxHeight);
  // The part of a saved picture that holds the drawing: the white round the page (wide on a
  // landscape screen) is cut away, down to a square of 3/5 of the picture's shorter side at
  // least, so a small page shows at a size one can see and a lone dot is not blown up. A blank
  // picture stays whole.
  static TexturePtr cropToDrawing(TexturePtr picture);

  // Pictures asked for that have not arrived, and the pixel bytes of the pictures shown.
  size_t pending() const { return inFlight_.size(); }
  size_t bytesHeld() const;
  size_t picturesHeld() const;
  // Waits for the pictures asked for and puts them in place (tests and benchmarks).
  void finishPending();
  // A tile going away: its picture goes and a request on its way is dropped.
  void release(ColoringPageThumbnail& tile);

  void start() override;
  void update() override;

 private:
  struct Result {
    uint64_t request;
    Decoded decoded;
  };
  void ask(ColoringPageThumbnail& tile, int width, int height);
  void drop(ColoringPageThumbnail& tile);
  void takeResults();

  std::unique_ptr<BackgroundWorker> worker_;
  std::shared_ptr<Mailbox<Result>> results_ = std::make_shared<Mailbox<Result>>();
  struct Flight {
    uint64_t ticket = 0;
    Ref<ColoringPageThumbnail> tile;
  };
  std::map<uint64_t, Flight> inFlight_;  // request -> the worker's ticket and the tile
  uint64_t lastRequest_ = 0;
};

}  // namespace cb
