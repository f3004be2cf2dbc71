/*
 * Holds one hue, saturation and value triple and turns it into textures, markers and answers to
 * the pointer. setColor and pick both store their result through setHsv, which repaints the square
 * only when the hue differs from the one last painted. onPointerDown decides which part is
 * grabbed, and pick needs that choice to know which coordinates to change. populate and colorAt
 * only read the state, and they share squareRect and stripRect with the picking code, so what is
 * drawn is also what is hit.
 */
#include "platform/ui/color_picker.h"

#include <cmath>

namespace cb {

// Value is the largest channel and saturation the spread over it. Hue counts sixths of the circle
// from the largest channel: {0, 0.5, 1} has blue on top, so (0 - 0.5) / 1 + 4 = 3.5, and 3.5 / 6 =
// 0.583. A grey has no spread and leaves the hue at 0.
Hsv rgbToHsv(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  if (d > 0) {
    float h = 0;
    if (mx == c.r)
      h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g)
      h = (c.b - c.r) / d + 2;
    else
      h = (c.r - c.g) / d + 4;
    h /= 6;
    // Reds leaning to blue come out below zero: {1, 0, 0.5} gives -0.083, which wraps to 0.917.
    if (h < 0) h += 1;
    out.h = h;
  }
  return out;
}

Color hsvToRgb(Hsv hsv, float alpha) {
  // Hue 1 wraps to 0, so both ends of the range are red; a negative hue counts as 0.
  const float h = std::fmod(std::max(0.0f, hsv.h), 1.0f) * 6;
  const float s = std::clamp(hsv.s, 0.0f, 1.0f), v = std::clamp(hsv.v, 0.0f, 1.0f);
  const int i = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  // In each sixth one channel stays at v, one at the low level p, and the third falls (q) or rises
  // (t) with f. Hue 0.583 gives h = 3.5, so case 3 with f = 0.5 and, at full s and v, {0, 0.5, 1}.
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

ColorPicker::ColorPicker() {
  strip_ = Texture::create(4, 256);
  strip_->setName("hue-strip");
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 4; ++x)
      strip_->setPixel(x, y, hsvToRgb({static_cast<float>(y) / 255.0f, 1, 1}));
  redraw();
}

// The strip is the same for every hue and can be shared. The square is left out on purpose: redraw
// then makes a new one, since a shared square would be repainted by the other picker's hue. The
// grab state and the listeners are not carried over either.
ColorPicker::ColorPicker(const ColorPicker& o)
    : Graphic(o), PointerHandler(o), hsv_(o.hsv_), strip_(o.strip_), preview_(o.preview_) {
  redraw();
}

void ColorPicker::setColor(Color c) {
  Hsv h = rgbToHsv(c);
  // Grey and black have no hue of their own. With hue 0.6 shown, setting {0.5, 0.5, 0.5} moves the
  // marker to saturation 0 but leaves the square at 0.6.
  if (h.s <= 0 || h.v <= 0) h.h = hsv_.h;
  setHsv(h);
}

void ColorPicker::setHsv(Hsv hsv) {
  // std::clamp lets NaN through, and a NaN hue would differ from squareHue_ every time, so
  // anything not finite becomes 0.
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  hsv_ = {unit(hsv.h), unit(hsv.s), unit(hsv.v)};
  // The square's pixels depend on the hue alone, so moving within it costs no repaint. No signal
  // is sent from here; onColorChanged comes from pick only.
  if (hsv_.h != squareHue_) redraw();
}

void ColorPicker::redraw() {
  constexpr int n = 64;
  if (!square_) {
    square_ = Texture::create(n, n);
    square_->setName("sv-square");
  }
  // Columns are saturation and rows value. Dividing by n - 1 makes the last column and row reach
  // exactly 1.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      square_->setPixel(
          x, y,
          hsvToRgb({hsv_.h, static_cast<float>(x) / (n - 1), static_cast<float>(y) / (n - 1)}));
  square_->apply();
  squareHue_ = hsv_.h;
}

void ColorPicker::setPreviewImage(Image* image) {
  preview_ = image != nullptr ? image->ref<Image>() : Ref<Image>();
}

Rect ColorPicker::squareRect() const {
  // At width 400 the strip is 48, the gap 20 and the square 332. Below width 36 the two minimums
  // use up everything and the square's width stops at 0.
  const Rect r = rectTransform().rect();
  const float strip = std::max(24.0f, r.width * 0.12f), gap = std::max(12.0f, r.width * 0.05f);
  return {r.x, r.y, std::max(0.0f, r.width - strip - gap), r.height};
}

Rect ColorPicker::stripRect() const {
  const Rect r = rectTransform().rect();
  // Must stay the same formula as in squareRect, or the gap between the parts changes.
  const float strip = std::max(24.0f, r.width * 0.12f);
  return {r.xMax() - strip, r.y, strip, r.height};
}

void ColorPicker::populate(const UIDrawContext& ctx) const {
  const Rect sq = squareRect(), st = stripRect();
  // Half a texel in, so the corners show the pure colours.
  const float h = 0.5f / 64;
  ctx.quad(square_.get(), sq, {h, h, 1 - 2 * h, 1 - 2 * h}, {1, 1, 1, color().a});
  ctx.quad(strip_.get(), st, {0, 0.5f / 256, 1, 1 - 1.0f / 256}, {1, 1, 1, color().a});
  const Texture* dot = circleSprite()->texture.get();
  // Markers: a white ring with the colour inside on the square, a bar on the strip.
  const float ring = std::max(18.0f, sq.width * 0.06f);
  // The inverse of the mapping in pick, so the marker sits under the finger.
  const Vec2 at{sq.x + hsv_.s * sq.width, sq.y + hsv_.v * sq.height};
  // Three discs on one centre, each smaller than the last: a 3 pixel dark rim, a 6 pixel white
  // ring, then the colour. The minimum of 18 leaves the innermost a radius of at least 9.
  ctx.quad(dot, {at.x - ring, at.y - ring, 2 * ring, 2 * ring}, {0, 0, 1, 1}, {0, 0, 0, 0.35f});
  ctx.quad(dot, {at.x - ring + 3, at.y - ring + 3, 2 * ring - 6, 2 * ring - 6}, {0, 0, 1, 1},
           Color::white());
  ctx.quad(dot, {at.x - ring + 9, at.y - ring + 9, 2 * ring - 18, 2 * ring - 18}, {0, 0, 1, 1},
           color());
  const float y = st.y + hsv_.h * st.height;
  ctx.quad(nullptr, {st.x - 6, y - 5, st.width + 12, 10}, {0, 0, 1, 1}, {0, 0, 0, 0.35f});
  ctx.quad(nullptr, {st.x - 4, y - 3, st.width + 8, 6}, {0, 0, 1, 1}, Color::white());
}

bool ColorPicker::hitAt(Vec2 local) const {
  return squareRect().contains(local) || stripRect().contains(local);
}

bool ColorPicker::handles(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
         kind == PointerEventKind::InitializePotentialDrag || kind == PointerEventKind::BeginDrag ||
         kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

std::optional<Color> ColorPicker::colorAt(Vec2 screen) const {
  const Vec2 l = rectTransform().screenToLocal(screen);
  const Rect sq = squareRect(), st = stripRect();
  // The square supplies saturation and value and takes the hue from the current state; the strip
  // does the reverse. The size checks keep the divisions from a zero divisor.
  if (sq.contains(l) && sq.width > 0 && sq.height > 0)
    return hsvToRgb({hsv_.h, (l.x - sq.x) / sq.width, (l.y - sq.y) / sq.height});
  if (st.contains(l) && st.height > 0) return hsvToRgb({(l.y - st.y) / st.height, hsv_.s, hsv_.v});
  return std::nullopt;
}

void ColorPicker::pick(Vec2 screen) {
  const Vec2 l = rectTransform().screenToLocal(screen);
  const Rect sq = squareRect(), st = stripRect();
  Hsv h = hsv_;
  // The part first pressed keeps the finger even when it slides off it.
  if (grabbed_ == Part::Square && sq.width > 0 && sq.height > 0) {
    // A finger 400 pixels from the left of a 332 wide square gives 1, so sliding off holds the
    // nearest edge.
    h.s = std::clamp((l.x - sq.x) / sq.width, 0.0f, 1.0f);
    h.v = std::clamp((l.y - sq.y) / sq.height, 0.0f, 1.0f);
  } else if (grabbed_ == Part::Strip && st.height > 0) {
    h.h = std::clamp((l.y - st.y) / st.height, 0.0f, 1.0f);
  } else {
    return;
  }
  // The state is stored first, because color() computes from it for both the preview and the
  // listeners.
  setHsv(h);
  if (Image* p = preview_.get()) p->setColor(color());
  onColorChanged(color());
}

void ColorPicker::onPointerDown(PointerEvent& e) {
  const Vec2 l = rectTransform().screenToLocal(e.position);
  // Has to be settled before pick runs. A press alone already changes the colour, without waiting
  // for a drag.
  grabbed_ = squareRect().contains(l)  ? Part::Square
             : stripRect().contains(l) ? Part::Strip
                                       : Part::None;
  dragging_ = grabbed_ != Part::None;
  pick(e.position);
}

void ColorPicker::onDrag(PointerEvent& e) {
  pick(e.position);
}

void ColorPicker::onPointerUp(PointerEvent&) {
  // dragging_ is set by the press, not by the drag threshold, so a plain tap on a part also ends
  // with onDragEnded. A press that missed both parts sends nothing. The state is cleared first, so
  // listeners see dragging() as false.
  if (!dragging_) return;
  dragging_ = false;
  grabbed_ = Part::None;
  onDragEnded(color());
}

}  // namespace cb
