#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {

// Serves as the corner radius of the rounded sprite and as its border in setRounded; the two must
// agree or the slices would cut through the curve.
constexpr float kRadius = 64;

// A white rounded rectangle with antialiased edges (corner radius r over a size × size
// texture).
SpritePtr makeRounded(int size, float r, const char* name) {
  auto tex = Texture::create(size, size);
  tex->setName(name);
  const auto s = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The nearest point of the rectangle that remains when r is taken off each side. Measuring
      // from it gives straight edges along the sides and arcs in the corners.
      const float cx = std::clamp(px, r, s - r), cy = std::clamp(py, r, s - r);
      const float d = std::hypot(px - cx, py - cy);
      // Opacity falls over one texel around the radius: with r = 64, a distance of 63.5 gives 1,
      // 64 gives 0.5 and 64.5 gives 0.
      const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      tex->setPixel32(x, y, {255, 255, 255, Color32::channel(a)});
    }
  return Sprite::create(tex, {0.5f, 0.5f}, 1, name);
}

}  // namespace

SpritePtr roundedRectSprite() {
  // Four solid texels between the corners, so the stretched middle samples real pixels.
  static SpritePtr s = makeRounded(132, kRadius, "ui-rounded");
  return s;
}

// The radius is half the size, so the inner rectangle shrinks to the centre point and the shape
// becomes a disc.
SpritePtr circleSprite() {
  static SpritePtr s = makeRounded(128, 64, "ui-circle");
  return s;
}

void Image::setRounded(float radius) {
  sprite_ = roundedRectSprite();
  type_ = ImageType::Sliced;
  border_ = {kRadius, kRadius, kRadius, kRadius};
  // The border stays 64 texels and only its size on screen changes: a radius of 36 gives a scale
  // of 0.5625.
  borderScale_ = radius / kRadius;
}

void Image::setNativeSize() {
  if (!sprite_) return;
  RectTransform& rt = rectTransform();
  rt.setSizeWithCurrentAnchors(0, sprite_->rect.width);
  rt.setSizeWithCurrentAnchors(1, sprite_->rect.height);
}

Rect Image::drawRect() const {
  Rect r = rectTransform().rect();
  if (preserveAspect_ && sprite_ && sprite_->rect.width > 0 && sprite_->rect.height > 0 &&
      r.width > 0 && r.height > 0) {
    const float aspect = sprite_->rect.width / sprite_->rect.height;
    // A 200 × 100 sprite in a 300 × 100 rectangle has aspect 2 against 3, so the width becomes 200
    // and x moves by 50 to centre it. A rectangle that is too tall is trimmed in height the same
    // way.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  return r;
}

void Image::populate(const UIDrawContext& ctx) const {
  const Rect r = drawRect();
  if (r.width <= 0 || r.height <= 0) return;
  const Texture* tex = sprite_ ? sprite_->texture.get() : nullptr;
  Rect uv{0, 0, 1, 1};
  if (tex != nullptr) {
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // The sprite may cover just a part of its texture, so its rectangle is turned into fractions
    // of the whole.
    uv = {sprite_->rect.x / tw, sprite_->rect.y / th, sprite_->rect.width / tw,
          sprite_->rect.height / th};
  }
  if (type_ == ImageType::Filled) {
    // Position and texture are cut by the same amount, so the picture is revealed from the left
    // and not squeezed.
    ctx.quad(tex, {r.x, r.y, r.width * fillAmount_, r.height},
             {uv.x, uv.y, uv.width * fillAmount_, uv.height}, tintedColor());
    return;
  }
  if (type_ != ImageType::Sliced || tex == nullptr) {
    ctx.quad(tex, r, uv, tintedColor());
    return;
  }
  // Nine slices: the corners keep their size (scaled down when the rectangle is too small),
  // the edges and the middle stretch.
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  float bl = border_.left * borderScale_, br = border_.right * borderScale_;
  float bb = border_.bottom * borderScale_, bt = border_.top * borderScale_;
  // Two borders of 55 in a width of 88 are scaled by 0.8 to 44 each, so they meet instead of
  // overlapping. Width and height are scaled independently.
  if (bl + br > r.width && bl + br > 0) {
    const float k = r.width / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    const float k = r.height / (bb + bt);
    bb *= k;
    bt *= k;
  }
  const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
  const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
  // The cuts in the texture use the unscaled borders; borderScale_ and the shrinking above affect
  // the screen side only.
  const float us[4] = {uv.x, uv.x + border_.left / tw, uv.xMax() - border_.right / tw, uv.xMax()};
  const float vs[4] = {uv.y, uv.y + border_.bottom / th, uv.yMax() - border_.top / th, uv.yMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // Shrunken or zero borders leave cells without area, such as the middle column when the
      // corners meet.
      if (cell.width <= 0 || cell.height <= 0) continue;
      ctx.quad(tex, cell, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, tintedColor());
    }
}

bool Image::hitAt(Vec2 local) const {
  if (alphaThreshold_ <= 0 || !sprite_ || !sprite_->texture) return true;
  const Rect r = drawRect();
  if (r.width <= 0 || r.height <= 0) return false;
  const float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  const Texture& t = *sprite_->texture;
  // The nearest texel, halves up; a rect narrower than a pixel at the edge still reads texel 0.
  const int px = std::max(
      0, static_cast<int>(std::floor(sprite_->rect.x + u * (sprite_->rect.width - 1) + 0.5f)));
  const int py = std::max(
      0, static_cast<int>(std::floor(sprite_->rect.y + v * (sprite_->rect.height - 1) + 0.5f)));
  return t.getPixel(px, py).a >= alphaThreshold_;
}

}  // namespace cb
