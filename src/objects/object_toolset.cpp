/*
 * Builds the frame, buttons and handles of a toolset from generated outline sprites, circle
 * sprites and icon glyphs, then places the controls. Buttons and handles share control(), which
 * makes the touch area, shadow, disc and icon; they differ only in the component added on top.
 * PlaceToolsetControl works from the frame's current size, so it has to be called again when that
 * size changes.
 */
#include "objects/object_toolset.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/text/fonts.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace cb {

namespace {

constexpr Color kShadow{0.2f, 0.15f, 0.35f, 0.2f};
constexpr Color kHalo{1, 1, 1, 0.75f};
constexpr float kSqrt2 = 1.41421356f;

// A white rounded outline: corner radius r, line t thick, over a (2r + 4)-square texture whose
// middle rows and columns repeat the straight part, for nine-slicing with border r.
SpritePtr makeOutline(int r, float t, const char* name) {
  // For r = 16 the texture is 36 square, half is 18 and inner is 2, so the four middle rows and
  // columns are the straight part.
  const int size = 2 * r + 4;
  auto tex = Texture::create(size, size);
  tex->setName(name);
  const float half = static_cast<float>(size) / 2;
  const float inner = half - static_cast<float>(r);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Signed distance to the rounded square's edge, negative inside.
      const float qx = std::fabs(static_cast<float>(x) + 0.5f - half) - inner;
      const float qy = std::fabs(static_cast<float>(y) + 0.5f - half) - inner;
      const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                      std::min(std::max(qx, qy), 0.0f) - static_cast<float>(r);
      // The first factor fades out across the outer edge, the second across the inner edge t
      // further in. With t = 4, d = −2 gives 1, d = 0 and d = −4 give 0.5, and d = −10 gives 0.
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(d + t + 0.5f, 0.0f, 1.0f);
      tex->setPixel32(x, y, {255, 255, 255, Color32::channel(a)});
    }
  return Sprite::create(tex, {0.5f, 0.5f}, 1, name);
}

SpritePtr outlineLine() {
  // Built on the first call and then shared by every frame.
  static SpritePtr s = makeOutline(16, 4, "toolset-line");
  return s;
}

SpritePtr outlineHalo() {
  static SpritePtr s = makeOutline(18, 8, "toolset-halo");
  return s;
}

Image* outline(World& world, Node* frame, const char* name, SpritePtr sprite, float inset,
               float border, Color color) {
  Node* n = world.createNode(name, frame);
  rectOf(*n).stretch(inset, inset, inset, inset);
  auto* img = n->addComponent<Image>();
  img->setSprite(std::move(sprite));
  img->setType(ImageType::Sliced);
  // The border has to equal the sprite's corner radius, or the slicing would stretch part of the
  // rounded corners.
  img->setBorder({border, border, border, border});
  img->setColor(color);
  img->setRaycastTarget(false);
  return img;
}

Image* disc(World& world, Node* parent, const char* name, float inset, Vec2 shift, Color color) {
  Node* n = world.createNode(name, parent);
  // Adding the shift on one side and taking it off the opposite one moves the disc without
  // changing its size.
  rectOf(*n).stretch(inset + shift.x, inset + shift.y, inset - shift.x, inset - shift.y);
  auto* img = n->addComponent<Image>();
  img->setSprite(circleSprite());
  img->setColor(color);
  img->setRaycastTarget(false);
  return img;
}

// The touch area (round, the whole square), its shadow, the disc and the icon.
Node* control(World& world, Node* frame, const std::string& name, ToolsetPlace place, float size,
              std::string_view icon, ToolsetControlLook look, Image** face) {
  Node* n = world.createNode(name, frame);
  rectOf(*n).set(place.anchor, place.anchor, {0.5f, 0.5f}, {0, 0}, {size, size});
  auto* area = n->addComponent<Image>();
  area->setSprite(circleSprite());
  // The area itself is invisible. The alpha threshold on the circle sprite keeps the corners of
  // the square from taking touches.
  area->setColor(Color::clear());
  area->setAlphaHitTestMinimumThreshold(0.5f);
  // A size of 100 gives an inset of 8 and a disc of 84, and below an icon size of 47.
  const float inset = size * (1 - toolset_look::kDiscFraction) / 2;
  // The shadow is one unit larger than the disc all round and shifted by 3, so its rim shows past
  // the disc.
  disc(world, n, "shadow", inset - 1, {0, -3}, kShadow);
  *face = disc(world, n, "disc", inset, {0, 0}, look.face);
  // ToolsetControlIcon finds this node by its name, so the two must match.
  Node* glyph = world.createNode("icon", n);
  rectOf(*glyph).stretch(inset, inset, inset, inset);
  const float discSize = size * toolset_look::kDiscFraction;
  Label& label = makeIcon(*glyph, icon, static_cast<int>(std::lround(discSize * 0.56f)), look.ink);
  // Set again through ToolsetIconGlyph, which also knows the extra names listed there.
  label.setText(ToolsetIconGlyph(icon));
  label.setAlignment(TextAnchor::MiddleCenter);
  label.setRaycastTarget(false);
  return n;
}

}  // namespace

float ToolsetHandleFraction(const Screen& screen) {
  // An unknown density would otherwise mean dividing by zero.
  if (screen.dpi <= 0) return 0.05f;
  const double w = screen.width, h = screen.height;
  const double inches = std::sqrt(w * w + h * h) / static_cast<double>(screen.dpi);
  // Linear in the diagonal: 6.8 inches gives 3.2 × 0.03 / 6.4 + 0.05 = 0.065. The clamp holds the
  // ends.
  return std::clamp(static_cast<float>((10 - inches) * 0.029999997 / 6.4 + 0.05), 0.05f, 0.08f);
}

std::string ToolsetIconGlyph(std::string_view name) {
  // The shared table wins; the map below is asked only when it returns nothing.
  std::string glyph = materialIcon(name);
  if (!glyph.empty()) return glyph;
  static const std::unordered_map<std::string_view, char32_t> kMore = {
      {"flip", 0xe3e8},         {"open_in_full", 0xf1ce}, {"open_with", 0xe89f},
      {"rotate_right", 0xe41a}, {"sync", 0xe627},         {"zoom_out_map", 0xe56b},
  };
  const auto it = kMore.find(name);
  return it == kMore.end() ? std::string() : encodeUtf8(it->second);
}

Node* MakeToolsetFrame(World& world, Node* parent, float margin) {
  Node* frame = world.createNode("toolset", parent);
  rectOf(*frame).stretch(-margin, -margin, -margin, -margin);
  outline(world, frame, "halo", outlineHalo(), 0, 18, kHalo);
  outline(world, frame, "outline", outlineLine(), 2, 16, toolset_look::kAccent);
  frame->setActive(false);
  return frame;
}

Button* MakeToolsetButton(World& world, Node* frame, const std::string& name, ToolsetPlace place,
                          float size, std::string_view icon, ToolsetControlLook look) {
  Image* face = nullptr;
  Node* n = control(world, frame, name, place, size, icon, look, &face);
  auto* button = n->addComponent<Button>();
  // The visible disc is the target, since a tint on the transparent touch area would not show.
  button->setTargetGraphic(face);
  button->setPressedScale(0.92f);
  return button;
}

EventTrigger* MakeToolsetHandle(World& world, Node* frame, const std::string& name,
                                ToolsetPlace place, float size, std::string_view icon,
                                ToolsetControlLook look) {
  Image* face = nullptr;
  Node* n = control(world, frame, name, place, size, icon, look, &face);
  auto* trigger = n->addComponent<EventTrigger>();
  // Held, the disc darkens as a pressed button does.
  const Ref<Image> held = face->ref<Image>();
  // The handlers hold a Ref to the disc and check it, so they do nothing once the disc is gone.
  trigger->pointerDown.add([held](PointerEvent&) {
    if (Image* f = held.get()) f->setStateTint(ColorBlock{}.pressed);
  });
  trigger->pointerUp.add([held](PointerEvent&) {
    if (Image* f = held.get()) f->setStateTint(Color::white());
  });
  return trigger;
}

Node* ToolsetControlIcon(Node& control) {
  return control.find("icon");
}

void PlaceToolsetControl(Node& control, ToolsetPlace place, float margin, float clearance) {
  RectTransform& rect = rectOf(control);
  const float r = rect.sizeDelta().x * toolset_look::kDiscFraction / 2;
  // Maps anchor 0 to −1, 0.5 to 0 and 1 to 1. A control anchored at the frame's centre has no
  // direction and stays there.
  const auto outward = [](float a) { return a <= 0 ? -1.0f : a >= 1 ? 1.0f : 0.0f; };
  const Vec2 dir{outward(place.anchor.x), outward(place.anchor.y)};
  // At a corner the disc stays clear of the object's corner, along the diagonal.
  const float corner = std::max(0.0f, (r + clearance) / kSqrt2 - margin);
  float push = corner;
  if (dir.x == 0 || dir.y == 0) {
    push = std::max(0.0f, r + clearance - margin);
    // Between the corner discs of its edge: out far enough to pass them on a small frame.
    if (Node* frame = control.parent()) {
      const Vec2 frameSize = rectOf(*frame).size();
      // The distance along the edge to a corner control, which is itself pushed out by `corner`.
      const float along = (dir.x == 0 ? frameSize.x : frameSize.y) / 2 + corner;
      const float apart = 2 * r + clearance;
      // Pythagoras gives the extra distance outward that brings the centres `apart` from each
      // other. Continuing the example on an edge 100 long, along is 63.9 and apart 90, so push
      // grows from 28 to about 77.
      if (along < apart) push = std::max(push, corner + std::sqrt(apart * apart - along * along));
    }
  }
  rect.setAnchors(place.anchor, place.anchor);
  rect.setAnchoredPosition({dir.x * push, dir.y * push});
}

}  // namespace cb
