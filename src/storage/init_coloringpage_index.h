// The page catalogue behind the index. Not built yet: it only answers its pages' sprites,
// for the mystery page; the index itself comes with the catalogue.
#pragma once

#include <string>
#include <vector>

#include "page/i_coloring_page_catalogue.h"
#include "platform/core/node.h"

namespace cb {

class InitColoringpageIndex : public Component, public IColoringPageCatalogue {
 public:
  InitColoringpageIndex() = default;
  InitColoringpageIndex(const InitColoringpageIndex&) = default;

  // The live one of the current world, found on first use and kept.
  static InitColoringpageIndex* instance();

  // The shipped pages, from the screen layout.
  std::vector<std::string> coloringPageNames;

  // "ColoringPagesSheet/" + each name, the sprite named after its page (empty when missing).
  std::vector<SpritePtr> ColoringPageSprites() override;

  // Fills the page chooser; once, when the splash hides.
  void LoadColoringpageThumbnails();

  // The open category of the overview, and the way back to it.
  bool IsCategoryOpen() const { return isCategoryOpen; }
  void GoToCategoryOverview();

  bool isCategoryOpen = false;
  std::string activeCategory;
};

}  // namespace cb
