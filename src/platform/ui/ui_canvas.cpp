#include "platform/ui/ui_canvas.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/layout_group.h"

namespace cb {

namespace {

// Colour channels are rounded, not cut: halfway between 0 and 255 gives 127.5, stored as 128. With
// t in 0..1 the result stays within a byte.
Vertex mix(const Vertex& a, const Vertex& b, float t) {
  auto m = [t](float x, float y) { return x + (y - x) * t; };
  Vertex v;
  v.position = {m(a.position.x, b.position.x), m(a.position.y, b.position.y)};
  v.uv = {m(a.uv.x, b.uv.x), m(a.uv.y, b.uv.y)};
  v.color = {static_cast<uint8_t>(std::lround(m(a.color.r, b.color.r))),
             static_cast<uint8_t>(std::lround(m(a.color.g, b.color.g))),
             static_cast<uint8_t>(std::lround(m(a.color.b, b.color.b))),
             static_cast<uint8_t>(std::lround(m(a.color.a, b.color.a)))};
  return v;
}

// Keeps the part of the polygon on the inside of one edge of the clip rectangle.
void clipEdge(std::vector<Vertex>& poly, int axis, float bound, bool keepBelow) {
  std::vector<Vertex> out;
  const size_t n = poly.size();
  auto coord = [axis](const Vertex& v) { return axis == 0 ? v.position.x : v.position.y; };
  auto inside = [&](const Vertex& v) { return keepBelow ? coord(v) <= bound : coord(v) >= bound; };
  for (size_t i = 0; i < n; ++i) {
    const Vertex& a = poly[i];
    const Vertex& b = poly[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    // The corner goes in before the cut point, which keeps the outline in its original order for
    // the fan built later.
    if (ia) out.push_back(a);
    // One end inside and one outside means the two coordinates differ, so the division is never by
    // zero. With bound 10, a at 4 and b at 16, t is 6 / 12 = 0.5.
    if (ia != ib) {
      const float t = (bound - coord(a)) / (coord(b) - coord(a));
      out.push_back(mix(a, b, t));
    }
  }
  poly.swap(out);
}

}  // namespace

void UIDrawContext::quad(const Texture* texture, Rect local, Rect uv, Color color) const {
  Color c = color;
  c.a *= alpha;
  const Color32 c32 = c.to32();
  if (c32.a == 0) return;
  // The corners run round the rectangle, so the fan in polygon splits it into triangles 0,1,2 and
  // 0,2,3.
  const Vertex v[4] = {{{local.x, local.y}, {uv.x, uv.y}, c32},
                       {{local.xMax(), local.y}, {uv.xMax(), uv.y}, c32},
                       {{local.xMax(), local.yMax()}, {uv.xMax(), uv.yMax()}, c32},
                       {{local.x, local.yMax()}, {uv.x, uv.yMax()}, c32}};
  polygon(texture, v, 4);
}

void UIDrawContext::polygon(const Texture* texture, const Vertex* local, int count) const {
  if (out == nullptr || count < 3) return;
  std::vector<Vertex> poly(local, local + count);
  for (Vertex& v : poly)
    v.position = toScreen.apply(v.position);
  if (clip) {
    clipEdge(poly, 0, clip->x, false);
    if (!poly.empty()) clipEdge(poly, 0, clip->xMax(), true);
    if (!poly.empty()) clipEdge(poly, 1, clip->y, false);
    if (!poly.empty()) clipEdge(poly, 1, clip->yMax(), true);
    if (poly.size() < 3) return;
  }
  DrawBatch& b = out->batch(texture, BlendMode::Alpha, screenSpace);
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.insert(b.vertices.end(), poly.begin(), poly.end());
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    b.indices.push_back(base);
    b.indices.push_back(base + i);
    b.indices.push_back(base + i + 1);
  }
}

UICanvas::UICanvas() {
  setSortingLayer(sorting_layer::UI);
}

void UICanvas::awake() {
  rectOf(node());
  if (node().layer() == render_layer::Default) node().setLayer(render_layer::UI);
  refreshLayout();
}

void UICanvas::start() {
  // Layout runs after updates and routines, before rendering.
  world().addTicker(ref<Component>(), [this](const Time&) {
    if (isActiveAndEnabled()) refreshLayout();
    return true;
  });
}

void UICanvas::setScaleFactor(float s) {
  // refreshLayout divides by the factor, so zero and negative values fall back to 1.
  scaleFactor_ = s > 0 ? s : 1;
  refreshLayout();
}

void UICanvas::setScreenSize(int width, int height) {
  screenW_ = width;
  screenH_ = height;
  refreshLayout();
}

void UICanvas::refreshLayout() {
  RectTransform& rt = rectOf(node());
  // A canvas in the drawing spans the drawing's screen.
  const Screen& screen = worldSpace_ ? world().drawingScreen() : world().screen();
  const float w = static_cast<float>(screenW_ > 0 ? screenW_ : screen.width);
  const float h = static_cast<float>(screenH_ > 0 ? screenH_ : screen.height);
  // A root canvas covers the screen; a nested one keeps the rectangle it was given.
  if (node().parent() == nullptr || rt.parentRect() == nullptr) {
    node().setLocalScale({scaleFactor_, scaleFactor_, 1});
    node().setLocalPosition({0, 0, node().localPosition().z});
    rt.set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {w / scaleFactor_, h / scaleFactor_});
  }
  // Inner groups first, so outer groups see the content sizes of the inner ones.
  auto groups = node().getComponentsInChildren<LayoutGroup>();
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) (*it)->rebuild();
}

void UICanvas::drawNode(const Node& n, UIDrawContext ctx, DrawList& out) const {
  if (!n.activeSelf()) return;
  if (&n != &node() && n.getComponent<UICanvas>() != nullptr) return;  // draws itself
  // A child's matrix from its parent's, as localToWorld multiplies them, without walking up to
  // the root again for every node.
  ctx.toScreen = &n == &node() ? n.localToWorld() : ctx.toScreen * n.localMatrix();
  if (auto* g = n.getComponent<CanvasGroup>(); g != nullptr && g->enabled()) ctx.alpha *= g->alpha;
  // Stops the whole subtree, since nodes below only multiply this alpha further. Hit testing does
  // not look at alpha; there blocksRaycasts decides.
  if (ctx.alpha <= 0) return;
  // The mask is applied before the node's own graphics are drawn, so it clips those as well as the
  // children.
  if (auto* m = n.getComponent<RectMask>(); m != nullptr && m->enabled()) {
    Rect r = rectOf(const_cast<Node&>(n)).screenBounds();
    if (ctx.clip) {
      const float x0 = std::max(r.x, ctx.clip->x), y0 = std::max(r.y, ctx.clip->y);
      const float x1 = std::min(r.xMax(), ctx.clip->xMax()),
                  y1 = std::min(r.yMax(), ctx.clip->yMax());
      // Nested masks intersect: 0..100 with 60..160 leaves 60..100, a width of 40. Masks that do
      // not meet get size 0 instead of a negative one.
      r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    ctx.clip = r;
  }
  for (const auto& c : n.components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get());
        g != nullptr && !g->destroyed() && g->enabled())
      g->populate(ctx);
  // By index: a list of the children would be an allocation per node and frame.
  for (size_t i = 0; i < n.childCount(); ++i)
    drawNode(*n.child(i), ctx, out);
}

void UICanvas::draw(DrawList& out) const {
  UIDrawContext ctx;
  ctx.out = &out;
  ctx.screenSpace = !worldSpace_;
  drawNode(node(), ctx, out);
}

void UICanvas::raycastNode(const Node& n, Vec2 screen, std::vector<RaycastResult>& out) const {
  if (!n.activeSelf()) return;
  if (&n != &node() && n.getComponent<UICanvas>() != nullptr) return;
  if (auto* g = n.getComponent<CanvasGroup>(); g != nullptr && g->enabled() && !g->blocksRaycasts)
    return;
  Node& nn = const_cast<Node&>(n);
  if (auto* m = n.getComponent<RectMask>(); m != nullptr && m->enabled())
    if (!rectOf(nn).containsScreenPoint(screen)) return;
  // Hits are collected in draw order, the node before its children, and raycast turns the list
  // round afterwards.
  for (const auto& c : n.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g == nullptr || g->destroyed() || !g->enabled() || !g->raycastTarget()) continue;
    RectTransform& rt = rectOf(nn);
    if (!rt.containsScreenPoint(screen)) continue;
    // hitAt expects a point already known to be inside the rectangle, so this test must stay after
    // containsScreenPoint.
    if (!g->hitAt(rt.screenToLocal(screen))) continue;
    out.push_back({&nn, n.layer(), n.tag(), g, this});
    break;  // one entry per node
  }
  for (Node* ch : n.children())
    raycastNode(*ch, screen, out);
}

void UICanvas::raycast(Vec2 screen, std::vector<RaycastResult>& out) const {
  std::vector<RaycastResult> mine;
  raycastNode(node(), screen, mine);
  // A parent P with children A and B is collected as P, A, B and appended as B, A, P. Entries
  // already in the list stay in front, which lets raycastAll go from the topmost canvas down.
  out.insert(out.end(), mine.rbegin(), mine.rend());
}

std::vector<UICanvas*> UICanvas::canvasesTopmostFirst(World& world) {
  auto all = world.findObjectsOfType<UICanvas>();
  std::erase_if(all, [](UICanvas* c) { return !c->enabled(); });
  std::reverse(all.begin(), all.end());  // among equals the later one is on top
  // Later in the draw order is on top: sorting layer, order, then hierarchy depth (a nested
  // canvas draws after its parent canvas), then creation.
  auto depth = [](const UICanvas* c) {
    int d = 0;
    for (const Node* n = c->node().parent(); n != nullptr; n = n->parent())
      ++d;
    return d;
  };
  // The sort must be stable: canvases equal in layer, order and depth keep the reversed order made
  // above.
  std::stable_sort(all.begin(), all.end(), [&](const UICanvas* a, const UICanvas* b) {
    if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() > b->sortingLayer();
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
    return depth(a) > depth(b);
  });
  return all;
}

std::vector<RaycastResult> UICanvas::raycastAll(World& world, Vec2 screen) {
  std::vector<RaycastResult> out;
  for (UICanvas* c : canvasesTopmostFirst(world))
    c->raycast(screen, out);
  return out;
}

}  // namespace cb
