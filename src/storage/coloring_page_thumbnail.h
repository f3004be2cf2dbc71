// One tile of the page chooser (and later of the gallery): its picture, the page or drawing it
// stands for, and what kind that is; a tap hands it to the page loader.
#pragma once

#include <string>

#include "page/coloring.h"
#include "platform/core/node.h"

namespace cb {

class Image;

class ColoringPageThumbnail : public Component, public IColoringPageThumbnail {
 public:
  ColoringPageThumbnail() = default;
  ColoringPageThumbnail(const ColoringPageThumbnail&) = default;

  Ref<Image> thumbnail;   // the picture
  Ref<Image> background;  // takes the pressed look
  std::string pageName;
  bool isColoringPageFlag = true, isSavedDrawingFlag = false, isMysteryFlag = false,
       isCreatedMandalaFlag = false;
  Color InactiveBackColor = Color::white();
  Color ClickedBackColor{0.89f, 0.86f, 1.0f, 1};

  std::string coloringPageName() const override { return pageName; }
  bool isColoringPage() const override { return isColoringPageFlag; }
  bool isSavedDrawing() const override { return isSavedDrawingFlag; }
  bool isMysteryColoringPage() const override { return isMysteryFlag; }
  bool isCreatedMandala() const override { return isCreatedMandalaFlag; }
  std::string objectName() const override { return node().name(); }
  void ShowClick() override;
  void ResetClick() override;

  // The tile's tap: the loader opens it on the canvas (and ignores it while busy).
  void OnClick();
};

// One tile of the category overview; a tap opens its category.
class CategoryThumbnail : public Component {
 public:
  CategoryThumbnail() = default;
  CategoryThumbnail(const CategoryThumbnail&) = default;

  Ref<Node> textField;
  std::string categoryName;
  void CategoryName(std::string name) { categoryName = std::move(name); }
  void OpenCategory();
};

}  // namespace cb
