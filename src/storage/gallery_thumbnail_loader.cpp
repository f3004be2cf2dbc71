/*
 * Keeps decoded pictures on the gallery tiles near the visible window and takes them back from the
 * far ones. Each frame update() places the results that have arrived, measures the active tiles
 * against the window, drops what is too far and asks for the nearest missing pictures. ask() posts
 * a decode under a request number, and takeResults() matches the answer from the mailbox to its
 * tile by that number. The jobs work on copied values and touch no tile.
 */
#include "storage/gallery_thumbnail_loader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/veltro_io.h"

namespace cb {
namespace {

using Picture = ColoringPageThumbnail::Picture;

// How far off the visible window a tile asks for its picture, and how far it keeps it, in
// heights of the window. The gap between the two keeps a tile at the edge from flickering.
constexpr float kAskWithin = 0.5f, kKeepWithin = 1.0f;
// Two decoders: the screen fills twice as fast, and a long decode does not hold up the rest.
constexpr int kDecoders = 2;

// The vertical (and horizontal) gap between a tile and the window; 0 when they overlap.
float distance(const Rect& tile, const Rect& view) {
  // At most one of the two differences is positive. With a window from 0 to 800 and a tile from
  // 900 to 1000, max(0, 0 - 1000, 900 - 800) gives 100.
  const float dy = std::max({0.0f, view.y - tile.yMax(), tile.y - view.yMax()});
  const float dx = std::max({0.0f, view.x - tile.xMax(), tile.x - view.xMax()});
  return std::max(dx, dy);
}

// Shrinks the picture to fit the box; a picture already inside it stays as it is.
void fitInto(Texture& t, int maxWidth, int maxHeight) {
  if (maxWidth <= 0 || maxHeight <= 0) return;
  // The smaller ratio keeps the proportions within both limits: 800 × 600 into 200 × 200 gives
  // min(1, 0.25, 0.33) = 0.25, so 200 × 150.
  const float fit = std::min({1.0f, static_cast<float>(maxWidth) / static_cast<float>(t.width()),
                              static_cast<float>(maxHeight) / static_cast<float>(t.height())});
  if (fit < 1)
    t.scale(std::max(1, static_cast<int>(std::lround(static_cast<float>(t.width()) * fit))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(t.height()) * fit))));
}

}  // namespace

GalleryThumbnailLoader::~GalleryThumbnailLoader() = default;

TexturePtr GalleryThumbnailLoader::cropToDrawing(TexturePtr t) {
  const int w = t->width(), h = t->height();
  const std::vector<Color32> px = t->getPixels32();
  // An empty box: x1 is still -1 after the scan when no pixel counted as drawing.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color32 c =
          px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      // Near white counts as paper; one channel at 235 or less makes the pixel drawing. Alpha is
      // not looked at.
      if (c.r > 235 && c.g > 235 && c.b > 235) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return t;
  const int side = std::min(w, h);
  const int margin = side / 16;
  const int least = side * 3 / 5;
  // For 1600 × 1000 with the drawing at x 500 to 1099 and y 100 to 899, side is 1000, margin 62
  // and least 600, so the cut is 600 + 124 = 724 wide and 800 + 124 = 924 high.
  const int cw = std::min(w, std::max(least, x1 - x0 + 1 + 2 * margin));
  const int ch = std::min(h, std::max(least, y1 - y0 + 1 + 2 * margin));
  if (cw == w && ch == h) return t;
  // Centred on the drawing, then pushed back inside the picture: in that example cx is 800 - 362 =
  // 438 and cy 500 - 462 = 38. For a dot in the top left corner of the array the raw value is
  // negative and becomes 0.
  const int cx = std::clamp((x0 + x1 + 1) / 2 - cw / 2, 0, w - cw);
  const int cy = std::clamp((y0 + y1 + 1) / 2 - ch / 2, 0, h - ch);
  TexturePtr out = Texture::create(cw, ch, t->format());
  out->setPixels32(t->getPixels32(cx, cy, cw, ch));
  return out;
}

GalleryThumbnailLoader::Decoded GalleryThumbnailLoader::decode(const std::string& drawingName,
                                                               int maxWidth, int maxHeight) {
  Decoded out;
  const auto file = VeltroIO::GetValidatedExistingImageFileName(drawingName + "_total",
                                                                VeltroIO::ImageEncoding::Any);
  if (!file) {
    out.error = "its picture is missing";
    return out;
  }
  if (file->ends_with(VeltroIO::FILE_EXTENSION_RAW)) {
    auto record = VeltroIO::GetBinaryTexture(*file);
    if (!record) {
      out.error = "its picture cannot be read";
      return out;
    }
    // No size goes in here, so a raw picture is brought down to the tile by fitInto alone.
    out.texture = VeltroIO::textureFromRaw(std::move(*record), &out.error);
  } else {
    const auto bytes = VeltroIO::ReadBytes(*file);
    if (!bytes) {
      out.error = "its picture cannot be read";
      return out;
    }
    // Read at twice the tile's size, so the part kept after the crop is still sharp.
    out.texture =
        decodeImageFitting(*bytes, maxWidth * 2, maxHeight * 2, TextureFormat::RGBA32, &out.error);
  }
  if (!out.texture) return out;
  out.texture = cropToDrawing(std::move(out.texture));
  fitInto(*out.texture, maxWidth, maxHeight);
  if (out.texture) out.texture->setFilterMode(FilterMode::Bilinear);
  return out;
}

size_t GalleryThumbnailLoader::bytesHeld() const {
  size_t bytes = 0;
  if (const Node* container = tiles.get())
    for (const Node* n : container->children())
      if (const auto* tile = n->getComponent<ColoringPageThumbnail>())
        if (const Image* p = tile->thumbnail.get(); p != nullptr && p->sprite())
          if (const Texture* t = p->sprite()->texture.get()) bytes += t->data().size();
  return bytes;
}

size_t GalleryThumbnailLoader::picturesHeld() const {
  size_t count = 0;
  if (const Node* container = tiles.get())
    for (const Node* n : container->children())
      if (const auto* tile = n->getComponent<ColoringPageThumbnail>())
        if (const Image* p = tile->thumbnail.get(); p != nullptr && p->sprite()) ++count;
  return count;
}

void GalleryThumbnailLoader::start() {
  if (const GraphicsDevice* g = world().graphics()) inStep = g->headless();
}

void GalleryThumbnailLoader::finishPending() {
  // A job posts its result before it ends, so once the worker is idle the answers are in the
  // mailbox.
  if (worker_) worker_->waitIdle();
  takeResults();
}

void GalleryThumbnailLoader::release(ColoringPageThumbnail& tile) {
  drop(tile);
}

void GalleryThumbnailLoader::ask(ColoringPageThumbnail& tile, int width, int height) {
  if (!worker_) worker_ = std::make_unique<BackgroundWorker>(kDecoders);
  const uint64_t request = ++lastRequest_;
  const std::string name = tile.coloringPageName();
  // The job holds its own share of the mailbox. Members are destroyed in reverse order, so
  // results_ goes before worker_, and a job still running then needs somewhere to post.
  const uint64_t ticket = worker_->post([request, name, width, height, results = results_] {
    results->post({request, decode(name, width, height)});
  });
  inFlight_[request] = {ticket, tile.ref<ColoringPageThumbnail>()};
  tile.picture = Picture::Asked;
  tile.pictureRequest = request;
}

void GalleryThumbnailLoader::drop(ColoringPageThumbnail& tile) {
  if (tile.picture == Picture::Asked) {
    const auto it = inFlight_.find(tile.pictureRequest);
    // A decode already running finishes; its result finds no request and goes.
    if (it != inFlight_.end()) {
      if (worker_) worker_->cancel(it->second.ticket);
      inFlight_.erase(it);
    }
  }
  // A damaged tile keeps its state, so update() does not ask for the same unreadable picture
  // again.
  if (tile.picture != Picture::Damaged) {
    tile.picture = Picture::None;
    tile.ShowPicture(nullptr);
  }
  tile.pictureRequest = 0;
}

void GalleryThumbnailLoader::takeResults() {
  for (Result& r : results_->take()) {
    const auto it = inFlight_.find(r.request);
    if (it == inFlight_.end()) continue;
    ColoringPageThumbnail* tile = it->second.tile.get();
    inFlight_.erase(it);
    // The tile may have been destroyed meanwhile, or its request number may have changed.
    if (tile == nullptr || tile->pictureRequest != r.request) continue;
    tile->pictureRequest = 0;
    if (!r.decoded.texture) {
      log("InitColor: the drawing \"" + tile->coloringPageName() +
          "\" shows no picture: " + r.decoded.error);
      tile->ShowDamaged();
      continue;
    }
    tile->picture = Picture::Shown;
    tile->ShowPicture(
        Sprite::create(std::move(r.decoded.texture), {0.5f, 0.5f}, 1, tile->coloringPageName()));
  }
}

void GalleryThumbnailLoader::update() {
  // Requests from the last frame ran beside the main thread until now; waiting here puts them in
  // place this frame.
  if (inStep && worker_ && !inFlight_.empty()) worker_->waitIdle();
  takeResults();
  Node* container = tiles.get();
  const RectTransform* view = viewport.get();
  if (container == nullptr || view == nullptr) return;
  if (!container->activeInHierarchy()) return;
  const Rect v = view->screenBounds();
  if (v.width <= 0 || v.height <= 0) return;
  // Placed now, the tiles are where this frame draws them (the gallery may have just opened).
  if (auto* layout = container->getComponent<LayoutGroup>()) layout->rebuild();

  struct Near {
    float distance;
    ColoringPageThumbnail* tile;
  };
  std::vector<Near> wanted, held;
  for (Node* n : container->children()) {
    if (!n->activeSelf()) continue;
    auto* tile = n->getComponent<ColoringPageThumbnail>();
    if (tile == nullptr) continue;
    const float d = distance(rectOf(*n).screenBounds(), v);
    // With a window 800 high a tile asks below 400 and gives back above 800; at 600 it keeps what
    // it has but asks for nothing.
    if (d > kKeepWithin * v.height) {
      if (tile->picture != Picture::Damaged && tile->picture != Picture::None) drop(*tile);
      tile->SetCulled(true);
      continue;
    }
    tile->SetCulled(false);
    if (tile->picture == Picture::None) {
      if (d < kAskWithin * v.height) wanted.push_back({d, tile});
    } else if (tile->picture != Picture::Damaged) {
      // Pictures still on their way count against maxPictures like shown ones.
      held.push_back({d, tile});
    }
  }
  if (wanted.empty()) return;
  // Nearest first; past the limit a nearer tile takes the picture of the farthest one.
  const auto nearer = [](const Near& a, const Near& b) { return a.distance < b.distance; };
  std::stable_sort(wanted.begin(), wanted.end(), nearer);
  std::stable_sort(held.begin(), held.end(), nearer);
  for (const Near& w : wanted) {
    if (held.size() >= maxPictures) {
      if (held.back().distance <= w.distance) break;
      drop(*held.back().tile);
      held.pop_back();
    }
    Image* picture = w.tile->thumbnail.get();
    const Rect r = picture != nullptr ? rectOf(picture->node()).screenBounds() : Rect{};
    // Whole pixels, rounded up, and at least 1, because fitInto takes a size of 0 as no limit and
    // would leave the picture at full size.
    ask(*w.tile, std::max(1, static_cast<int>(std::ceil(r.width))),
        std::max(1, static_cast<int>(std::ceil(r.height))));
    // The new tile goes to the back and wanted is sorted, so after a swap the next candidate is no
    // nearer than the back and the loop ends. Further swaps come in later frames.
    held.push_back(w);
  }
}

}  // namespace cb
