#include "shell/start_page.h"

#include <algorithm>
#include <cctype>

#include "colour/main_color_bar_controller.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "page/coloring.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/io/resources.h"
#include "shell/window_manager.h"

namespace cb {

bool StartPage::looksLikeFile(const std::string& page) {
  std::string lower = page;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg") ||
         page.find('/') != std::string::npos;
}

TexturePtr StartPage::lineArtFromFile(const std::string& path, std::string& error, int maxWidth,
                                      int maxHeight) {
  auto bytes = readFile(path, &error);
  if (!bytes) return nullptr;
  TexturePtr rgba = decodeImageFitting(*bytes, maxWidth, maxHeight, TextureFormat::RGBA32, &error);
  if (!rgba) return nullptr;
  const std::vector<Color32> px = rgba->getPixels32();
  const bool hasAlpha = std::any_of(px.begin(), px.end(), [](Color32 c) { return c.a < 255; });
  auto art = Texture::create(rgba->width(), rgba->height(), TextureFormat::Alpha8);
  std::vector<Color32> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    const Color32 c = px[i];
    uint8_t a = c.a;
    if (!hasAlpha) {
      const int grey = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
      a = static_cast<uint8_t>(255 - grey);
    }
    out[i] = {255, 255, 255, a};
  }
  art->setPixels32(out);
  art->setFilterMode(FilterMode::Point);
  return art;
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
    std::string error;
    // The page never shows larger than the screen.
    TexturePtr art =
        lineArtFromFile(request.page, error, world().screen().width, world().screen().height);
    if (!art) {
      logError("Cannot open the page '" + request.page + "': " + error + "; a blank page opens");
      coloring->ShowClearCanvas();
      return;
    }
    dm->ClearCanvas();
    coloring->currentType = ColoringPageTypes::CleanColoringPage;
    coloring->loadPageTexture(art, request.page, false);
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
