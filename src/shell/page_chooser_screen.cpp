#include "shell/page_chooser_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/text/translate.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_canvas.h"
#include "shell/coloring_page_lists.h"
#include "shell/coloring_screen.h"
#include "shell/popup_manager.h"
#include "shell/popup_panels.h"
#include "shell/settings_theme.h"
#include "shell/share_popups.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"
#include "storage/gallery_share_button.h"
#include "storage/gallery_thumbnail_loader.h"
#include "storage/init_coloringpage_index.h"

namespace cb {
namespace {

using namespace ui_parts;

const Color kBackdrop{0.95f, 0.94f, 1.0f, 1};
// In layout units. A tile and its gap together take 212, the pitch on which the grid sums in
// update rest.
constexpr float kHeaderH = 76, kTile = 196, kGap = 16, kButton = 52, kDeleteButton = 40;
const Color kPlaceholder{0.95f, 0.95f, 0.98f, 1};
const Color kDanger{0.93f, 0.36f, 0.36f, 1};

// Copies a list of any type with begin and end into strings the catalogue can own.
template <class List>
std::vector<std::string> names(const List& list) {
  return {list.begin(), list.end()};
}

// A white rounded card whose first child shows a picture (in `pictureColor` until it has one).
Node* tileCard(World& world, const std::string& name, Node* root, Color pictureColor) {
  Node* tile = ui_parts::node(world, name, root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {kTile, kTile});
  image(tile, Color::white(), 24);
  Node* picture = world.createNode("picture", tile);
  rectOf(*picture).stretch(14, 14, 14, 14);
  Image* p = image(picture, pictureColor);
  p->setPreserveAspect(true);
  p->setRaycastTarget(false);
  return tile;
}

// A page tile: a white rounded card, the page's picture inside it, the "new" mark and the mark
// of the user's own pages.
Node* tileTemplate(World& world, Node* root) {
  Node* tile = tileCard(world, "ColoringPageTile", root, Color::white());
  Image* bg = tile->getComponent<Image>();
  Node* mark = ui_parts::node(world, "new", tile, {1, 1}, {1, 1}, {1, 1}, {-8, -8}, {64, 30});
  image(mark, {0.96f, 0.45f, 0.55f, 1}, 15)->setRaycastTarget(false);
  caption(world, mark, tr("New"), "Quicksand", 18, Color::white());
  mark->setActive(false);
  // On the user's own pictures, the mark of "My pages".
  Node* mine = ui_parts::node(world, "mine", tile, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {96, 30});
  image(mine, kAccent, 15)->setRaycastTarget(false);
  caption(world, mine, tr("My page"), "Quicksand", 17, Color::white());
  mine->setActive(false);
  auto* b = tile->addComponent<Button>();
  b->setTargetGraphic(bg);
  tile->setActive(false);
  return tile;
}

// A gallery tile: the drawing's picture (a placeholder until it comes), the notice shown when
// it cannot be read, and the delete and share buttons on the top right corner.
Node* galleryTileTemplate(World& world, Node* root) {
  Node* tile = tileCard(world, "SavedDrawingTile", root, kPlaceholder);
  Image* bg = tile->getComponent<Image>();
  Node* damaged = world.createNode("damaged", tile);
  rectOf(*damaged).stretch(14, 14, 14, 14);
  image(damaged, kPlaceholder, 12)->setRaycastTarget(false);
  Node* sign =
      ui_parts::node(world, "sign", damaged, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  icon(world, sign, "image", 56, {0.7f, 0.68f, 0.8f, 1});
  Node* words =
      ui_parts::node(world, "words", damaged, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-16, 0});
  caption(world, words, tr("This drawing cannot be shown"), "Quicksand", 18, kInk);
  damaged->setActive(false);
  Node* removeShadow = ui_parts::node(world, "deleteShadow", tile, {1, 1}, {1, 1}, {1, 1}, {-6, -8},
                                      {kDeleteButton, kDeleteButton});
  image(removeShadow, kShadow, kDeleteButton / 2)->setRaycastTarget(false);
  Node* remove = ui_parts::node(world, "delete", tile, {1, 1}, {1, 1}, {1, 1}, {-6, -6},
                                {kDeleteButton, kDeleteButton});
  Image* face = image(remove, Color::white(), kDeleteButton / 2);
  icon(world, remove, "delete", 24, kDanger);
  auto* removeButton = remove->addComponent<Button>();
  removeButton->setTargetGraphic(face);
  const Vec2 shareAt{-6 - kDeleteButton - 10, -6};
  Node* shareShadow = ui_parts::node(world, "shareShadow", tile, {1, 1}, {1, 1}, {1, 1},
                                     shareAt + Vec2{0, -2}, {kDeleteButton, kDeleteButton});
  image(shareShadow, kShadow, kDeleteButton / 2)->setRaycastTarget(false);
  Node* share = ui_parts::node(world, "share", tile, {1, 1}, {1, 1}, {1, 1}, shareAt,
                               {kDeleteButton, kDeleteButton});
  Image* shareFace = image(share, Color::white(), kDeleteButton / 2);
  icon(world, share, "share", 24, kAccent);
  share->addComponent<Button>()->setTargetGraphic(shareFace);
  share->addComponent<GalleryShareButton>()->popups = SharePopups::instance();
  auto* b = tile->addComponent<Button>();
  b->setTargetGraphic(bg);
  tile->setActive(false);
  return tile;
}

// A vertical scroll view over a grid of tiles, filling its parent.
Node* scrollingGrid(World& world, const std::string& name, Node* parent,
                    const std::string& gridName, Node** gridNode,
                    ScrollView** scrollOut = nullptr) {
  Node* panel = world.createNode(name, parent);
  rectOf(*panel).stretch();
  Node* scrollNode = world.createNode("ClearColoringPagesScroll", panel);
  rectOf(*scrollNode).stretch();
  image(scrollNode, {0, 0, 0, 0});  // takes the drags between tiles
  auto* scroll = scrollNode->addComponent<ScrollView>();
  scroll->setHorizontal(false);
  scroll->setMovementType(MovementType::Elastic);
  // A row of tiles every three notches of the wheel, as desktop lists go.
  scroll->setScrollSensitivity((kTile + kGap) / 3);
  Node* view = world.createNode("viewport", scrollNode);
  rectOf(*view).stretch();
  view->addComponent<RectMask>();
  Node* content = ui_parts::node(world, gridName, view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* grid = content->addComponent<LayoutGroup>(LayoutKind::Grid);
  grid->setCellSize({kTile, kTile});
  grid->setSpacing(Vec2{kGap, kGap});
  scroll->setViewport(&rectOf(*view));
  scroll->setContent(&rectOf(*content));
  *gridNode = content;
  if (scrollOut != nullptr) *scrollOut = scroll;
  return panel;
}

// A category tile: the picture of one of its pages and the category's name on a band.
Node* categoryTemplate(World& world, Node* root) {
  Node* tile =
      ui_parts::node(world, "CategoryTile", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {kTile, kTile});
  Image* bg = image(tile, Color::white(), 24);
  Node* picture = world.createNode("picture", tile);
  // The 48 units at the bottom are the band's 40 and the 8 below it.
  rectOf(*picture).stretch(20, 48, 20, 12);
  Image* p = image(picture, Color::white());
  p->setPreserveAspect(true);
  p->setRaycastTarget(false);
  Node* band = ui_parts::node(world, "caption", tile, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 40});
  image(band, kLit, 20)->setRaycastTarget(false);
  caption(world, band, "", "Quicksand", 22, kAccent);
  auto* b = tile->addComponent<Button>();
  b->setTargetGraphic(bg);
  tile->setActive(false);
  return tile;
}

}  // namespace

void PageChooserScreen::update() {
  const Screen& s = world().screen();
  if (s.width != width_ || s.height != height_) {
    width_ = s.width;
    height_ = s.height;
    if (UICanvas* c = canvas.get()) c->setScaleFactor(ColoringScreen::scaleFor(s.width, s.height));
  }
  // The header names what is shown.
  if (Label* t = title.get()) {
    const Node* g = gallery.get();
    t->setText(g != nullptr && g->activeSelf() ? tr("Your drawings") : tr("Pick a page"));
  }
  // Every grid (the single list, the overview, each category) fills its viewport's width.
  Node* r = root.get();
  if (r == nullptr) return;
  for (LayoutGroup* g : r->getComponentsInChildren<LayoutGroup>()) {
    if (g->kind() != LayoutKind::Grid || g->node().parent() == nullptr) continue;
    const float width = rectOf(*g->node().parent()).rect().width;
    // Deleted drawings' tiles are hidden, and take no place.
    const std::vector<Node*> children = g->node().children();
    const size_t tiles = static_cast<size_t>(std::count_if(
        children.begin(), children.end(), [](const Node* n) { return n->activeSelf(); }));
    const int columns = std::max(1, static_cast<int>((width - kGap) / (kTile + kGap)));
    const size_t rows = (tiles + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    const float gridWidth = static_cast<float>(columns) * (kTile + kGap) - kGap;
    const float side = std::floor((width - gridWidth) / 2);
    const float height = static_cast<float>(rows) * (kTile + kGap) + kGap;
    if (g->columns() != columns) g->setColumns(columns);
    if (g->padding().left != side) g->setPadding({side, side, kGap, kGap});
    RectTransform& rt = rectOf(g->node());
    if (rt.rect().height != height) rt.setSizeWithCurrentAnchors(1, height);
  }
}

namespace {

// The nodes of the screen that the catalogue fills and shows.
struct ChooserNodes {
  Node* chooser = nullptr;
  Node* pagesPanel = nullptr;
  Node* content = nullptr;
  Node* overview = nullptr;
  Node* overviewGrid = nullptr;
  Node* gallery = nullptr;
  Node* drawings = nullptr;
  ScrollView* drawingsScroll = nullptr;
  Node* back = nullptr;
};

// The chooser below the header: the single list's panel, or the category overview with a copy
// of that panel per category; and the gallery, the saved drawings newest first in a grid like
// the pages'.
void buildGrids(World& world, Node* root, ChooserNodes& n) {
  n.chooser = world.createNode("containerClearColoringPages", root);
  rectOf(*n.chooser).stretch(0, 0, 0, kHeaderH);
  n.pagesPanel = scrollingGrid(world, "CleanColoringpagePanel", n.chooser,
                               "ClearColoringpageLayoutGroup", &n.content);
  n.overview = scrollingGrid(world, "CategoryOverviewPanel", n.chooser,
                             "CategoryOverviewLayoutGroup", &n.overviewGrid);
  n.overview->setActive(false);

  n.gallery = world.createNode("panelSavedDrawings", root);
  rectOf(*n.gallery).stretch(0, 0, 0, kHeaderH);
  scrollingGrid(world, "SavedDrawingsPanel", n.gallery, "SavedDrawingsLayoutGroup", &n.drawings,
                &n.drawingsScroll);
  n.gallery->setActive(false);
}

// The header: the way home, the way back from an open category to the overview (shown while
// one is open), and the screen's title.
void buildHeader(World& world, Node* root, PageChooserScreen& screen, ChooserNodes& n) {
  Node* header = shadowed(world, "ColoringPagesHeader", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                          {0, kHeaderH}, 0);
  image(header, Color::white());
  Node* home = ui_parts::node(world, "index", header, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0},
                              {kButton, kButton});
  Image* homeFace = image(home, kLit, kButton / 2);
  icon(world, home, "arrow_back", 30, kAccent);
  auto* homeButton = home->addComponent<Button>();
  homeButton->setTargetGraphic(homeFace);
  homeButton->onClick.add([] {
    if (WindowManager* w = WindowManager::instance()) w->SwitchToPage(ScreenType::index);
  });
  n.back = ui_parts::node(world, "BackButton", header, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                          {12 + kButton + 10, 0}, {kButton, kButton});
  Image* backFace = image(n.back, kLit, kButton / 2);
  icon(world, n.back, "chevron_left", 34, kAccent);
  auto* backButton = n.back->addComponent<Button>();
  backButton->setTargetGraphic(backFace);
  backButton->onClick.add([] {
    if (InitColoringpageIndex* c = InitColoringpageIndex::instance()) c->GoToCategoryOverview();
  });
  n.back->setActive(false);
  Node* title = ui_parts::node(world, "ColoringPagesTitle", header, {0, 0}, {1, 1}, {0.5f, 0.5f},
                               {0, 0}, {-2 * (kButton + 24), 0});
  screen.title = caption(world, title, tr("Pick a page"), "Quicksand", 30, kInk).ref<Label>();
}

// The catalogue's lists from the theme.
void configureCatalogue(InitColoringpageIndex& catalogue) {
  catalogue.coloringPageNames = names(kAllColoringPages);
  CatalogueConfig& c = catalogue.config;
  c.sortedColoringPages = names(SettingsTheme::sortedColoringPages);
  c.notSuitedForSmallScreensColoringPages =
      names(SettingsTheme::notSuitedForSmallScreensColoringPages);
  c.smallScreenHeight = SettingsTheme::smallScreenHeight;
  c.maxColoringPagesOnSmallScreenHeight = SettingsTheme::maxColoringPagesOnSmallScreenHeight;
  c.ColoringPagesInCategory = SettingsTheme::ColoringPagesInCategory();
  c.ColoringPagesInBatch = SettingsTheme::ColoringPagesInBatch;
  c.DaysBeforeReleaseBatchOffColoringPages = SettingsTheme::DaysBeforeReleaseBatchOffColoringPages;
  c.DaysNewNotifierVisible = SettingsTheme::DaysNewNotifierVisible;
}

// The catalogue fills the grids once the splash hides; the gallery's pictures come as their
// tiles scroll into view, and its delete and share popups lie over it on this screen's canvas.
void wireCatalogue(World& world, Node* root, const ChooserNodes& n, WindowManager* wm,
                   InitColoringpageIndex& catalogue) {
  configureCatalogue(catalogue);
  catalogue.ClearColoringpageLayoutGroup = n.content->ref();
  catalogue.CleanColoringpagePanel = n.pagesPanel->ref();
  catalogue.CategoryOverviewPanel = n.overview->ref();
  catalogue.CategoryOverviewLayoutGroup = n.overviewGrid->ref();
  catalogue.ClearColoringPagesContainer = n.chooser->ref();
  catalogue.categoryThumbnailTemplate = categoryTemplate(world, root)->ref();
  catalogue.BackButton = n.back->ref();
  catalogue.coloringPageThumbnailTemplate = tileTemplate(world, root)->ref();
  catalogue.SavedDrawingsLayoutGroup = n.drawings->ref();
  catalogue.savedDrawingThumbnailTemplate = galleryTileTemplate(world, root)->ref();
  catalogue.savedDrawingsScrollRect = n.drawingsScroll->ref<ScrollView>();
  catalogue.screens = wm;
  catalogue.popups = PopupManager::instance();
  auto* loader = world.createNode("GalleryThumbnailLoader")->addComponent<GalleryThumbnailLoader>();
  loader->viewport = n.drawingsScroll->viewport()->ref<RectTransform>();
  loader->tiles = n.drawings->ref();
  catalogue.thumbnailLoader = loader->ref<GalleryThumbnailLoader>();
  PopupPanels::buildGalleryDeletes(world, root, PopupManager::instance(), &catalogue);
  SharePopups::buildGalleryShare(world, root);
  catalogue.OnGalleryButtonActive.add([](bool on) {
    if (WindowManager* w = WindowManager::instance()) w->MakeGalleryButtonActive(on);
  });
}

}  // namespace

PageChooserScreen* PageChooserScreen::build(World& world) {
  Node* root = world.createNode("ColoringPagesGUICanvas");
  auto* canvas = root->addComponent<UICanvas>();
  canvas->setScaleFactor(ColoringScreen::scaleFor(world.screen().width, world.screen().height));
  auto* screen = root->addComponent<PageChooserScreen>();
  screen->canvas = canvas->ref<UICanvas>();
  WindowManager* wm = WindowManager::instance();

  Node* backdrop = world.createNode("backdrop", root);
  rectOf(*backdrop).stretch();
  image(backdrop, kBackdrop);
  ChooserNodes n;
  buildGrids(world, root, n);
  screen->root = root->ref();
  screen->gallery = n.gallery->ref();
  buildHeader(world, root, *screen, n);
  if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance())
    wireCatalogue(world, root, n, wm, *catalogue);

  wm->coloringPagesScreen = root->ref();
  wm->containerClearColoringPages = n.chooser->ref();
  wm->panelSavedDrawings = n.gallery->ref();
  root->setActive(false);
  return screen;
}

}  // namespace cb
