// One tile of the page chooser or the gallery: its picture, the page or drawing it stands for,
// and what kind that is; a tap hands it to the page loader, its delete button asks first, its
// share button offers the share choices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/coloring.h"
#include "platform/core/node.h"

namespace cb {

class IGallerySharePopup;
class Image;

class ColoringPageThumbnail : public Component, public IColoringPageThumbnail {
 public:
  ColoringPageThumbnail() = default;
  ColoringPageThumbnail(const ColoringPageThumbnail&) = default;

  Ref<Image> thumbnail;   // the picture
  Ref<Image> background;  // takes the pressed look
  // Shown in place of the picture when the drawing's picture cannot be read.
  Ref<Node> damagedNotice;
  std::string pageName;
  bool isColoringPageFlag = true, isSavedDrawingFlag = false, isMysteryFlag = false,
       isCreatedMandalaFlag = false;
  Color InactiveBackColor = Color::white();
  Color ClickedBackColor{0.89f, 0.86f, 1.0f, 1};

  // Where a gallery tile's picture is: not asked for (or given back), on its way, shown, or
  // unreadable.
  enum class Picture { None, Asked, Shown, Damaged };
  Picture picture = Picture::None;
  uint64_t pictureRequest = 0;
  // The picture in place (nothing: the placeholder), or the damaged notice.
  void ShowPicture(SpritePtr sprite);
  void ShowDamaged();
  // A tile far off screen draws nothing (its place in the grid stays): its background is off
  // and its parts hidden until it comes near again.
  void SetCulled(bool culled);
  bool culled() const { return culled_; }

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
  // The delete buttons: this tile becomes the active one and its confirmation opens.
  void DeleteDrawing();
  void DeleteCreatedMandala();
  // The share button: this tile becomes the active one and the share choices open.
  void ShareDrawing(IGallerySharePopup* popups);

  // The tile whose delete popup is open (nothing when none, or once it is gone).
  static ColoringPageThumbnail* activeThumbnail();
  static void setActiveThumbnail(ColoringPageThumbnail* tile);

 private:
  bool culled_ = false;
  std::vector<Ref<Node>> culledParts_;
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
