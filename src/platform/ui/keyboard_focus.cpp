#include "platform/ui/keyboard_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_reach.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

namespace {

// A rounded blue line with a light edge on both sides, so it shows on any colour.
class FocusRing : public Graphic {
 public:
  FocusRing() { setRaycastTarget(false); }
  FocusRing(const FocusRing&) = default;
  float width = 4;
  float radius = 0;  // of the ring's inner edge

  void populate(const UIDrawContext& ctx) const override {
    const Rect r = rectTransform().rect();
    const float edge = std::max(1.0f, width / 3);
    ring(ctx, r, radius + width + 2 * edge, edge, kLight);
    ring(ctx, {r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge},
         radius + width + edge, width, kBlue);
    ring(ctx,
         {r.x + edge + width, r.y + edge + width, r.width - 2 * (edge + width),
          r.height - 2 * (edge + width)},
         radius + edge, edge, kLight);
  }

 private:
  static constexpr Color kBlue{0.05f, 0.32f, 0.85f, 1};
  static constexpr Color kLight{1, 1, 1, 0.9f};
  static constexpr int kArcSteps = 8;

  // A band `w` wide just inside the rounded rectangle `r` of corner radius `outer`.
  static void ring(const UIDrawContext& ctx, Rect r, float outer, float w, Color c) {
    outer = std::min({outer, r.width / 2, r.height / 2});
    if (w <= 0 || r.width <= 2 * w || r.height <= 2 * w) return;
    const float inner = std::max(0.0f, outer - w);
    const Color32 c32 = Color{c.r, c.g, c.b, c.a * ctx.alpha}.to32();
    // The corners' centres, counter-clockwise from the bottom left, and their start angles.
    const Vec2 centres[4] = {{r.x + outer, r.y + outer},
                             {r.xMax() - outer, r.y + outer},
                             {r.xMax() - outer, r.yMax() - outer},
                             {r.x + outer, r.yMax() - outer}};
    const float pi = 3.14159265f;
    std::vector<Vec2> outerPath, innerPath;
    for (int corner = 0; corner < 4; ++corner) {
      const float start = pi + static_cast<float>(corner) * pi / 2;
      for (int i = 0; i <= kArcSteps; ++i) {
        const float a = start + static_cast<float>(i) * (pi / 2) / kArcSteps;
        const Vec2 d{std::cos(a), std::sin(a)};
        outerPath.push_back({centres[corner].x + d.x * outer, centres[corner].y + d.y * outer});
        innerPath.push_back({centres[corner].x + d.x * inner, centres[corner].y + d.y * inner});
      }
    }
    const size_t n = outerPath.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const Vertex q[4] = {{outerPath[i], {0, 0}, c32},
                           {outerPath[j], {0, 0}, c32},
                           {innerPath[j], {0, 0}, c32},
                           {innerPath[i], {0, 0}, c32}};
      ctx.polygon(nullptr, q, 4);
    }
  }
};

std::optional<Rect> rectOfNode(const Node& node) {
  for (const auto& comp : node.components())
    if (!comp->destroyed())
      if (std::optional<Rect> r = comp->screenRect()) return r;
  return std::nullopt;
}

// The scroll view whose content holds the node, nothing when none does.
ScrollView* scrollViewOf(const Node& node) {
  for (const Node* n = node.parent(); n != nullptr; n = n->parent())
    if (auto* sv = n->getComponent<ScrollView>(); sv != nullptr && sv->isActiveAndEnabled()) {
      const RectTransform* content = sv->content();
      if (content != nullptr && isWithin(&node, content->node())) return sv;
    }
  return nullptr;
}

// A control a finger reaches now, or one its scroll view can bring into a view a finger
// reaches.
bool reachableOrScrollable(World& world, const Node& node) {
  if (touchReach(world, node)) return true;
  if (!node.activeInHierarchy() || groupReach(node) != Reach::Touchable) return false;
  const ScrollView* sv = scrollViewOf(node);
  if (sv == nullptr) return false;
  // Its middle may fall between two tiles: nothing over the view is what counts.
  const TouchReach r = touchReach(world, sv->node());
  return r.reach == Reach::Touchable ||
         (r.reach == Reach::NoTouch && groupReach(sv->node()) == Reach::Touchable);
}

void collectControls(Node& n, std::vector<Node*>& out) {
  if (!n.activeSelf()) return;
  if (KeyboardFocus::isControl(n)) out.push_back(&n);
  for (Node* c : n.children())
    collectControls(*c, out);
}

struct Placed {
  Node* node;
  Rect rect;
};

// Rows from the top, each from the left: a control starts a new row once it lies below the
// middle of the row's first control.
void sortInReadingOrder(std::vector<Placed>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.yMax() > b.rect.yMax(); });
  auto rowStart = items.begin();
  for (auto it = items.begin(); it != items.end(); ++it) {
    const float middle = rowStart->rect.y + rowStart->rect.height / 2;
    if (it->rect.yMax() <= middle) {
      std::stable_sort(rowStart, it,
                       [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
      rowStart = it;
    }
  }
  std::stable_sort(rowStart, items.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
}

std::vector<Placed> placed(const std::vector<Node*>& nodes) {
  std::vector<Placed> out;
  out.reserve(nodes.size());
  for (Node* n : nodes)
    if (std::optional<Rect> r = rectOfNode(*n)) out.push_back({n, *r});
  return out;
}

bool isTextTyped(World& world) {
  return OnScreenKeyboard::current(world) != nullptr;
}

}  // namespace

bool KeyboardFocus::isControl(const Node& node) {
  for (const auto& c : node.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (const auto* s = dynamic_cast<const Selectable*>(c.get())) {
      if (s->interactable()) return true;
      continue;
    }
    const auto* h = dynamic_cast<const PointerHandler*>(c.get());
    if (h == nullptr) continue;
    if (h->handles(PointerEventKind::Click)) return true;
    if (h->handles(PointerEventKind::Down) && !h->handles(PointerEventKind::Drag)) return true;
  }
  return false;
}

KeyboardFocus* KeyboardFocus::build(World& world) {
  Node* root = world.createNode("KeyboardFocus");
  root->setPersistent(true);
  auto* canvas = root->addComponent<UICanvas>();
  canvas->setSortingOrder(199);  // over every popup and the wait sign, under the frame time
  auto* focus = root->addComponent<KeyboardFocus>();
  Node* ring = world.createNode("FocusRing", root);
  ring->addComponent<FocusRing>();
  ring->setActive(false);
  focus->ring_ = ring->ref();
  return focus;
}

bool KeyboardFocus::ringShown() const {
  const Node* r = ring_.get();
  return r != nullptr && r->activeSelf();
}

std::vector<Node*> KeyboardFocus::reachableControls() const {
  World& w = world();
  std::vector<Node*> all;
  for (UICanvas* canvas : UICanvas::canvasesTopmostFirst(w))
    if (!canvas->worldSpace() && &canvas->node() != &node()) collectControls(canvas->node(), all);
  std::vector<Node*> reachable;
  for (Node* n : all)
    if (std::find(reachable.begin(), reachable.end(), n) == reachable.end() && touchReach(w, *n))
      reachable.push_back(n);
  std::vector<Placed> items = placed(reachable);
  sortInReadingOrder(items);
  std::vector<Node*> out;
  out.reserve(items.size());
  for (const Placed& p : items)
    out.push_back(p.node);
  return out;
}

void KeyboardFocus::takeKeys() {
  World& w = world();
  Input& in = w.input();
  // A press lifts its finger two frames after it went down, as a scripted tap does.
  if (tapStep_ >= 0) {
    if (++tapStep_ >= 2) {
      in.touchUp(0);
      tapStep_ = -1;
    }
    return;
  }
  // The keys belong to the text while it is typed, and the Enter that ends it is no press.
  const bool typing = isTextTyped(w);
  const bool typedLastFrame = typedLastFrame_;
  typedLastFrame_ = typing;
  if (typing || typedLastFrame) return;
  // A finger or the mouse takes over from the keyboard.
  if (in.touchCount() > 0 || in.mouseButtonDown()) shown_ = false;
  for (const KeyPress& k : in.keysDown()) {
    if (k.ctrl || k.alt) continue;
    if (k.key == "tab")
      move(k.shift ? Step::Previous : Step::Next);
    else if (k.key == "left")
      move(Step::Left);
    else if (k.key == "right")
      move(Step::Right);
    else if (k.key == "up")
      move(Step::Up);
    else if (k.key == "down")
      move(Step::Down);
    else if (k.key == "return" || k.key == "keypad enter" || k.key == "space")
      press();
    if (tapStep_ >= 0) break;  // the rest waits for the tap to end
  }
}

void KeyboardFocus::move(Step step) {
  Node* current = focused_.get();
  const bool valid = current != nullptr && reachableOrScrollable(world(), *current);
  if (step == Step::Next || step == Step::Previous || !valid) {
    const std::vector<Node*> controls = reachableControls();
    if (controls.empty()) return;
    auto at = valid ? std::find(controls.begin(), controls.end(), current) : controls.end();
    if (at == controls.end()) {
      focus(step == Step::Previous ? controls.back() : controls.front());
      return;
    }
    if (!shown_) {
      focus(current);  // the first key shows where the focus is
      return;
    }
    const auto index = static_cast<size_t>(at - controls.begin());
    const size_t n = controls.size();
    focus(controls[step == Step::Previous ? (index + n - 1) % n : (index + 1) % n]);
    return;
  }
  if (!shown_) {
    focus(current);  // the first key shows where the focus is
    return;
  }
  moveWithin(step);
}

void KeyboardFocus::moveWithin(Step step) {
  Node* current = focused_.get();
  World& w = world();
  if (auto* slider = current->getComponent<Slider>(); slider != nullptr && slider->interactable()) {
    const SliderDirection d = slider->direction();
    const bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
    const bool along = vertical ? (step == Step::Up || step == Step::Down)
                                : (step == Step::Left || step == Step::Right);
    if (along) {
      bool up = step == Step::Right || step == Step::Up;
      if (d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom) up = !up;
      const float range = slider->maxValue() - slider->minValue();
      const float by = slider->wholeNumbers() ? 1.0f : range / 20;
      slider->setValue(slider->value() + (up ? by : -by));
      // As a finger lets go of it.
      slider->onDragEnded(slider->value());
      log("Focus: " + current->name() + " at " + std::to_string(slider->value()));
      return;
    }
  }
  const std::optional<Rect> from = rectOfNode(*current);
  if (!from) return;
  // The bar or grid: the nearest group above the control that holds other controls.
  std::vector<Node*> group;
  for (Node* up = current->parent(); up != nullptr && group.size() < 2; up = up->parent()) {
    group.clear();
    std::vector<Node*> found;
    collectControls(*up, found);
    for (Node* n : found)
      if (n == current || reachableOrScrollable(w, *n)) group.push_back(n);
    if (up->getComponent<UICanvas>() != nullptr) break;
  }
  const Vec2 c = from->center();
  Node* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Placed& p : placed(group)) {
    if (p.node == current) continue;
    const Vec2 o = p.rect.center();
    float along = 0, across = 0;
    switch (step) {
      case Step::Left:
        along = c.x - o.x, across = std::abs(o.y - c.y);
        break;
      case Step::Right:
        along = o.x - c.x, across = std::abs(o.y - c.y);
        break;
      case Step::Up:
        along = o.y - c.y, across = std::abs(o.x - c.x);
        break;
      case Step::Down:
        along = c.y - o.y, across = std::abs(o.x - c.x);
        break;
      default:
        break;
    }
    // Only what shares the row (the column) with it: a grid's tiles, a bar's buttons.
    const bool sideways = step == Step::Left || step == Step::Right;
    const bool shares = sideways ? p.rect.y < from->yMax() && p.rect.yMax() > from->y
                                 : p.rect.x < from->xMax() && p.rect.xMax() > from->x;
    if (along < 1 || !shares) continue;
    const float score = along + 2 * across;
    if (score < bestScore) bestScore = score, best = p.node;
  }
  if (best != nullptr) focus(best);
}

void KeyboardFocus::focus(Node* node) {
  focused_ = node != nullptr ? node->ref() : Ref<Node>();
  shown_ = node != nullptr;
  if (node == nullptr) return;
  if (ScrollView* sv = scrollViewOf(*node))
    if (const std::optional<Rect> r = rectOfNode(*node)) sv->scrollIntoView(*r);
  log("Focus: " + node->name());
  update();
}

void KeyboardFocus::press() {
  Node* current = focused_.get();
  if (current == nullptr || !shown_) return;
  const TouchReach reach = touchReach(world(), *current);
  if (!reach) return;
  log("Focus: presses " + current->name());
  world().input().touchDown(0, reach.at);
  tapStep_ = 0;
}

bool KeyboardFocus::focusedRect(Rect& out) const {
  const Node* n = focused_.get();
  if (n == nullptr || n->destroyed() || !reachableOrScrollable(world(), *n)) return false;
  const std::optional<Rect> r = rectOfNode(*n);
  if (!r) return false;
  out = *r;
  return true;
}

void KeyboardFocus::update() {
  Node* ring = ring_.get();
  if (ring == nullptr) return;
  Rect r;
  const bool show = shown_ && focusedRect(r);
  if (show) {
    const float screen =
        static_cast<float>(std::min(world().screen().width, world().screen().height));
    const float width = std::max(3.0f, std::round(screen / 180));
    const float pad = width * 5 / 3;  // the ring and its edges lie just outside the control
    if (auto* g = ring->getComponent<FocusRing>()) {
      g->width = width;
      // About the corners of the app's cards; a pill's are half its height.
      g->radius = std::min(screen * 0.04f, std::min(r.width, r.height) / 2);
    }
    rectOf(*ring).set({0, 0}, {0, 0}, {0, 0}, {r.x - pad, r.y - pad},
                      {r.width + 2 * pad, r.height + 2 * pad});
  }
  if (ring->activeSelf() != show) ring->setActive(show);
}

}  // namespace cb
