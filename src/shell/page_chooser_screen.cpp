#include "shell/page_chooser_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_canvas.h"
#include "shell/coloring_page_lists.h"
#include "shell/coloring_screen.h"
#include "shell/settings_theme.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"
#include "storage/init_coloringpage_index.h"

namespace cb {
namespace {

using namespace ui_parts;

const Color kBackdrop{0.95f, 0.94f, 1.0f, 1};
constexpr float kHeaderH = 76, kTile = 196, kGap = 16, kButton = 52;

template <class List>
std::vector<std::string> names(const List& list) {
  return {list.begin(), list.end()};
}

// A page tile: a white rounded card, the page's picture inside it and the "new" mark.
Node* tileTemplate(World& world, Node* root) {
  Node* tile = ui_parts::node(world, "ColoringPageTile", root, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                              {kTile, kTile});
  Image* bg = image(tile, Color::white(), 24);
  Node* picture = world.createNode("picture", tile);
  rectOf(*picture).stretch(14, 14, 14, 14);
  Image* p = image(picture, Color::white());
  p->setPreserveAspect(true);
  p->setRaycastTarget(false);
  Node* mark = ui_parts::node(world, "new", tile, {1, 1}, {1, 1}, {1, 1}, {-8, -8}, {64, 30});
  image(mark, {0.96f, 0.45f, 0.55f, 1}, 15)->setRaycastTarget(false);
  caption(world, mark, "New", "Quicksand", 18, Color::white());
  mark->setActive(false);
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
  LayoutGroup* g = grid.get();
  RectTransform* v = viewport.get();
  if (g == nullptr || v == nullptr) return;
  const float width = v->rect().width;
  const size_t tiles = g->node().children().size();
  if (tiles == tiles_ && width == viewportWidth_) return;
  tiles_ = tiles;
  viewportWidth_ = width;
  const int columns = std::max(1, static_cast<int>((width - kGap) / (kTile + kGap)));
  g->setColumns(columns);
  const int rows =
      static_cast<int>((tiles + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
  const float gridWidth = static_cast<float>(columns) * (kTile + kGap) - kGap;
  const float side = std::floor((width - gridWidth) / 2);
  g->setPadding({side, side, kGap, kGap});
  rectOf(g->node()).setSizeWithCurrentAnchors(1, static_cast<float>(rows) * (kTile + kGap) + kGap);
}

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

  // The chooser: a grid of tiles in a vertical scroll view below the header.
  Node* chooser = world.createNode("containerClearColoringPages", root);
  rectOf(*chooser).stretch(0, 0, 0, kHeaderH);
  Node* scrollNode = world.createNode("ClearColoringPagesScroll", chooser);
  rectOf(*scrollNode).stretch();
  image(scrollNode, {0, 0, 0, 0});  // takes the drags between tiles
  auto* scroll = scrollNode->addComponent<ScrollView>();
  scroll->setHorizontal(false);
  scroll->setMovementType(MovementType::Elastic);
  Node* view = world.createNode("viewport", scrollNode);
  rectOf(*view).stretch();
  view->addComponent<RectMask>();
  Node* content = ui_parts::node(world, "ClearColoringpageLayoutGroup", view, {0, 1}, {1, 1},
                                 {0.5f, 1}, {0, 0}, {0, 0});
  auto* grid = content->addComponent<LayoutGroup>(LayoutKind::Grid);
  grid->setCellSize({kTile, kTile});
  grid->setSpacing(Vec2{kGap, kGap});
  scroll->setViewport(&rectOf(*view));
  scroll->setContent(&rectOf(*content));
  screen->grid = grid->ref<LayoutGroup>();
  screen->viewport = rectOf(*view).ref<RectTransform>();

  // The gallery: empty until the drawing store lists the saved drawings.
  Node* gallery = world.createNode("panelSavedDrawings", root);
  rectOf(*gallery).stretch(0, 0, 0, kHeaderH);
  Node* empty = ui_parts::node(world, "SavedDrawingsEmpty", gallery, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0.5f, 0.5f}, {0, 40}, {360, 220});
  image(empty, kPanel, 28)->setRaycastTarget(false);
  Node* glyph =
      ui_parts::node(world, "glyph", empty, {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  icon(world, glyph, "photo_library", 72, kAccent);
  Node* words =
      ui_parts::node(world, "text", empty, {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 10}, {-40, 0});
  caption(world, words, "Your drawings will show here", "Quicksand", 24, kInk);
  gallery->setActive(false);

  // The header: the way home and the screen's title.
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
    if (WindowManager* w = WindowManager::instance()) w->SwitchToPage("index");
  });
  Node* title = ui_parts::node(world, "ColoringPagesTitle", header, {0, 0}, {1, 1}, {0.5f, 0.5f},
                               {0, 0}, {-2 * (kButton + 24), 0});
  caption(world, title, "Pick a page", "Quicksand", 30, kInk);

  // The catalogue fills the grid from the theme's lists once the splash hides.
  if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance()) {
    catalogue->coloringPageNames = names(kAllColoringPages);
    CatalogueConfig& c = catalogue->config;
    c.sortedColoringPages = names(SettingsTheme::sortedColoringPages);
    c.notSuitedForSmallScreensColoringPages =
        names(SettingsTheme::notSuitedForSmallScreensColoringPages);
    c.smallScreenHeight = SettingsTheme::smallScreenHeight;
    c.maxColoringPagesOnSmallScreenHeight = SettingsTheme::maxColoringPagesOnSmallScreenHeight;
    c.ColoringPagesInCategory = SettingsTheme::ColoringPagesInCategory;
    c.ColoringPagesInBatch = SettingsTheme::ColoringPagesInBatch;
    c.DaysBeforeReleaseBatchOffColoringPages =
        SettingsTheme::DaysBeforeReleaseBatchOffColoringPages;
    c.DaysNewNotifierVisible = SettingsTheme::DaysNewNotifierVisible;
    catalogue->ClearColoringpageLayoutGroup = content->ref();
    catalogue->CleanColoringpagePanel = chooser->ref();
    catalogue->coloringPageThumbnailTemplate = tileTemplate(world, root)->ref();
    catalogue->OnGalleryButtonActive.add([](bool on) {
      if (WindowManager* w = WindowManager::instance()) w->MakeGalleryButtonActive(on);
    });
  }

  wm->coloringPagesScreen = root->ref();
  wm->containerClearColoringPages = chooser->ref();
  wm->panelSavedDrawings = gallery->ref();
  root->setActive(false);
  return screen;
}

}  // namespace cb
