// Text labels: a string drawn with an installed font into the label's rectangle. The
// rendered picture is cached and redrawn only when the text or its look changes; a caret and
// an underlined stretch are drawn over it, so moving them redraws nothing.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/fonts.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Label : public Graphic {
 public:
  Label();
  Label(const Label&) = default;

  const std::string& text() const { return text_; }
  void setText(std::string t);
  // The text as shown: without markup when rich text is on.
  std::string parsedText() const;
  bool richText() const { return richText_; }
  void setRichText(bool on);

  // Font by family name ("Comic Neue", "Arial.ttf" ...); an unknown family shows nothing.
  const std::string& fontName() const { return fontName_; }
  void setFont(std::string family);
  const FontPtr& font() const { return font_; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  int fontStyle() const { return style_; }  // bits: bold 1, italic 2, underline 4
  void setFontStyle(int style);
  FontLook look() const { return look_; }
  void setLook(FontLook look);
  float outlineWidth() const { return outlineWidth_; }
  void setOutlineWidth(float w);
  Color outlineColor() const { return outlineColor_; }
  void setOutlineColor(Color c);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a);
  bool wordWrap() const { return wrap_; }
  void setWordWrap(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s);

  // Automatic sizing: the font size is the largest in [min, max] that fits the rectangle.
  // With wrapping, lines break between words: a size at which a word would have to break
  // does not fit, unless no size in the range keeps every word whole.
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on);
  void setAutoSizeRange(int minSize, int maxSize);
  // The size used for drawing (the fitted one under automatic sizing).
  int effectiveFontSize() const;
  // Size of the text as drawn, in pixels.
  Vec2 renderedSize() const;
  // How often the text picture was made (it is cached between changes).
  int redrawCount() const { return redraws_; }

  // A caret before byte `index` of the text as shown (parsedText()): a thin bar of the text's
  // colour, one line high, where wrapping, alignment and right-to-left runs put it.
  std::optional<size_t> caret() const { return caret_; }
  void setCaret(std::optional<size_t> index) { caret_ = index; }
  // An underlined stretch [first, second) of the text as shown, such as what an input method
  // is composing.
  std::optional<std::pair<size_t, size_t>> underlined() const { return underlined_; }
  void setUnderlined(std::optional<std::pair<size_t, size_t>> range) { underlined_ = range; }
  // The caret index nearest a point of the label's rectangle (the local units rect() uses),
  // for a tap on the text.
  size_t caretIndexAt(Vec2 localPoint) const;
  // Where the caret's bar and the underline are drawn, in those units; nothing without them.
  std::optional<Rect> caretRect() const;
  std::vector<Rect> underlineRects() const;

  void populate(const UIDrawContext& ctx) const override;

 private:
  TextSettings settings() const;
  // The fitted size in pixels for the box, under automatic sizing.
  int fittedPixelSize(const std::string& shown, Vec2 pixelBox, const TextSettings& s, int minSize,
                      int maxSize) const;
  void invalidate() { dirty_ = true; }
  void rebuild() const;
  float pixelScale() const;
  // Where the picture stands in the rectangle (local units), also for an empty text.
  Rect pictureRect() const;
  // Where the characters stand in the picture, found when first asked after a redraw.
  const TextGeometry& geometry() const;
  // The bars' thickness: about a twentieth of the font size, in whole screen pixels.
  float barWidth() const;

  std::string text_;
  std::string fontName_ = "Quicksand";
  mutable FontPtr font_;
  int fontSize_ = 36;
  int style_ = font_style::Normal;
  FontLook look_ = FontLook::Normal;
  float outlineWidth_ = 3;
  Color outlineColor_ = Color::black();
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool wrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1;
  bool autoSize_ = false;
  int autoMin_ = 10, autoMax_ = 72;

  // The cached picture and what it was made from.
  mutable bool dirty_ = true;
  mutable TexturePtr picture_;
  mutable Vec2 pictureSize_;
  mutable Vec2 madeForBox_{-1, -1};
  mutable Color madeForColor_;
  mutable float madeForScale_ = 1;
  mutable bool baked_ = false;  // the colour is in the picture
  mutable int fittedSize_ = 0;
  mutable int redraws_ = 0;
  mutable TextSettings madeWith_;
  mutable std::optional<TextGeometry> geometry_;

  std::optional<size_t> caret_;
  std::optional<std::pair<size_t, size_t>> underlined_;
};

// A Material icon drawn as a label of the icon font; an unknown name shows nothing.
Label& makeIcon(Node& node, std::string_view iconName, int size, Color color);

}  // namespace cb
