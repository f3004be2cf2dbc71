// Images: a sprite (simple or nine-sliced) or a plain colour, tinted by the colour.
#pragma once

#include "platform/render/render.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

enum class ImageType { Simple, Sliced, Filled };

struct Border {
  float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
 public:
  Image() = default;
  Image(const Image&) = default;

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr s) { sprite_ = std::move(s); }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  // Nine-slice borders in sprite pixels.
  Border border() const { return border_; }
  void setBorder(Border b) { border_ = b; }
  // Screen pixels per sprite pixel of the borders.
  float borderScale() const { return borderScale_; }
  void setBorderScale(float s) { borderScale_ = s; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }
  // Filled: the part shown, left to right, 0..1.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }
  // Hits need at least this sprite alpha (0: the whole rectangle hits).
  float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
  void setAlphaHitTestMinimumThreshold(float t) { alphaThreshold_ = t; }

  // A rounded panel: a shared rounded-rectangle sprite, nine-sliced to this corner radius
  // in screen pixels.
  void setRounded(float radius);
  // The rectangle takes the sprite's size.
  void setNativeSize();

  void populate(const UIDrawContext& ctx) const override;
  bool hitAt(Vec2 local) const override;

 private:
  Rect drawRect() const;

  SpritePtr sprite_;
  ImageType type_ = ImageType::Simple;
  Border border_;
  float borderScale_ = 1;
  bool preserveAspect_ = false;
  float fillAmount_ = 1;
  float alphaThreshold_ = 0;
};

// White shapes shared by every image that asks for them.
SpritePtr roundedRectSprite();  // 132 × 132, corner radius 64: nine-slice with border 64
SpritePtr circleSprite();       // 128 × 128 disc

}  // namespace cb
