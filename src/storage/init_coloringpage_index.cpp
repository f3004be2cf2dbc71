#include "storage/init_coloringpage_index.h"

#include <algorithm>
#include <limits>

#include "page/my_pages.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/day_tool.h"
#include "storage/gallery_thumbnail_loader.h"
#include "storage/my_pages_store.h"
#include "storage/persistive_settings.h"
#include "storage/save_load.h"
#include "storage/veltro_io.h"

namespace cb {

namespace {

// A tile of a saved drawing or a design shows the part of its picture that holds the drawing.
SpritePtr drawingPart(SpritePtr sprite) {
  // A null sprite passes straight through, which AddSavedThumb relies on for tiles whose picture
  // comes later.
  if (!sprite || !sprite->texture) return sprite;
  TexturePtr part = GalleryThumbnailLoader::cropToDrawing(sprite->texture);
  // cropToDrawing hands back the very same texture when there is nothing to cut, so the given
  // sprite can stay in use.
  if (part == sprite->texture) return sprite;
  part->setFilterMode(FilterMode::Bilinear);
  return Sprite::create(part, {0.5f, 0.5f}, 1, sprite->name);
}

// Where a panel of pages (the single list's, each category's copy of it) holds its tiles.
constexpr const char* kPanelGridPath =
    "ClearColoringPagesScroll/viewport/ClearColoringpageLayoutGroup";

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

InitColoringpageIndex* InitColoringpageIndex::instance() {
  return cachedInstance<InitColoringpageIndex>();
}

std::vector<SpritePtr> InitColoringpageIndex::ColoringPageSprites() {
  std::vector<SpritePtr> out;
  for (const std::string& name : coloringPageNames) {
    SpritePtr s = resources().sprite("ColoringPagesSheet/" + name);
    if (s) s->name = name;
    // A page without a picture still gets its null entry, so the result lines up index by index
    // with coloringPageNames.
    out.push_back(s);
  }
  return out;
}

// A page is held back until the release day of its batch, counted from the first start. With
// release day 7 it is blocked at 6.5 days and free at 7. Pages outside the batches are free from
// the start, and so is everything when scheduled release is off or no more than one page has a
// batch.
bool InitColoringpageIndex::isColoringPageStillBlocked(const CatalogueConfig& c,
                                                       const CatalogueState& s,
                                                       const std::string& name) {
  if (c.ColoringPagesInBatch.size() <= 1) return false;
  const auto batch = c.ColoringPagesInBatch.find(name);
  if (batch == c.ColoringPagesInBatch.end()) return false;
  const auto day = c.DaysBeforeReleaseBatchOffColoringPages.find(batch->second);
  // A batch without a release day is never released.
  const float release = day == c.DaysBeforeReleaseBatchOffColoringPages.end()
                            ? std::numeric_limits<float>::infinity()
                            : static_cast<float>(day->second);
  return s.daysSinceFirstStart < release && s.useScheduledRelease;
}

// New lasts from the release up to and including DaysNewNotifierVisible days later: release day 7
// and 3 days give new up to day 10. The release itself is not tested here, so a page still blocked
// also counts as new; both list builders sort out the blocked pages themselves.
bool InitColoringpageIndex::isColoringPageNew(const CatalogueConfig& c, const CatalogueState& s,
                                              const std::string& name) {
  const auto batch = c.ColoringPagesInBatch.find(name);
  if (batch == c.ColoringPagesInBatch.end()) return false;
  const auto day = c.DaysBeforeReleaseBatchOffColoringPages.find(batch->second);
  if (day == c.DaysBeforeReleaseBatchOffColoringPages.end()) return false;
  return s.daysSinceFirstStart <= static_cast<float>(day->second + c.DaysNewNotifierVisible) &&
         s.useScheduledRelease;
}

// The exclusion list applies at smallScreenHeight itself too: with a limit of 800, a screen of 800
// leaves out the listed pages and one of 801 shows them.
bool InitColoringpageIndex::IsColoringPageSuitableForDevice(const CatalogueConfig& c,
                                                            const CatalogueState& s,
                                                            const std::string& name) {
  return s.screenHeight > c.smallScreenHeight || c.notSuitedForSmallScreensColoringPages.empty() ||
         !contains(c.notSuitedForSmallScreensColoringPages, name);
}

// Puts the list together in three parts, the created mandalas, then the sorted pages, then the
// remaining shipped pages, and takes out the blocked ones at the end. Order within each part is
// that of its source.
std::vector<InitColoringpageIndex::Entry> InitColoringpageIndex::singleList(
    const CatalogueConfig& c, const CatalogueState& s,
    const std::vector<std::string>& createdMandalas, const std::vector<std::string>& shippedPages) {
  std::vector<std::string> list(createdMandalas.begin(), createdMandalas.end());
  for (const std::string& name : c.sortedColoringPages) {
    if (!contains(shippedPages, name) || !IsColoringPageSuitableForDevice(c, s, name)) continue;
    // Without scheduled release a batch page is passed over here, loses its sorted place and comes
    // in with the remaining shipped pages below.
    if (s.useScheduledRelease || !c.ColoringPagesInBatch.contains(name)) list.push_back(name);
  }
  // The count compared with the limit includes the mandalas and the pages that are taken out as
  // blocked afterwards, so fewer tiles than the limit may show.
  for (const std::string& name : shippedPages) {
    // The stop is tested before each further page, and only on small screens.
    if (static_cast<int>(list.size()) == c.maxColoringPagesOnSmallScreenHeight &&
        s.screenHeight < c.smallScreenHeight)
      break;
    if (!contains(list, name) && IsColoringPageSuitableForDevice(c, s, name)) list.push_back(name);
  }
  std::vector<Entry> out;
  for (const std::string& name : list) {
    // Mandala names are in no shipped batch list as a rule of their prefix alone, so they are told
    // apart below by how the name starts, which CreatedMandalaNames() gives them as their folder.
    if (isColoringPageStillBlocked(c, s, name)) continue;
    out.push_back({name, name.starts_with("createdMandala"),
                   c.ColoringPagesInBatch.contains(name) && isColoringPageNew(c, s, name)});
  }
  return out;
}

// Groups the pages by category, in the order the configuration gives them. A category comes into
// being with its first page that may show, so one whose pages are all blocked, not shipped or
// unsuited to the screen does not appear.
std::vector<InitColoringpageIndex::Category> InitColoringpageIndex::categoryList(
    const CatalogueConfig& c, const CatalogueState& s,
    const std::vector<std::string>& shippedPages) {
  std::vector<Category> out;
  auto find = [&out](const std::string& name) {
    return std::find_if(out.begin(), out.end(), [&](const Category& k) { return k.name == name; });
  };
  auto moveToFront = [&out, &find](const std::string& name) {
    const auto at = find(name);
    // The rotation moves one entry and keeps the order of the others: A, B, C with C moved becomes
    // C, A, B.
    if (at != out.end()) std::rotate(out.begin(), at, at + 1);
  };
  for (const auto& [page, category] : c.ColoringPagesInCategory) {
    if (isColoringPageStillBlocked(c, s, page) || !contains(shippedPages, page) ||
        !IsColoringPageSuitableForDevice(c, s, page))
      continue;
    const bool isNew = isColoringPageNew(c, s, page);
    // A new page stands under "New" instead of its own category, not in both.
    const std::string target = isNew ? newColoringPagesCategoryName : category;
    auto at = find(target);
    if (at == out.end()) {
      // The first page of a category also lends it its picture.
      out.push_back({target, page, {}});
      if (isNew) {
        // The last move wins the first place, so "New" ends up before the designs. A category that
        // is not in the list is left alone by moveToFront.
        moveToFront(myDesignsCategoryName);
        moveToFront(newColoringPagesCategoryName);
      }
      // Looked up again, because push_back may have moved the storage and the rotation changed the
      // positions.
      at = find(target);
    }
    at->pages.push_back(page);
  }
  return out;
}

bool InitColoringpageIndex::showsCategories() const {
  return config.ColoringPagesInCategory.size() > 2 && PersistiveSettings::UseCategories();
}

CatalogueState InitColoringpageIndex::currentState() const {
  CatalogueState s;
  s.screenHeight = world().screen().height;
  // Without a DayTool the day count keeps the default of CatalogueState.
  if (DayTool* days = DayTool::Instance())
    s.daysSinceFirstStart = days->NumberOfDaysSinceFirstStart();
  s.useScheduledRelease = PersistiveSettings::UseScheduledRelease();
  return s;
}

void InitColoringpageIndex::LoadColoringpageThumbnails() {
  // Loading runs over several frames, so loading_ turns away a second call in the meantime and
  // thumbnailsLoaded_ one after the end. Without them a page would get two tiles.
  if (thumbnailsLoaded_ || loading_) return;
  loading_ = true;
  if (showsCategories()) {
    log(" load coloringpages in categories count>" +
        std::to_string(config.ColoringPagesInCategory.size()));
    startRoutine(categoryRoutine());
    return;
  }
  log(" load coloringpages in one list");
  if (Node* panel = CleanColoringpagePanel.get()) panel->setActive(true);
  if (Node* panel = CategoryOverviewPanel.get()) panel->setActive(false);
  startRoutine(singleListRoutine());
}

Routine InitColoringpageIndex::singleListRoutine() {
  log("InitColor: LoadColoringPages in Single List");
  const std::vector<std::string> createdMandalas = CreatedMandalaNames();
  co_await NextFrame();
  const std::vector<Entry> entries =
      singleList(config, currentState(), createdMandalas, coloringPageNames);
  // Fetched after the wait, since a plain pointer taken before it could be out of date. No further
  // wait follows, so it holds to the end of the routine.
  Node* parent = ClearColoringpageLayoutGroup.get();
  // The user's own pages stand first, newest first.
  if (parent != nullptr)
    for (const std::string& page : MyPagesStore::Names())
      if (SpritePtr sprite = MyPagesStore::Thumbnail(page)) addMyPageTile(page, sprite, parent);
  for (const Entry& e : entries) {
    // Designs come from the data directory and shipped pages from the resources. An entry whose
    // picture cannot be had is left out without ending the list.
    SpritePtr sprite = e.isCreatedMandala
                           ? drawingPart(SaveLoad::LoadSavedColoringThumbnail(e.name, "_thumb"))
                           : resources().sprite("ColoringPagesSheet/" + e.name);
    if (!sprite || parent == nullptr) continue;
    sprite->name = e.name;
    AdColoringPageThumbnail(sprite, e.name, parent, e.isCreatedMandala, e.isNew);
  }
  if (parent != nullptr)
    if (auto* group = parent->getComponent<LayoutGroup>()) group->rebuild();
  UpdateGalleryButton();
  // Both flags change before the waiting pages are added: AddMyPageToIndex() would put them back
  // in the queue as long as thumbnailsLoaded_ is false.
  loading_ = false;
  thumbnailsLoaded_ = true;
  addPendingMyPages();
  log("InitColor: " + std::to_string(coloringThumbNails.size()) + " pages in the list");
}

// Fills the category screen in three rounds: the shipped pages by category, the user's designs,
// and the user's own pages. It gives frames back in between, so the overview is already visible
// while tiles are still being added.
Routine InitColoringpageIndex::categoryRoutine() {
  if (Node* panel = CategoryOverviewPanel.get()) panel->setActive(true);
  if (Node* panel = CleanColoringpagePanel.get()) panel->setActive(false);
  const std::vector<Category> list = categoryList(config, currentState(), coloringPageNames);
  int added = 0;
  for (const Category& k : list) {
    adCategory(k.name, resources().sprite("ColoringPagesSheet/" + k.picture));
    const auto panel = categoryPanels.find(k.name);
    // adCategory() makes no panel when one of its templates or containers is missing; the grid is
    // then null and the category's pages are skipped.
    Node* grid = panel == categoryPanels.end() || panel->second.get() == nullptr
                     ? nullptr
                     : panel->second.get()->find(kPanelGridPath);
    for (const std::string& page : k.pages) {
      SpritePtr sprite = resources().sprite("ColoringPagesSheet/" + page);
      if (!sprite || grid == nullptr) continue;
      sprite->name = page;
      // The "new" mark stays off here, as new pages already stand in a category of their own.
      AdColoringPageThumbnail(sprite, page, grid, false, false);
      // A few entries a frame keep the screen moving.
      if (++added % 3 == 0) co_await NextFrame();
    }
  }
  co_await NextFrame();
  // The user's designs, newest first, in "My Designs", made with the first one's picture.
  for (const std::string& name : CreatedMandalaNames()) {
    SpritePtr sprite = drawingPart(SaveLoad::LoadSavedColoringThumbnail(name, "_thumb"));
    if (!sprite) continue;
    sprite->name = name;
    // Made only once a design has a picture, so an empty "My Designs" does not appear. The grid is
    // looked up after that, because it is part of the panel just made.
    if (!categoryPanels.contains(myDesignsCategoryName)) adCategory(myDesignsCategoryName, sprite);
    if (Node* grid = myDesignsGrid()) AdColoringPageThumbnail(sprite, name, grid, true, false);
    co_await NextFrame();
  }
  // The user's own pages in "My pages", made with the newest one's picture.
  for (const std::string& page : MyPagesStore::Names()) {
    SpritePtr sprite = MyPagesStore::Thumbnail(page);
    if (!sprite) continue;
    if (!categoryPanels.contains(myPagesCategoryName)) adCategory(myPagesCategoryName, sprite);
    if (Node* grid = categoryGrid(myPagesCategoryName)) addMyPageTile(page, sprite, grid);
  }
  UpdateGalleryButton();
  loading_ = false;
  thumbnailsLoaded_ = true;
  addPendingMyPages();
}

Node* InitColoringpageIndex::myDesignsGrid() const {
  return categoryGrid(myDesignsCategoryName);
}

// The panels are copies of CleanColoringpagePanel, so one path finds the grid in each of them.
// Null when the category was not made or its panel has been destroyed.
Node* InitColoringpageIndex::categoryGrid(const std::string& category) const {
  const auto panel = categoryPanels.find(category);
  if (panel == categoryPanels.end() || panel->second.get() == nullptr) return nullptr;
  return panel->second.get()->find(kPanelGridPath);
}

void InitColoringpageIndex::adCategory(const std::string& name, const SpritePtr& thumbSprite) {
  log("InitColor: Add Category:  " + name);
  const Node* tileTemplate = categoryThumbnailTemplate.get();
  const Node* panelTemplate = CleanColoringpagePanel.get();
  Node* overview = CategoryOverviewLayoutGroup.get();
  Node* container = ClearColoringPagesContainer.get();
  if (tileTemplate == nullptr || panelTemplate == nullptr || overview == nullptr ||
      container == nullptr)
    return;
  Node* tile = world().instantiate(*tileTemplate, overview);
  tile->setName("Cat" + name);
  tile->setActive(true);
  tile->setLocalScale({1, 1, 1});
  auto* thumb = tile->addComponent<CategoryThumbnail>();
  thumb->CategoryName(name);
  const std::vector<Node*> children = tile->children();
  if (!children.empty())
    if (auto* picture = children[0]->getComponent<Image>()) picture->setSprite(thumbSprite);
  if (children.size() > 1) {
    thumb->textField = children[1]->ref();
    // The tile keeps the name; its caption is in the user's words.
    if (auto* caption = children[1]->getComponentInChildren<Label>(true))
      caption->setText(tr(name.c_str()));
  }
  if (auto* button = tile->getComponent<Button>())
    button->onClick.add([t = thumb->ref<CategoryThumbnail>()] {
      if (CategoryThumbnail* th = t.get()) th->OpenCategory();
    });
  Node* panel = world().instantiate(*panelTemplate, container);
  panel->setName(name);
  panel->setActive(false);
  categoryPanels[name] = panel->ref();
  // "My Designs" first, the user's pages before it, and "New" before them.
  for (const char* special :
       {myDesignsCategoryName, myPagesCategoryName, newColoringPagesCategoryName})
    if (Node* t = overview->find(std::string("Cat") + special)) t->setSiblingIndex(0);
}

// Swaps the overview for one category's panel. The state changes only after the panel is found, so
// an unknown name leaves the overview on screen. GoToCategoryOverview() uses activeCategory to
// hide the same panel again.
void InitColoringpageIndex::OpenCategory(const std::string& name) {
  if (isCategoryOpen) return;
  const auto panel = categoryPanels.find(name);
  if (panel == categoryPanels.end() || panel->second.get() == nullptr) return;
  panel->second.get()->setActive(true);
  if (Node* overview = CategoryOverviewPanel.get()) overview->setActive(false);
  if (Node* back = BackButton.get()) back->setActive(true);
  log("InitColor: Enable backbutton");
  activeCategory = name;
  isCategoryOpen = true;
}

ColoringPageTypes InitColoringpageIndex::KindFromDrawingName(const std::string& name) {
  // Whatever words a picture's name holds, a drawing on it is one on a page.
  if (MyPages::IsMyPage(name)) return ColoringPageTypes::LoadedColoringPage;
  // The first word that matches decides, so a name with both "mystery" and "clear" is a mystery
  // page.
  if (name.find("mystery") != std::string::npos) return ColoringPageTypes::LoadedMysteryPage;
  if (name.find("clear") != std::string::npos) return ColoringPageTypes::LoadedClearPage;
  if (name.find("coloredMandala") != std::string::npos ||
      name.find("createdMandala") != std::string::npos)
    return ColoringPageTypes::ColoredLoadedMandala;
  return ColoringPageTypes::LoadedColoringPage;
}

void InitColoringpageIndex::LoadSavedThumbsAfter() {
  if (savedDrawingsLoaded) return;
  savedDrawingsLoaded = true;
  // Newest last write first; the name is the file's less "_total" and its extension.
  std::vector<std::pair<FileTime, std::string>> files;
  // "_total" and an extension such as ".png" make 6 + 4 = 10 characters: "house_total.png" has 15
  // and leaves "house". A file of 10 characters or fewer has no name left and is passed over.
  for (const auto& [file, written] : SaveLoad::getSavedDrawingFileNames())
    if (file.size() > 10) files.emplace_back(written, file.substr(0, file.size() - 10));
  std::stable_sort(files.begin(), files.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [written, name] : files) {
    // A name can come up twice, when a drawing has two picture files or was saved before the
    // gallery was loaded. The tile already there stays.
    if (!SaveLoad::IsSafeDrawingName(name) || savedDrawingThumbnails.count(name) != 0) {
      log("InitColor: skipped the saved drawing \"" + name + "\"");
      continue;
    }
    AddSavedThumb(name, KindFromDrawingName(name), false, nullptr);
  }
  if (Node* group = SavedDrawingsLayoutGroup.get())
    if (auto* layout = group->getComponent<LayoutGroup>()) layout->rebuild();
  log("InitColor: " + std::to_string(savedDrawingThumbnails.size()) + " drawings in the gallery");
  UpdateGalleryButton();
}

void InitColoringpageIndex::AddSavedThumb(const std::string& pageName, ColoringPageTypes type,
                                          bool addedAfterSave, SpritePtr imageThumbnail) {
  Node* group = SavedDrawingsLayoutGroup.get();
  const Node* original = savedDrawingThumbnailTemplate.get();
  if (group == nullptr || original == nullptr) return;
  // A listed drawing's picture comes as its tile scrolls into view; without the loader (and
  // after a save that brought none) it is read now.
  const bool later = !imageThumbnail && !addedAfterSave && thumbnailLoader.get() != nullptr;
  SpritePtr sprite =
      drawingPart(imageThumbnail ? std::move(imageThumbnail)
                  : later        ? nullptr
                                 : SaveLoad::LoadSavedColoringThumbnail(pageName, "_total"));
  if (!sprite && !later) return;
  Node* tile = world().instantiate(*original, group);
  tile->setName(pageName);
  tile->setActive(true);
  tile->setLocalScale({1, 1, 1});
  if (addedAfterSave) tile->setSiblingIndex(0);
  auto* thumb = tile->addComponent<ColoringPageThumbnail>();
  thumb->pageName = pageName;
  thumb->isSavedDrawingFlag = true;
  const bool clear =
      type == ColoringPageTypes::CleanClearPage || type == ColoringPageTypes::LoadedClearPage;
  thumb->isColoringPageFlag = !clear;
  const int kind = static_cast<int>(type);
  thumb->isCreatedMandalaFlag = !clear && kind >= 6 && kind <= 8;
  thumb->isMysteryFlag = !clear && (kind == 4 || kind == 5);
  if (auto* bg = tile->getComponent<Image>()) {
    thumb->background = bg->ref<Image>();
    thumb->InactiveBackColor = bg->color();
  }
  if (!tile->children().empty())
    if (auto* picture = tile->children().front()->getComponent<Image>())
      thumb->thumbnail = picture->ref<Image>();
  if (Node* notice = tile->find("damaged")) thumb->damagedNotice = notice->ref();
  if (sprite) {
    thumb->picture = ColoringPageThumbnail::Picture::Shown;
    thumb->ShowPicture(std::move(sprite));
  } else {
    thumb->ShowPicture(nullptr);
  }
  if (auto* button = tile->getComponent<Button>())
    button->onClick.add([t = thumb->ref<ColoringPageThumbnail>()] {
      if (ColoringPageThumbnail* th = t.get()) th->OnClick();
    });
  // The delete button carries the drawing's name, so scripts reach each one.
  if (Node* remove = tile->find("delete")) {
    remove->setName("delete:" + pageName);
    if (auto* button = remove->getComponent<Button>())
      button->onClick.add([t = thumb->ref<ColoringPageThumbnail>()] {
        if (ColoringPageThumbnail* th = t.get()) th->DeleteDrawing();
      });
  }
  savedDrawingThumbnails[pageName] = thumb->ref<ColoringPageThumbnail>();
  SetScrollrectSavedColoringPagesToBeginning();
  UpdateGalleryButton();
}

// Brings the gallery up to date after a save. A drawing without a living tile gets a new one; a
// known one moves to the front and changes its picture, or keeps the old picture when no sprite
// came along.
void InitColoringpageIndex::OnColoringSaved(const std::string& name, ColoringPageTypes type,
                                            SpritePtr sprite) {
  const auto known = savedDrawingThumbnails.find(name);
  if (known == savedDrawingThumbnails.end() || known->second.get() == nullptr) {
    AddSavedThumb(name, type, true, std::move(sprite));
    return;
  }
  ColoringPageThumbnail* thumb = known->second.get();
  thumb->node().setSiblingIndex(0);
  SetScrollrectSavedColoringPagesToBeginning();
  if (!sprite) return;
  // A picture on its way is the old one.
  if (GalleryThumbnailLoader* loader = thumbnailLoader.get()) loader->release(*thumb);
  // Set after the release, which empties the tile and puts its state back to None. A tile marked
  // as damaged keeps that state through the release and becomes a shown one here.
  thumb->picture = ColoringPageThumbnail::Picture::Shown;
  thumb->ShowPicture(drawingPart(std::move(sprite)));
}

void InitColoringpageIndex::SetScrollrectSavedColoringPagesToBeginning() {
  if (ScrollView* scroll = savedDrawingsScrollRect.get()) {
    // Stopped first, so that a scroll still running does not carry the list away from its start
    // again.
    scroll->stopMovement();
    scroll->setVerticalNormalizedPosition(1);
  }
}

void InitColoringpageIndex::DeleteSavedDrawingFromGallery() {
  log("InitColor: DeleteSavedDrawingFromGallery");
  ColoringPageThumbnail* tile = ColoringPageThumbnail::activeThumbnail();
  if (tile == nullptr) return;
  const std::string pageName = tile->coloringPageName();
  // Missing files are fine: a drawing holds either its pictures or their raw forms.
  for (const char* suffix : kDrawingFileSuffixes)
    if (VeltroIO::Exists(pageName + suffix)) VeltroIO::Delete(pageName + suffix);
  MyPagesStore::DrawingDeleted(pageName);
  if (GalleryThumbnailLoader* loader = thumbnailLoader.get()) loader->release(*tile);
  tile->node().setActive(false);
  ColoringPageThumbnail::setActiveThumbnail(nullptr);
  savedDrawingThumbnails.erase(pageName);
  UpdateGalleryButton();
  // Nudged, the scroll area lays itself out again without the tile.
  if (ScrollView* scroll = savedDrawingsScrollRect.get())
    scroll->setVerticalNormalizedPosition(scroll->verticalNormalizedPosition() * 1.001f + 0.001f);
  bool anyLeft = false;
  for (const auto& [name, t] : savedDrawingThumbnails)
    anyLeft = anyLeft || t.get() != nullptr;
  if (!anyLeft)
    if (IScreenFlow* s = screens.get()) s->SwitchToPage(ScreenType::index);
}

void InitColoringpageIndex::RemoveCreatedMandalaFromGallery() {
  ColoringPageThumbnail* tile = ColoringPageThumbnail::activeThumbnail();
  if (tile == nullptr) return;
  const std::string pageName = tile->coloringPageName();
  log("InitColor: RemoveCreatedMandalaFromGallery " + pageName);
  // The line art (".png") stays: drawings coloured from the mandala still reopen.
  for (const char* suffix : {"_thumb.png", "_thumb.jpg", "_thumb.raw"})
    if (VeltroIO::Exists(pageName + suffix)) VeltroIO::Delete(pageName + suffix);
  tile->node().setActive(false);
  ColoringPageThumbnail::setActiveThumbnail(nullptr);
  coloringThumbNails.erase(pageName);
  if (showsCategories() && categoryPanels.contains(myDesignsCategoryName))
    startRoutine(removeEmptyMyDesigns(myDesignsCategoryName));
}

// The same steps for a page of the user's own, with the files left to MyPagesStore. The clean-up
// routine is shared and takes the category as its argument.
void InitColoringpageIndex::RemoveMyPageFromIndex() {
  ColoringPageThumbnail* tile = ColoringPageThumbnail::activeThumbnail();
  if (tile == nullptr) return;
  const std::string page = tile->coloringPageName();
  log("InitColor: RemoveMyPageFromIndex " + page);
  MyPagesStore::Remove(page);
  tile->node().setActive(false);
  ColoringPageThumbnail::setActiveThumbnail(nullptr);
  coloringThumbNails.erase(page);
  if (showsCategories() && categoryPanels.contains(myPagesCategoryName))
    startRoutine(removeEmptyMyDesigns(myPagesCategoryName));
}

void InitColoringpageIndex::AddMyPageToIndex(const std::string& page) {
  log("InitColor: AddMyPageToIndex " + page);
  // While the routines still build the list, a tile added now could be made a second time by them.
  // The page waits and addPendingMyPages() takes it up at the end.
  if (!thumbnailsLoaded_) {
    pendingMyPages_.push_back(page);
    return;
  }
  SpritePtr sprite = MyPagesStore::Thumbnail(page);
  if (!sprite) return;
  Node* parent = ClearColoringpageLayoutGroup.get();
  if (showsCategories()) {
    // "My pages" shows the newest page; made now for the first.
    const auto tile = categoryThumbnailNamed(myPagesCategoryName);
    if (tile != nullptr && !tile->children().empty()) {
      if (auto* picture = tile->children().front()->getComponent<Image>())
        picture->setSprite(sprite);
    } else {
      adCategory(myPagesCategoryName, sprite);
    }
    // Looked up only now, since adCategory() above may just have made the panel.
    parent = categoryGrid(myPagesCategoryName);
  }
  if (parent == nullptr) return;
  // The map keeps one tile for each name. The old tile has to go before the new one takes its
  // entry, or it would stay on screen with nothing leading to it.
  if (auto it = coloringThumbNails.find(page); it != coloringThumbNails.end())
    if (ColoringPageThumbnail* old = it->second.get()) world().destroy(&old->node());
  addMyPageTile(page, sprite, parent);
  // The entry is empty when the tile template is missing; the null test covers that.
  if (ColoringPageThumbnail* t = coloringThumbNails[page].get()) t->node().setAsFirstSibling();
  if (auto* group = parent->getComponent<LayoutGroup>()) group->rebuild();
}

void InitColoringpageIndex::addPendingMyPages() {
  // The queue is emptied before the loop, so nothing done while adding a page can change the list
  // being walked.
  std::vector<std::string> pending = std::move(pendingMyPages_);
  pendingMyPages_.clear();
  for (const std::string& page : pending)
    if (!coloringThumbNails.contains(page)) AddMyPageToIndex(page);
}

// Makes an ordinary page tile and adds what marks it as the user's own: the "mine" sign and a
// delete button. AdColoringPageThumbnail() is told it is no created mandala, so it adds no delete
// button itself.
void InitColoringpageIndex::addMyPageTile(const std::string& page, const SpritePtr& sprite,
                                          Node* parent) {
  sprite->name = page;
  AdColoringPageThumbnail(sprite, page, parent, false, false);
  ColoringPageThumbnail* thumb = coloringThumbNails[page].get();
  if (thumb != nullptr)
    if (Node* mine = thumb->node().find("mine")) mine->setActive(true);
  const Node* galleryTile = savedDrawingThumbnailTemplate.get();
  // The button is borrowed from the gallery tile's template; without one the page still shows but
  // cannot be deleted from its tile.
  const Node* remove = galleryTile != nullptr ? galleryTile->find("delete") : nullptr;
  if (thumb == nullptr || remove == nullptr) return;
  // The designs' delete button, named after the page so scripts reach each one.
  Node* own = world().instantiate(*remove, &thumb->node());
  own->setName("delete:" + page);
  own->setActive(true);
  if (auto* button = own->getComponent<Button>())
    button->onClick.add(
        [self = ref<InitColoringpageIndex>(), t = thumb->ref<ColoringPageThumbnail>()] {
          ColoringPageThumbnail* th = t.get();
          InitColoringpageIndex* index = self.get();
          if (th == nullptr || index == nullptr) return;
          // Set before the question is asked, because RemoveMyPageFromIndex() deletes whichever
          // thumbnail is active.
          ColoringPageThumbnail::setActiveThumbnail(th);
          index->OnDeleteMyPageAsked();
        });
}

Node* InitColoringpageIndex::categoryThumbnailNamed(const std::string& category) const {
  Node* overview = CategoryOverviewLayoutGroup.get();
  return overview != nullptr ? overview->find("Cat" + category) : nullptr;
}

// Removes a category's tile and panel once no active page tile is left in it. The name is taken by
// value, since the routine outlives the call that started it and needs the name after its waits.
Routine InitColoringpageIndex::removeEmptyMyDesigns(std::string category) {
  Node* panel = categoryPanels[category].get();
  Node* grid = categoryGrid(category);
  if (panel == nullptr || grid == nullptr) co_return;
  log("InitColor: Check if we need to remove My Design item: " + panel->name());
  for (Node* child : grid->children()) {
    log("InitColor: child name: " + child->name());
    // Deleted tiles are hidden and not destroyed, so one active child means the category is still
    // in use.
    if (child->activeSelf()) co_return;
  }
  log("InitColor: Let's remove it..");
  // A reference and not a plain pointer, because the tile may be destroyed during the waits.
  Ref<Node> tile = categoryThumbnailNamed(category) != nullptr
                       ? categoryThumbnailNamed(category)->ref()
                       : Ref<Node>();
  if (Node* t = tile.get()) t->setActive(false);
  co_await Seconds{0.7};
  // The overview comes back before the panel is destroyed, so the user is not left on a panel that
  // no longer exists.
  GoToCategoryOverview();
  co_await Seconds{0.5};
  if (Node* t = tile.get()) world().destroy(t);
  if (Node* p = categoryPanels[category].get()) world().destroy(p);
  // With the entry gone, the next design or page makes the category anew.
  categoryPanels.erase(category);
}

// Lists the designs by their thumbnail files, newest first. The name keeps its folder and loses
// the ending: "flower_thumb.png" becomes "createdMandala/flower", to which the callers add
// "_thumb" again.
std::vector<std::string> InitColoringpageIndex::CreatedMandalaNames() {
  std::vector<std::pair<FileTime, std::string>> found;
  // Before the first design the folder may not be there yet: nothing to list, nothing wrong.
  if (!VeltroIO::DirectoryExists("createdMandala")) return {};
  if (auto files = VeltroIO::GetFileList("createdMandala", "*_thumb.*")) {
    for (const std::string& f : *files) {
      const std::string path = "createdMandala/" + f;
      const size_t cut = f.rfind("_thumb.");
      found.emplace_back(VeltroIO::GetLastWriteTime(path), "createdMandala/" + f.substr(0, cut));
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // At equal times the name decides, which gives a fixed order and puts two thumbnails of one
    // design side by side for the comparison below.
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> names;
  for (auto& [time, name] : found)
    if (names.empty() || names.back() != name) names.push_back(std::move(name));
  return names;
}

void InitColoringpageIndex::AddCreatedMandalaToIndex(const std::string& pageName,
                                                     SpritePtr thumbSprite) {
  log("InitColor: AddCreatedMandalaToIndex " + pageName);
  thumbSprite = drawingPart(thumbSprite ? std::move(thumbSprite)
                                        : SaveLoad::LoadSavedColoringThumbnail(pageName, "_thumb"));
  if (!thumbSprite) return;
  Node* parent = ClearColoringpageLayoutGroup.get();
  if (showsCategories()) {
    // "My Designs" shows the newest design; made now when it is the first.
    const auto tile = categoryThumbnailNamed(myDesignsCategoryName);
    if (tile != nullptr && !tile->children().empty()) {
      if (auto* picture = tile->children().front()->getComponent<Image>())
        picture->setSprite(thumbSprite);
    } else {
      adCategory(myDesignsCategoryName, thumbSprite);
    }
    parent = myDesignsGrid();
  }
  if (parent == nullptr) return;
  if (auto it = coloringThumbNails.find(pageName); it != coloringThumbNails.end())
    if (ColoringPageThumbnail* old = it->second.get()) world().destroy(&old->node());
  AdColoringPageThumbnail(thumbSprite, pageName, parent, true, false);
  // Newest first, before every page.
  if (ColoringPageThumbnail* t = coloringThumbNails[pageName].get()) t->node().setAsFirstSibling();
  if (auto* group = parent->getComponent<LayoutGroup>()) group->rebuild();
}

void InitColoringpageIndex::UpdateGalleryButton() {
  const bool any = std::any_of(
      savedDrawingThumbnails.begin(), savedDrawingThumbnails.end(), [](const auto& entry) {
        return entry.second.get() != nullptr && entry.second.get()->node().activeSelf();
      });
  OnGalleryButtonActive(any);
}

// Makes one tile in the list of pages or in a category's grid and enters it in coloringThumbNails.
// Without the tile template nothing is made or entered. An entry of the same name is overwritten,
// so callers that replace a tile destroy the old one first.
void InitColoringpageIndex::AdColoringPageThumbnail(const SpritePtr& thumbSprite,
                                                    const std::string& name, Node* parentObject,
                                                    bool isCreateMandala, bool isNew) {
  const Node* original = coloringPageThumbnailTemplate.get();
  if (original == nullptr) return;
  Node* tile = world().instantiate(*original, parentObject);
  tile->setName(name);
  tile->setActive(true);
  tile->setLocalScale({1, 1, 1});
  auto* thumb = tile->addComponent<ColoringPageThumbnail>();
  thumb->pageName = name;
  thumb->isCreatedMandalaFlag = isCreateMandala;
  if (auto* bg = tile->getComponent<Image>()) {
    thumb->background = bg->ref<Image>();
    thumb->InactiveBackColor = bg->color();
  }
  // The picture is the first child, the "new" mark the second.
  const std::vector<Node*> children = tile->children();
  // The children are listed before the delete button is added, so the positions are those of the
  // template.
  if (!children.empty())
    if (auto* picture = children[0]->getComponent<Image>()) {
      picture->setSprite(thumbSprite);
      thumb->thumbnail = picture->ref<Image>();
    }
  if (children.size() > 1) children[1]->setActive(isNew);
  // A design can be deleted from its tile: the gallery tiles' delete button, on it too, named
  // after the design so scripts reach each one.
  const Node* galleryTile = savedDrawingThumbnailTemplate.get();
  if (const Node* remove =
          isCreateMandala && galleryTile != nullptr ? galleryTile->find("delete") : nullptr) {
    Node* own = world().instantiate(*remove, tile);
    own->setName("delete:" + name);
    own->setActive(true);
    if (auto* button = own->getComponent<Button>())
      button->onClick.add([t = thumb->ref<ColoringPageThumbnail>()] {
        if (ColoringPageThumbnail* th = t.get()) th->DeleteCreatedMandala();
      });
  }
  if (auto* button = tile->getComponent<Button>())
    button->onClick.add([t = thumb->ref<ColoringPageThumbnail>()] {
      if (ColoringPageThumbnail* th = t.get()) th->OnClick();
    });
  coloringThumbNails[name] = thumb->ref<ColoringPageThumbnail>();
}

// Undoes OpenCategory(): hides the back button and the open panel and shows the overview. It does
// nothing when no category is open, so a repeated call is harmless.
void InitColoringpageIndex::GoToCategoryOverview() {
  if (!isCategoryOpen || !PersistiveSettings::UseCategories()) return;
  log("InitColor: GoToCategoryOverview");
  if (Node* back = BackButton.get()) back->setActive(false);
  log("InitColor: Disable backbutton");
  if (Node* overview = CategoryOverviewPanel.get()) overview->setActive(true);
  const auto panel = categoryPanels.find(activeCategory);
  if (panel != categoryPanels.end())
    if (Node* p = panel->second.get()) p->setActive(false);
  // Cleared at the end, as OpenCategory() refuses to open another category while this is set.
  isCategoryOpen = false;
  log("InitColor: GoToCategoryOverview Done");
}

}  // namespace cb
