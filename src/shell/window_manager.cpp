#include "shell/window_manager.h"

#include <cstdlib>

#include "colour/show_extend_bar.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "mandala/mandala_creator.h"
#include "objects/stamp_manager.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/url_opener.h"
#include "shell/popup_manager.h"
#include "storage/init_coloringpage_index.h"
#include "storage/persistive_settings.h"

namespace cb {

WindowManager* WindowManager::instance() {
  return cachedInstance<WindowManager>();
}

namespace {

// An empty reference is passed over silently, which lets callers name panels a scene doesn't have.
void setShown(const Ref<Node>& n, bool on) {
  if (Node* node = n.get()) node->setActive(on);
}

}  // namespace

void WindowManager::start() {
  // Set directly, not through SwitchToPage: no listener is told, and no panel or animation changes
  // here.
  ActiveScreen = ScreenType::index;
  // Desktop builds are always online; the rating button is never shown.
  setShown(ReviewButton, false);
  if (Image* bg = indexBackgroundImage.get())
    bg->setSprite(resources().sprite("IndexImage/background-wide-clean-large"));
}

void WindowManager::update() {
  // While a text is typed, Escape cancels the typing and is no back key. The keyboard may have
  // taken this frame's Escape before us, so one open in the last frame counts too.
  const bool typing = OnScreenKeyboard::current(world()) != nullptr;
  // The flag moves on before the early return, so it is right in typing frames too. If Escape
  // closes the keyboard in one frame, that frame still returns because wasTyping is true; the back
  // key counts again from the next.
  const bool wasTyping = typingLastFrame_;
  typingLastFrame_ = typing;
  if (typing || wasTyping) return;
  if (world().input().backKey()) handleBackButton();
}

void WindowManager::ShowColoringCanvasBackground(bool PaintingCanvasEnabled) {
  setShown(ColoringCanvasBackground, PaintingCanvasEnabled);
}

void WindowManager::SwitchToPage(const std::string& screen) {
  const std::optional<ScreenType> s = parseScreenType(screen);
  // An unknown name returns before ActiveScreen or any panel is touched.
  if (!s) {
    logError("WindowManager: '" + screen + "' is no screen");
    return;
  }
  SwitchToPage(*s);
}

void WindowManager::SwitchToPage(ScreenType nextScreen) {
  log("WindowManager: SwitchToPage");
  // Kept before the overwrite, since the listeners need both ends of the switch. There is no test
  // for equal screens: switching to the one already shown announces it and plays its trigger
  // again.
  const ScreenType fromScreen = ActiveScreen;
  ActiveScreen = nextScreen;
  OnBeforeScreenChange(fromScreen, nextScreen);
  log("WindowManager Goto Active page: " + std::string(screenTypeName(nextScreen)));
  log("WindowManager From Active page: " + std::string(screenTypeName(fromScreen)));
  Animator* nav = navigation.get();
  // All three are cleared first, so a trigger left over from an earlier switch can't compete with
  // the one set below.
  if (nav != nullptr)
    for (const char* trigger : {"trgShowCanvas", "trgShowColoringpages", "trgShowIndex"})
      nav->resetTrigger(trigger);
  if (CanvasBackground* bg = CanvasBackground::Instance()) bg->checkChangedScreenHeight();
  // Entering the index or the chooser resets the catalogue to its overview, so a category opened
  // earlier doesn't greet the user. The gallery of saved drawings leaves it as it was.
  if ((nextScreen == ScreenType::index || nextScreen == ScreenType::selectcoloringpage) &&
      PersistiveSettings::UseCategories())
    if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance())
      catalogue->GoToCategoryOverview();
  // The panels change before the animation is triggered, so the new screen's nodes are already
  // active when evaluate(0) applies its first state.
  showScreenPanels(nextScreen);
  if (nav != nullptr) {
    const bool onCanvas =
        nextScreen == ScreenType::canvas || nextScreen == ScreenType::MandalCreator;
    // Five screens share three triggers: the mandala creator fades in like the canvas, and the
    // saved drawings like the page chooser.
    nav->setTrigger(nextScreen == ScreenType::index ? "trgShowIndex"
                    : onCanvas                      ? "trgShowCanvas"
                                                    : "trgShowColoringpages");
    nav->evaluate(0);  // the new screen starts fading in now, not a frame later
  }
}

bool WindowManager::isNavigating() const {
  const Animator* nav = navigation.get();
  return nav != nullptr && nav->isPlaying();
}

void WindowManager::showScreenPanels(ScreenType s) {
  const bool onCanvas = s == ScreenType::canvas || s == ScreenType::MandalCreator;
  const bool onPages =
      s == ScreenType::selectcoloringpage || s == ScreenType::selectsaveddrawingpage;
  ShowColoringCanvasBackground(onCanvas);
  setShown(ColoringGUICanvas, onCanvas);
  setShown(indexScreen, s == ScreenType::index);
  setShown(coloringPagesScreen, onPages);
  switch (s) {
    case ScreenType::index:
      if (DrawerMain* dm = DrawerMain::Instance()) dm->DrawingEnabled(false);
      if (PopupManager* p = PopupManager::instance()) p->ShowWait(false);
      if (Toggle* t = homeButtonToggle.get()) t->setIsOnWithoutNotify(true);
      break;
    case ScreenType::canvas:
      SetGuiForMandalaCreation(false);
      StampScrollShown = false;
      break;
    case ScreenType::selectcoloringpage:
      setShown(containerClearColoringPages, true);
      setShown(panelSavedDrawings, false);
      break;
    case ScreenType::selectsaveddrawingpage:
      setShown(containerClearColoringPages, false);
      setShown(panelSavedDrawings, true);
      if (Toggle* t = galleryButtonToggle.get()) t->setIsOnWithoutNotify(true);
      break;
    case ScreenType::MandalCreator:
      SetGuiForMandalaCreation(true);
      if (DrawerMain* dm = DrawerMain::Instance()) dm->ChangeDrawingModeToMandalaCreator(true);
      break;
  }
}

// One flag drives both sets of bars in opposite directions, so the creator's tools and the
// colouring tools are not switched on together. Both canvas screens call it on entry, which undoes
// what the other left.
void WindowManager::SetGuiForMandalaCreation(bool MandalaCreationEnabled) {
  setShown(FunctionBarCreatorTools, MandalaCreationEnabled);
  setShown(SelectBarCreatorTools, MandalaCreationEnabled);
  setShown(MandalaCreationHelperLines, MandalaCreationEnabled);
  setShown(FunctionBarColoringTools, !MandalaCreationEnabled);
  setShown(SelectBarColoringTools, !MandalaCreationEnabled);
}

void WindowManager::CanvasToIndex() {
  log("CanvasToIndex");
  if (DrawerMain* dm = DrawerMain::Instance()) dm->DrawingEnabled(false);
  // A promotion on the way back defers the switch until it closes; the switch itself then
  // reports leaving the canvas, so the drawing is saved either way.
  PopupManager* popups = PopupManager::instance();
  if (popups != nullptr &&
      popups->handlePromoPopupMoment(PromoMoment::BackToCanvas, [self = ref<WindowManager>()] {
        if (WindowManager* wm = self.get()) wm->GotoIndexScreen();
      }))
    return;
  // No advert is shown after colouring, so the way home goes on at once.
  log("WindowManager: No popup. Let's show an interstitial");
  GotoIndexScreen();
}

void WindowManager::OpenUrl(const std::string& url) {
  if (PopupManager* popups = PopupManager::instance()) popups->CloseAllPopups();
  UrlOpener::Open(url);
}

void WindowManager::GotoIndexScreen() {
  log("WindowManager: Static GotoIndexScreen");
  SwitchToPage(ScreenType::index);
}

// Each press does one thing, and the order of the tests is the priority: an open popup, the extend
// bar, a stamp being edited, and only then the screen itself. A new overlay that should close
// first belongs above the switch.
void WindowManager::handleBackButton() {
  log("WindowManager: BackButton");
  if (!hasFocus_) return;
  PopupManager* popups = PopupManager::instance();
  if (popups != nullptr && popups->IsPopupOpen()) {
    if (ActiveScreen == ScreenType::index && CloseByBackButtonTried)
      world().requestQuit();
    else
      popups->CloseAllPopups();
    return;
  }
  ShowExtendBar* extend = ShowExtendBar::Instance();
  if (ActiveScreen == ScreenType::canvas && extend != nullptr && extend->IsShown()) {
    extend->SetShown(false);
    return;
  }
  InitColoringpageIndex* catalogue = InitColoringpageIndex::instance();
  // Read once here, as both the chooser's case and the code after the switch depend on it.
  const bool categoryOpen = catalogue != nullptr && catalogue->IsCategoryOpen();
  switch (ActiveScreen) {
    case ScreenType::selectsaveddrawingpage:
      SwitchToPage(ScreenType::index);
      return;
    case ScreenType::selectcoloringpage:
      if (!categoryOpen) {
        SwitchToPage(ScreenType::index);
        return;
      }
      // With a category open the key goes up one level only, through the code after the switch;
      // the next press finds no open category and leaves for the index.
      break;
    case ScreenType::canvas: {
      StampManager* stamps = StampManager::Instance();
      if (stamps != nullptr && stamps->isStampInEditMode) {
        stamps->DeactivateStampEditMode(false);
        return;
      }
      // The switch itself reports leaving the canvas, also when a popup defers it.
      CanvasToIndex();
      return;
    }
    case ScreenType::MandalCreator:
      // Straight home when nothing is drawn, else the save question.
      if (auto* creator = world().findObjectOfType<MandalaCreator>(true))
        creator->handleHomeButtonWhenCreating();
      else
        GotoIndexScreen();
      return;
    case ScreenType::index:
      break;
  }
  if (categoryOpen) {
    catalogue->GoToCategoryOverview();
    return;
  }
  if (ActiveScreen != ScreenType::index) return;
  if (CloseByBackButtonTried) {
    world().requestQuit();
    return;
  }
  // A promotion offered at closing keeps the app open once; the next back key quits.
  if (popups != nullptr) popups->handlePromoPopupMoment(PromoMoment::AppClose, {});
  if (popups == nullptr || !popups->IsPopupOpen()) {
    world().requestQuit();
    return;
  }
  // Set only if a popup really opened. The next press then quits either way: in the popup branch
  // above if the promotion is still open, or at the test of this flag if it was closed.
  CloseByBackButtonTried = true;
}

void WindowManager::MakeGalleryButtonActive(bool isActive) {
  if (isActive == isGalleryButtonActive) return;
  // Dimmed to 0.3 and deaf to presses while there is nothing to show.
  if (Node* n = galleryButton.get()) {
    auto* group = n->getComponent<CanvasGroup>();
    if (group == nullptr) group = n->addComponent<CanvasGroup>();
    group->alpha = isActive ? 1.0f : 0.3f;
    group->interactable = isActive;
    if (auto* t = n->getComponent<Toggle>()) t->setInteractable(isActive);
  }
  isGalleryButtonActive = isActive;
  // Those who drive the app from outside wait for the tab before they press it.
  log(std::string("WindowManager: the gallery tab is ") + (isActive ? "on" : "dimmed"));
}

void WindowManager::SetDesignButtonOnIndex() {
  // Read anew at each call; call this again after the setting changes.
  const bool on = PersistiveSettings::UseDesignButtonOnIndex();
  setShown(designButton, on);
  log(std::string(" Set design button on index to: ") + (on ? "True" : "False"));
}

void WindowManager::SetButtonbackgroundsOnWhiteColor(bool onWhite) {
  // False sets plain white, whatever tint an image had before.
  const Color tint = onWhite ? Color{0.7f, 0.7f, 0.7f, 1} : Color::white();
  for (const Ref<Image>& image : BackgroundsWhiteColorOverride)
    if (Image* i = image.get()) i->setColor(tint);
}

void WindowManager::ShowStampScrollExample() {
  if (StampScrollShown) return;
  StampScrollShown = true;  // at once, so a second choice during the wait starts no other
  startRoutine(scrollExample(StampScrollView, {0.13f, 0}, "stamp"));
}

void WindowManager::ShowTextScrollExample() {
  if (TextScrollShown) return;
  TextScrollShown = true;
  startRoutine(scrollExample(TextScrollView, {1, 0}, "font"));
}

// The bar jumps a little way in, then is flung back and glides home on its own inertia and
// elasticity: the user sees that it scrolls.
Routine WindowManager::scrollExample(Ref<ScrollView> view, Vec2 start, std::string bar) {
  // The parameters are taken by value because the routine outlives the call that started it;
  // references could dangle after the first wait.
  ScrollView* s = view.get();
  if (s == nullptr) co_return;
  s->setNormalizedPosition(start);
  co_await Seconds{0.75};
  // Looked up again, since the view may have been destroyed during the wait.
  if ((s = view.get()) == nullptr) co_return;
  s->setVelocity({8000, 0});
  // By then the bar stands still, and its buttons can be pressed where they are.
  co_await Seconds{1};
  log("WindowManager: the " + bar + " bar's scroll hint is done");
}

void WindowManager::ActivateDrawingToolButton(const std::string& ActiveTool,
                                              bool boolShowExtendBar) {
  const std::pair<const char*, Toggle*> toggles[] = {
      {"Line", LineButton.get()},     {"Stamp", StampButton.get()}, {"Fill", FillButton.get()},
      {"Eraser", EraserButton.get()}, {"Text", TextButton.get()},
  };
  bool any = false;
  // First pass: all lit toggles go off, so the second never has two on at once. A tool that is
  // already on goes off and on again. From Fill to "Line", Fill goes off here and Line comes on
  // below.
  for (const auto& [name, toggle] : toggles) {
    if (toggle == nullptr) continue;
    any = true;
    if (!toggle->isOn()) continue;
    // The group keeps one toggle on; here all may go off.
    ToggleGroup* group = toggle->group();
    const bool allowed = group != nullptr && group->allowSwitchOff();
    if (group != nullptr) group->setAllowSwitchOff(true);
    toggle->setIsOn(false);
    // Puts back the group's own rule, so one that already allowed all toggles off keeps allowing
    // it.
    if (group != nullptr) group->setAllowSwitchOff(allowed);
  }
  for (const auto& [name, toggle] : toggles)
    if (toggle != nullptr && ActiveTool == name) toggle->setIsOn(true);
  // This asks whether toggles exist, not whether the name matched one. Without them, only these
  // three tools are switched directly; other names leave the drawing mode alone.
  if (!any) {
    if (DrawerMain* dm = DrawerMain::Instance()) {
      if (ActiveTool == "Line") dm->ChangeDrawingModeToLine(true);
      if (ActiveTool == "Fill") dm->ChangeDrawingModeToFill(true);
      if (ActiveTool == "Eraser") dm->ChangeDrawingModeToEraser(true);
    }
  }
  if (ShowExtendBar* bar = ShowExtendBar::Instance()) bar->SetShown(boolShowExtendBar);
}

void WindowManager::SetLineTextures(const TexturePtr& tex) {
  for (const Ref<Node>& preview : GuiLineTextures)
    if (Node* n = preview.get())
      if (auto* img = n->getComponent<Image>()) {
        if (tex == nullptr) {
          img->setSprite(nullptr);
          continue;
        }
        // A texture of several tiles side by side shows its first.
        const float side = static_cast<float>(std::min(tex->width(), tex->height()));
        img->setSprite(Sprite::create(tex, Rect{0, 0, side, side}, {0.5f, 0.5f}));
      }
}

void WindowManager::SetLineSizePercentage(int percentage) {
  lineSizePercentage_ = percentage;
  // 50 percent gives a scale of 0.5 in width and height; depth stays 1.
  const float s = static_cast<float>(percentage) / 100.0f;
  for (const Ref<Node>& preview : GuiLineTextures)
    if (Node* n = preview.get()) n->setLocalScale({s, s, 1});
  // Entries with an empty toggle are skipped, so the one found can be used without another test.
  // On a tie the earlier entry stays: for 75, with buttons at 50 and 100, the one listed first is
  // lit.
  const LineSizeButton* nearest = nullptr;
  for (const LineSizeButton& b : lineSizeButtons)
    if (b.toggle.get() != nullptr &&
        (nearest == nullptr ||
         std::abs(b.percentage - percentage) < std::abs(nearest->percentage - percentage)))
      nearest = &b;
  // Without notifying, so a size of 60 that lights the 50 button isn't replaced by 50 through that
  // button's own listener.
  if (nearest != nullptr) nearest->toggle.get()->setIsOnWithoutNotify(true);
  if (auto* brush = world().findObjectOfType<LineDrawer>(true))
    brush->LineThicknessRelativePercentage(percentage);
}

}  // namespace cb
