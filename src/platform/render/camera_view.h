// What a camera draws, taken now and drawn later, on another thread if need be: its draw list,
// with every texture that list reads held as it is now. The textures held are copies, which
// share the pixels until the originals change, so taking a view copies no pixels.
#pragma once

#include <future>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace cb {

class World;

struct CameraView {
  DrawList list;
  Affine2 worldToPixels;
  int width = 1, height = 1;  // the target the view is drawn into
  bool clear = true;          // the target is cleared to `background` first
  Color32 background{0, 0, 0, 255};
  std::vector<std::shared_ptr<const Texture>> textures;

  // The camera's renderers as they would draw into a target of this size now.
  static CameraView take(const World& world, const Camera& camera, int width, int height);
  // The same with these renderers, back to front, in place of those the camera finds.
  static CameraView take(const std::vector<const Renderer*>& renderers, const Camera& camera,
                         int width, int height);
};

// One step of an off-screen render: the view drawn onto the target as it stands, then this
// rectangle of the target (pixels, origin bottom-left) read into a picture of this size, from
// its corner (as GraphicsDevice::readPixels at 0, 0).
struct OffscreenPass {
  CameraView view;
  RectInt read;
  int width = 1, height = 1;
};
// One RGBA32 picture per pass; transparent black where nothing could be drawn or read.
using OffscreenPictures = std::shared_future<std::vector<TexturePtr>>;

}  // namespace cb
