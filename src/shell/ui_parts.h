// The small pieces the screens of the app are built from: placed nodes, rounded images with a
// soft shadow, Material icons and captions, in the look of the colouring screen.
#pragma once

#include <algorithm>
#include <string>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace cb::ui_parts {

inline const Color kInk{0.22f, 0.22f, 0.32f, 1};
inline const Color kAccent{0.48f, 0.40f, 0.86f, 1};
inline const Color kLit{0.89f, 0.86f, 1.0f, 1};
inline const Color kPanel{1, 1, 1, 0.97f};
inline const Color kShadow{0.2f, 0.15f, 0.35f, 0.16f};

inline Node* node(World& w, const std::string& name, Node* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot,
                  Vec2 pos, Vec2 size) {
  Node* n = w.createNode(name, parent);
  rectOf(*n).set(aMin, aMax, pivot, pos, size);
  return n;
}

inline Image* image(Node* n, Color c, float radius = 0) {
  auto* img = n->addComponent<Image>();
  if (radius > 0) img->setRounded(radius);
  img->setColor(c);
  return img;
}

// A node over a soft shadow a little below it: the shadow is the sibling drawn first.
inline Node* shadowed(World& w, const std::string& name, Node* parent, Vec2 aMin, Vec2 aMax,
                      Vec2 pivot, Vec2 pos, Vec2 size, float radius) {
  Node* shadow =
      node(w, name + "Shadow", parent, aMin, aMax, pivot, pos + Vec2{0, -4}, size + Vec2{2, 2});
  image(shadow, kShadow, radius + 1)->setRaycastTarget(false);
  return node(w, name, parent, aMin, aMax, pivot, pos, size);
}

// The smallest size a word of the interface shrinks to: still easy to read on a phone.
inline constexpr int kSmallestTextSize = 12;

// Words of the interface, in whatever language: a text too big for its box at its size gets
// smaller, down to kSmallestTextSize, and wraps between words. A text that fits stays as it is.
inline void fitToBox(Label& l) {
  l.setWordWrap(true);
  l.setAutoSize(true);
  l.setAutoSizeRange(std::min(kSmallestTextSize, l.fontSize()), l.fontSize());
}

inline Label& icon(World& w, Node* parent, const char* glyph, int size, Color color) {
  Node* n = w.createNode("icon", parent);
  rectOf(*n).stretch();
  Label& l = makeIcon(*n, glyph, size, color);
  l.setAlignment(TextAnchor::MiddleCenter);
  l.setRaycastTarget(false);
  return l;
}

inline Label& caption(World& w, Node* parent, const std::string& text, const char* font, int size,
                      Color color) {
  Node* n = w.createNode("caption", parent);
  rectOf(*n).stretch();
  auto* l = n->addComponent<Label>();
  l->setFont(font);
  l->setFontStyle(font_style::Bold);
  l->setFontSize(size);
  l->setColor(color);
  l->setAlignment(TextAnchor::MiddleCenter);
  fitToBox(*l);
  l->setRaycastTarget(false);
  l->setText(text);
  return *l;
}

// A round button of the bars: an icon on a round face, over a soft shadow a little lower (a
// sibling drawn first).
inline Button* roundButton(World& w, const std::string& name, Node* parent, Vec2 anchor, Vec2 pos,
                           float size, const char* glyph, Color face, Color ink,
                           Color shadowColor) {
  Node* shadow =
      node(w, name + "Shadow", parent, anchor, anchor, anchor, pos + Vec2{0, -3}, {size, size});
  image(shadow, shadowColor, size / 2)->setRaycastTarget(false);
  Node* n = node(w, name, parent, anchor, anchor, anchor, pos, {size, size});
  Image* bg = image(n, face, size / 2);
  auto* b = n->addComponent<Button>();
  b->setTargetGraphic(bg);
  icon(w, n, glyph, 30, ink);
  return b;
}

}  // namespace cb::ui_parts
