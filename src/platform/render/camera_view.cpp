/*
 * Lets the renderers fill a draw list, then points its batches at texture copies the view owns, so
 * later drawing does not depend on the original texture objects.
 */
#include "platform/render/camera_view.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/world.h"

namespace cb {

CameraView CameraView::take(const World& world, const Camera& camera, int width, int height) {
  return take(visibleRenderers(world, camera.cullingMask()), camera, width, height);
}

CameraView CameraView::take(const std::vector<const Renderer*>& renderers, const Camera& camera,
                            int width, int height) {
  CameraView view;
  // A target of zero or negative size is treated as one pixel.
  view.width = std::max(width, 1);
  view.height = std::max(height, 1);
  view.worldToPixels = camera.worldToPixels(view.width, view.height);
  view.clear = camera.clearFlags() == CameraClear::SolidColor;
  view.background = camera.backgroundColor().to32();
  for (const Renderer* r : renderers)
    r->draw(view.list);
  // Maps each original to its copy, so batches using textures A, B, A share two copies. The
  // batches hold raw pointers into view.textures, which must live as long as the list.
  std::unordered_map<const Texture*, const Texture*> held;
  for (DrawBatch& batch : view.list.batches()) {
    if (batch.texture == nullptr) continue;
    auto [it, added] = held.try_emplace(batch.texture, nullptr);
    if (added) {
      view.textures.push_back(std::make_shared<const Texture>(*batch.texture));
      it->second = view.textures.back().get();
    }
    batch.texture = it->second;
  }
  return view;
}

}  // namespace cb
