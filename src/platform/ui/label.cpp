#include "platform/ui/label.h"

#include <cmath>

namespace cb {

namespace {

// Chinese and Japanese break between any two characters; every other script between words.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// The stretches of the text that a line may not break inside.
std::vector<std::string> unbreakable(std::string_view shown) {
  std::vector<std::string> out;
  std::string word;
  for (char32_t c : decodeUtf8(shown)) {
    const bool space = c == U' ' || c == U'\n';
    if (space || breaksAnywhere(c)) {
      if (!word.empty()) out.push_back(std::move(word));
      word.clear();
      if (!space) out.push_back(encodeUtf8(c));
      continue;
    }
    word += encodeUtf8(c);
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

}  // namespace

Label::Label() {
  setRaycastTarget(false);
}

void Label::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  invalidate();
}

std::string Label::parsedText() const {
  return richText_ ? stripMarkup(text_) : text_;
}

void Label::setRichText(bool on) {
  if (on != richText_) invalidate();
  richText_ = on;
}

void Label::setFont(std::string family) {
  // A family that was not found leaves font_ null, so setting the same name again retries the
  // lookup.
  if (family == fontName_ && font_) return;
  fontName_ = std::move(family);
  font_ = Font::find(fontName_);
  invalidate();
}

void Label::setFontSize(int size) {
  size = std::max(1, size);
  if (size != fontSize_) invalidate();
  fontSize_ = size;
}

void Label::setFontStyle(int style) {
  style &= 7;
  if (style != style_) invalidate();
  style_ = style;
}

void Label::setLook(FontLook look) {
  if (look != look_) invalidate();
  look_ = look;
}

void Label::setOutlineWidth(float w) {
  w = std::max(0.0f, w);
  if (w != outlineWidth_) invalidate();
  outlineWidth_ = w;
}

void Label::setOutlineColor(Color c) {
  if (!(c == outlineColor_)) invalidate();
  outlineColor_ = c;
}

void Label::setAlignment(TextAnchor a) {
  if (a != alignment_) invalidate();
  alignment_ = a;
}

void Label::setWordWrap(bool on) {
  if (on != wrap_) invalidate();
  wrap_ = on;
}

void Label::setLineSpacing(float s) {
  if (s != lineSpacing_) invalidate();
  lineSpacing_ = s;
}

void Label::setAutoSize(bool on) {
  if (on != autoSize_) invalidate();
  autoSize_ = on;
}

// Invalidates even when the range is unchanged. A maximum below the minimum is raised to it: (20,
// 5) becomes 20 to 20.
void Label::setAutoSizeRange(int minSize, int maxSize) {
  autoMin_ = std::max(1, minSize);
  autoMax_ = std::max(autoMin_, maxSize);
  invalidate();
}

TextSettings Label::settings() const {
  TextSettings s;
  s.size = fontSize_;
  s.style = style_;
  s.look = look_;
  s.outlineWidth = outlineWidth_;
  // White lets the draw tint the picture to any colour; rebuild() replaces it when colours are
  // baked in.
  s.color = Color::white();
  s.outlineColor = outlineColor_;
  s.lineSpacing = lineSpacing_;
  // The column aligns lines within the picture; pictureRect() uses column and row to place the
  // picture itself. MiddleRight is 5: column 2, row 1.
  const int col = static_cast<int>(alignment_) % 3;
  s.align = col == 0 ? TextHAlign::Left : col == 1 ? TextHAlign::Center : TextHAlign::Right;
  return s;
}

float Label::pixelScale() const {
  // Text is drawn at the size it has on screen, so scaled canvases and zoomed texts stay
  // sharp; the scale goes in steps of about a fifth so a wobble or a pinch redraws rarely.
  const Affine2 m = node().localToWorld();
  // The root of the determinant is the geometric mean of the two axes' scales, whatever the
  // rotation: 2 by 0.5 gives 1.
  const float k = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  // The negated test also catches NaN; a collapsed transform falls back to scale 1.
  if (!(k > 1e-3f) || !std::isfinite(k)) return 1;
  // Rounds to quarter powers of two: 1.05 becomes 1, 1.1 becomes about 1.19. Fixed steps let
  // rebuild() compare scales exactly.
  return std::exp2(std::round(std::log2(std::clamp(k, 1.0f / 16, 16.0f)) * 4) / 4);
}

void Label::rebuild() const {
  if (!font_) font_ = Font::find(fontName_);
  const Vec2 box = rectTransform().size();
  const float k = pixelScale();
  // The box matters only to wrapping and fitting; the colour only when it is baked in.
  const bool boxChanged = (wrap_ || autoSize_) && !(box == madeForBox_);
  const bool colorChanged = baked_ && !(color() == madeForColor_);
  if (!dirty_ && !boxChanged && !colorChanged && k == madeForScale_) return;
  const std::string& shown = text_;
  TextSettings s = settings();
  s.richText = richText_;
  // Colours of <color> tags are baked in, and the outline's; otherwise the picture is white
  // and the vertex colour tints it.
  const bool bake =
      look_ == FontLook::Outline || (richText_ && text_.find("<color") != std::string::npos);
  const Vec2 pixelBox = box * k;
  auto px = [k](float v) { return std::max(1, static_cast<int>(std::lround(v * k))); };
  s.size = px(static_cast<float>(fontSize_));
  s.outlineWidth = outlineWidth_ * k;
  if (wrap_) s.wrapWidth = std::max(1.0f, pixelBox.x);
  if (font_ && autoSize_)
    s.size = fittedPixelSize(shown, pixelBox, s, px(static_cast<float>(autoMin_)),
                             px(static_cast<float>(autoMax_)));
  fittedSize_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.size) / k)));
  if (bake) s.color = color();
  baked_ = bake;
  picture_ = font_ ? font_->render(shown, s) : nullptr;
  pictureSize_ = font_ && !shown.empty() ? font_->measure(shown, s) / k : Vec2{};
  madeWith_ = s;
  geometry_.reset();
  ++redraws_;
  dirty_ = false;
  madeForBox_ = box;
  madeForColor_ = color();
  madeForScale_ = k;
}

int Label::fittedPixelSize(const std::string& shown, Vec2 pixelBox, const TextSettings& s,
                           int minSize, int maxSize) const {
  if (!wrap_) return font_->fitSize(shown, pixelBox, s, minSize, maxSize);
  // The largest size at which the widest word still fits the width, so no word is cut in two.
  const std::string plain = richText_ ? stripMarkup(shown) : shown;
  const std::vector<std::string> words = unbreakable(plain);
  TextSettings one = s;
  one.wrapWidth = 0;
  one.richText = false;
  auto wordsFit = [&](int size) {
    one.size = size;
    for (const std::string& w : words)
      if (font_->measure(w, one).x > pixelBox.x + 0.01f) return false;
    return true;
  };
  if (!wordsFit(minSize)) return font_->fitSize(shown, pixelBox, s, minSize, maxSize);
  int lo = minSize, hi = maxSize;  // lo keeps every word whole
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (wordsFit(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return font_->fitSize(shown, pixelBox, s, minSize, lo);
}

int Label::effectiveFontSize() const {
  rebuild();
  return fittedSize_;
}

Vec2 Label::renderedSize() const {
  rebuild();
  return pictureSize_;
}

const TextGeometry& Label::geometry() const {
  rebuild();
  if (!geometry_) geometry_ = font_ ? font_->geometry(text_, madeWith_) : TextGeometry{};
  return *geometry_;
}

Rect Label::pictureRect() const {
  const Rect r = rectTransform().rect();
  const float k = madeForScale_;
  float w = 0, h = 0;
  if (picture_) {
    w = static_cast<float>(picture_->width()) / k;
    h = static_cast<float>(picture_->height()) / k;
  } else if (caret_) {
    h = geometry().size.y / k;  // an empty text still has a line for the caret
  }
  const int col = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
  const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
  // Whole screen pixels keep the glyphs sharp.
  return {std::round(x * k) / k, std::round(y * k) / k, w, h};
}

size_t Label::caretIndexAt(Vec2 localPoint) const {
  rebuild();
  const Rect at = pictureRect();
  const float k = madeForScale_;
  // Text geometry counts scaled pixels down from the picture's top-left, while local y points up:
  // with yMax 20 and scale 2, a point at y 10 is 20 pixels down.
  return geometry().indexAt({(localPoint.x - at.x) * k, (at.yMax() - localPoint.y) * k});
}

float Label::barWidth() const {
  return std::max(1.0f, std::round(static_cast<float>(madeWith_.size) / 20.0f)) / madeForScale_;
}

std::optional<Rect> Label::caretRect() const {
  if (!caret_) return std::nullopt;
  const TextGeometry& g = geometry();
  if (g.lines.empty()) return std::nullopt;  // no font to place it with
  const Rect at = pictureRect();
  const float k = madeForScale_, bar = barWidth();
  const TextGeometry::Caret c = g.caretAt(*caret_);
  const float x = std::round((at.x + c.x / k - bar / 2) * k) / k;
  return Rect{x, at.yMax() - (c.top + c.height) / k, bar, c.height / k};
}

std::vector<Rect> Label::underlineRects() const {
  std::vector<Rect> out;
  if (!underlined_) return out;
  const TextGeometry& g = geometry();
  const Rect at = pictureRect();
  const float k = madeForScale_;
  // A range can yield several spans, and each gets its own bar along the bottom of its line.
  for (const TextGeometry::Span& sp : g.spans(underlined_->first, underlined_->second)) {
    const TextGeometry::Line& line = g.lines[static_cast<size_t>(sp.line)];
    out.push_back({at.x + sp.left / k, at.yMax() - (line.top + line.height) / k,
                   (sp.right - sp.left) / k, barWidth()});
  }
  return out;
}

void Label::populate(const UIDrawContext& ctx) const {
  rebuild();
  if (picture_) {
    // A baked picture already holds color(), so it must not be tinted with it again.
    const Color tint = baked_ ? stateTint() : tintedColor();
    ctx.quad(picture_.get(), pictureRect(), {0, 0, 1, 1}, tint);
  }
  // In the text's colour, over the picture, so moving them redraws nothing.
  for (const Rect& r : underlineRects())
    ctx.quad(nullptr, r, {0, 0, 1, 1}, tintedColor());
  if (const auto c = caretRect()) ctx.quad(nullptr, *c, {0, 0, 1, 1}, tintedColor());
}

Label& makeIcon(Node& node, std::string_view iconName, int size, Color color) {
  Label* l = node.getComponent<Label>();
  // Reuses a label already on the node, so a repeated call changes the icon; settings not made
  // here, such as alignment, stay as they were.
  if (l == nullptr) l = node.addComponent<Label>();
  l->setFont("Material Icons");
  l->setRichText(false);
  l->setWordWrap(false);
  l->setFontSize(size);
  l->setColor(color);
  l->setText(materialIcon(iconName));
  return *l;
}

}  // namespace cb
