#include "shell/start_page.h"

#include <algorithm>
#include <cctype>

#include "colour/main_color_bar_controller.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "page/coloring.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "shell/picture_import_screen.h"
#include "shell/window_manager.h"

namespace cb {

bool StartPage::looksLikeFile(const std::string& page) {
  std::string lower = page;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg") ||
         page.find('/') != std::string::npos;
}

void StartPage::start() {
  WindowManager* screens = WindowManager::instance();
  if (request.goesToCanvas() || screens == nullptr) {
    startRoutine(openWhenReady());
    return;
  }
  // The first page comes from the index; it counts as opened once the canvas shows.
  screens->OnBeforeScreenChange.add(
      [self = ref<StartPage>()](WindowManager::ScreenType, WindowManager::ScreenType to) {
        if (StartPage* s = self.get(); s != nullptr && to == WindowManager::ScreenType::canvas)
          s->opened_ = true;
      });
  screens->SwitchToPage(WindowManager::ScreenType::index);
}

// The brush's warm-up clears every line when it ends: open the page after it.
Routine StartPage::openWhenReady() {
  LineDrawer* brush = world().findObjectOfType<LineDrawer>(true);
  while (brush != nullptr && !brush->RendererWarmUpDone)
    co_await NextFrame();
  co_await NextFrame();
  open();
}

void StartPage::open() {
  opened_ = true;
  Coloring* coloring = Coloring::Instance();
  DrawerMain* dm = DrawerMain::Instance();
  if (coloring == nullptr || dm == nullptr) return;
  if (request.mystery) {
    coloring->ShowMysteryCanvas();
    return;
  }
  if (request.page.empty()) {
    coloring->ShowClearCanvas();
    return;
  }
  if (looksLikeFile(request.page)) {
    // As if dropped: line art opens, a photo is previewed over the index first.
    PictureImportScreen* pictures = PictureImportScreen::instance();
    using Outcome = PictureImportScreen::Outcome;
    const Outcome taken =
        pictures != nullptr ? pictures->Take(request.page, true) : Outcome::NotAPicture;
    if (taken == Outcome::Opened) return;
    if (taken == Outcome::InPreview) {
      if (WindowManager* screens = WindowManager::instance())
        screens->SwitchToPage(WindowManager::ScreenType::index);
      return;
    }
    logError("Cannot open the page '" + request.page + "' as a page; a blank page opens");
    coloring->ShowClearCanvas();
    return;
  }
  if (!resources().exists("ColoringPages/1024/" + request.page) &&
      !resources().exists("DeprecatedColoringPages/1024/" + request.page)) {
    logError("There is no page named '" + request.page + "'; a blank page opens");
    coloring->ShowClearCanvas();
    return;
  }
  dm->ClearCanvas();
  // As a page opened from the index: the start colour, and the strip shows once it scrolls.
  MainColorBarController* bars = MainColorBarController::Instance();
  if (bars != nullptr) bars->ResetColorBar();
  coloring->name = request.page;
  coloring->currentType = ColoringPageTypes::CleanColoringPage;
  coloring->loadKleurplaat(request.page, false, false, false);
  if (bars != nullptr) bars->ShowColorScrollExample();
}

}  // namespace cb
