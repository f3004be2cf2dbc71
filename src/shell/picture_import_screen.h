// A picture of the user's becomes a colouring page: dropped onto the window (on any screen) or
// passed with --page. Clean line art goes straight in; a photo or a scan is shown as line art
// first, in a preview over the screen with a slider for the amount of detail ("PictureDetail")
// and the answers "PictureAccept" and "PictureCancel". An accepted page is stored among "My
// pages", listed first in the page chooser and opened on the canvas. A file that is not a
// picture gets a notice and changes nothing.
#pragma once

#include <memory>
#include <string>

#include "page/coloring.h"
#include "platform/core/node.h"
#include "platform/render/texture.h"
#include "platform/text/translate.h"

namespace cb {

class Image;
class Slider;
class UICanvas;

class PictureImportScreen : public Component {
 public:
  PictureImportScreen() = default;
  PictureImportScreen(const PictureImportScreen&) = delete;

  // Builds its canvas above the screens with the preview and the question before one of "My
  // pages" is deleted, and listens to the chooser's delete buttons.
  static PictureImportScreen* build(World& world);
  static PictureImportScreen* instance();

  // What became of a picture file.
  enum class Outcome { NotAPicture, Opened, InPreview, NotStored };
  // Takes a picture in. `openHere`: the page opens at once as the start's first page (the
  // canvas is empty, the brush warmed up); else it opens once the screen allows it.
  Outcome Take(const std::string& path, bool openHere = false);

  // The preview's controls.
  void Accept();
  void Cancel();
  bool previewShown() const { return picture_ != nullptr; }
  float detail() const;

  Ref<UICanvas> canvas;
  Ref<Node> panel;
  Ref<Image> preview;
  Ref<Slider> detailSlider;

  static constexpr const char* kNotAPictureText =
      N_("This file is not a picture. Drop a PNG or JPEG picture to make it a page.");
  static constexpr const char* kNotStoredText =
      N_("The picture could not be stored as a page. Is your storage full?");
  static constexpr const char* kStoredText =
      N_("Your picture is one of My pages now: find it first in the page chooser.");

  void update() override;

 private:
  // One of "My pages" as a tile of the chooser would hand it to the page loader.
  class PageTile;

  void takeDropped();
  // A picture made a page of "My pages" without opening it.
  void storeOnly(const std::string& path);
  TexturePtr readPicture(const std::string& path) const;
  void showPreview();
  void convert();
  void closed();
  std::string store(const Texture& lineArt, const std::string& file);
  void openStored(const std::string& page, bool openHere);
  Routine openWhenFree(std::string page);
  void fitPanel();

  TexturePtr picture_;  // the photo in the preview, at the size it is stored at
  TexturePtr page_;     // its line art at the slider's detail
  std::string file_;
  float convertedDetail_ = -1;
  bool accepted_ = false;
  std::unique_ptr<PageTile> tile_;
  int width_ = 0, height_ = 0;
};

}  // namespace cb
