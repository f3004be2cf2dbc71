// The page catalogue behind the page chooser: which pages show, in which order, which are held
// back for a later release and which carry the "new" mark; it fills the chooser with a tile
// per page and answers its pages' sprites for the mystery page.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drawing/i_screen_flow.h"
#include "drawing/screen_type.h"
#include "page/coloring.h"
#include "page/i_coloring_page_catalogue.h"
#include "platform/core/interface_ref.h"
#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "platform/render/render.h"
#include "platform/text/translate.h"
#include "storage/i_gallery_popups.h"

namespace cb {

class ColoringPageThumbnail;
class GalleryThumbnailLoader;
class ScrollView;

// The catalogue's tuning, from the theme.
struct CatalogueConfig {
  std::vector<std::string> sortedColoringPages;
  std::vector<std::string> notSuitedForSmallScreensColoringPages;
  int smallScreenHeight = 900;
  int maxColoringPagesOnSmallScreenHeight = 59;
  std::vector<std::pair<std::string, std::string>> ColoringPagesInCategory;  // page, category
  std::map<std::string, int> ColoringPagesInBatch;                           // page -> batch
  std::map<int, int> DaysBeforeReleaseBatchOffColoringPages;                 // batch -> day
  int DaysNewNotifierVisible = 20;
};

// What the page tests and the order of the single list depend on.
struct CatalogueState {
  int screenHeight = 0;
  float daysSinceFirstStart = 0;
  bool useScheduledRelease = false;
};

class InitColoringpageIndex : public Component, public IColoringPageCatalogue {
 public:
  InitColoringpageIndex() = default;
  InitColoringpageIndex(const InitColoringpageIndex&) = default;

  // The live one of the current world, found on first use and kept.
  static InitColoringpageIndex* instance();

  // The shipped pages in resource order, from the screen layout.
  std::vector<std::string> coloringPageNames;
  CatalogueConfig config;

  // The chooser's parts, from the layout: the container of the single list, the template of
  // a page tile (its first child the picture, its second the "new" mark), the panels.
  Ref<Node> ClearColoringpageLayoutGroup, coloringPageThumbnailTemplate, CleanColoringpagePanel,
      CategoryOverviewPanel;
  // Page name -> its tile.
  std::map<std::string, Ref<ColoringPageThumbnail>> coloringThumbNails;
  // Told after the chooser is filled (true: the gallery has drawings to show).
  Signal<bool> OnGalleryButtonActive;

  // "ColoringPagesSheet/" + each name, the sprite named after its page (empty when missing).
  std::vector<SpritePtr> ColoringPageSprites() override;

  // The page tests of the scheduled release and of small screens.
  static bool isColoringPageStillBlocked(const CatalogueConfig& c, const CatalogueState& s,
                                         const std::string& name);
  static bool isColoringPageNew(const CatalogueConfig& c, const CatalogueState& s,
                                const std::string& name);
  static bool IsColoringPageSuitableForDevice(const CatalogueConfig& c, const CatalogueState& s,
                                              const std::string& name);
  // The single list: created mandalas (newest first), then the sorted pages, then any other
  // shipped page; the held-back pages are left out, and each tile says whether it is new.
  struct Entry {
    std::string name;
    bool isCreatedMandala = false;
    bool isNew = false;
  };
  static std::vector<Entry> singleList(const CatalogueConfig& c, const CatalogueState& s,
                                       const std::vector<std::string>& createdMandalas,
                                       const std::vector<std::string>& shippedPages);

  // The category overview: the categories in the order they are shown, each with the page whose
  // picture its tile shows and its pages. Pages within their new period go to "New"; "New"
  // and "My Designs" stand first.
  struct Category {
    std::string name;
    std::string picture;
    std::vector<std::string> pages;
  };
  static constexpr const char* myDesignsCategoryName = N_("My Designs");
  static constexpr const char* newColoringPagesCategoryName = N_("New");
  // The user's own pictures made pages, first in the chooser like the designs.
  static constexpr const char* myPagesCategoryName = N_("My pages");
  static std::vector<Category> categoryList(const CatalogueConfig& c, const CatalogueState& s,
                                            const std::vector<std::string>& shippedPages);
  // Whether the chooser shows the category overview rather than the one list.
  bool showsCategories() const;

  // The overview's parts, from the layout.
  Ref<Node> CategoryOverviewLayoutGroup, categoryThumbnailTemplate, ClearColoringPagesContainer,
      BackButton;
  std::map<std::string, Ref<Node>> categoryPanels;
  // Opens a category's panel in place of the overview (ignored while one is open).
  void OpenCategory(const std::string& name);

  // Fills the page chooser; once, when the splash hides.
  void LoadColoringpageThumbnails();
  bool thumbnailsLoaded() const { return thumbnailsLoaded_; }

  // ---- the gallery of saved drawings ----
  // Its container and the template of a drawing tile (the first child shows the picture, the
  // child "delete" is its delete button, the child "damaged" says that the picture cannot be
  // read).
  Ref<Node> SavedDrawingsLayoutGroup, savedDrawingThumbnailTemplate;
  Ref<ScrollView> savedDrawingsScrollRect;
  // Reads the tiles' pictures as they come into view; without it each tile reads its own at
  // once.
  Ref<GalleryThumbnailLoader> thumbnailLoader;
  // The screens (the gallery's last delete goes home) and the delete confirmations.
  InterfaceRef<IScreenFlow> screens;
  InterfaceRef<IGalleryPopups> popups;
  // Drawing name -> its tile.
  std::map<std::string, Ref<ColoringPageThumbnail>> savedDrawingThumbnails;
  bool savedDrawingsLoaded = false;
  // The kind a saved drawing's name tells.
  static ColoringPageTypes KindFromDrawingName(const std::string& name);
  // Fills the gallery with the saved drawings, newest first; once.
  void LoadSavedThumbsAfter();
  // One drawing's tile; with addedAfterSave it goes first. No picture, no tile.
  void AddSavedThumb(const std::string& pageName, ColoringPageTypes type, bool addedAfterSave,
                     SpritePtr imageThumbnail);
  // After a save: a new drawing's tile goes first; a saved one's moves first with its new
  // picture.
  void OnColoringSaved(const std::string& name, ColoringPageTypes type, SpritePtr sprite);
  // The gallery button is on exactly while the gallery holds a drawing.
  void UpdateGalleryButton();
  // The confirm of the delete popup: the active tile's drawing and its files go; the last one
  // leaves the gallery for the index.
  void DeleteSavedDrawingFromGallery();
  // The confirm of a created mandala's delete popup: its thumbnail goes (its line art stays,
  // so drawings coloured from it still reopen), and so does its tile.
  void RemoveCreatedMandalaFromGallery();
  // A design stored by the creator ("createdMandala/mandala_N"): its tile goes first in the
  // page chooser. Without a sprite its thumbnail is read from disk; no picture, no tile.
  void AddCreatedMandalaToIndex(const std::string& pageName, SpritePtr thumbSprite = {});
  // The stored designs, newest first, by name without suffix.
  static std::vector<std::string> CreatedMandalaNames();
  // A picture just stored as a page ("myPages/NAME"): its tile goes first in the page chooser
  // (with categories on, in "My pages"). Before the chooser is filled it waits for it.
  void AddMyPageToIndex(const std::string& page);
  // The delete button of a page of the user's: its tile becomes the active one and the
  // confirmation is asked for.
  Signal<> OnDeleteMyPageAsked;
  // The confirmation's answer: the active tile's page leaves the chooser (its line art stays
  // while drawings coloured on it are kept).
  void RemoveMyPageFromIndex();
  void SetScrollrectSavedColoringPagesToBeginning();
  // The files of a saved drawing, after its name.
  static constexpr const char* kDrawingFileSuffixes[] = {
      "_clean.png", "_clean.raw", "_total.png", "_total.raw", "_total.jpg", "_share.png",
      "_share.jpg", "_share.raw", "_thumb.jpg", "_thumb.png", ".xml",       "_text.xml"};

  // The open category of the overview, and the way back to it.
  bool IsCategoryOpen() const { return isCategoryOpen; }
  void GoToCategoryOverview();

  bool isCategoryOpen = false;
  std::string activeCategory;

 private:
  Routine singleListRoutine();
  Routine categoryRoutine();
  // The "My Designs" panel's grid of tiles, and a category's tile in the overview.
  Node* myDesignsGrid() const;
  Node* categoryThumbnailNamed(const std::string& category) const;
  // Once its last tile is gone, "My Designs" (or "My pages") leaves the overview.
  Routine removeEmptyMyDesigns(std::string category);
  Node* categoryGrid(const std::string& category) const;
  // The user's pages' tiles, and those taken in before the chooser was filled.
  void addMyPageTile(const std::string& page, const SpritePtr& sprite, Node* parent);
  void addPendingMyPages();
  std::vector<std::string> pendingMyPages_;
  void adCategory(const std::string& name, const SpritePtr& thumbSprite);
  CatalogueState currentState() const;
  void AdColoringPageThumbnail(const SpritePtr& thumbSprite, const std::string& name,
                               Node* parentObject, bool isCreateMandala, bool isNew);
  bool thumbnailsLoaded_ = false;
  bool loading_ = false;
};

}  // namespace cb
