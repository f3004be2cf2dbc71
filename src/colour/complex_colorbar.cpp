#include "colour/complex_colorbar.h"

#include "colour/color_history_notation.h"
#include "colour/push_down.h"
#include "colour/show_extend_bar.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "platform/core/log.h"
#include "platform/io/preferences.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace cb {
namespace {

// A missing node or Image reads as Color::clear(), so callers need no null check of their own.
Color imageColor(const Node* n) {
  const Image* image = n != nullptr ? n->getComponent<Image>() : nullptr;
  return image != nullptr ? image->color() : Color::clear();
}

// The active pencils below a node, in layout order.
std::vector<PushDown*> pencilsUnder(const Ref<Node>& parent) {
  Node* p = parent.get();
  return p != nullptr ? p->getComponentsInChildren<PushDown>(false) : std::vector<PushDown*>{};
}

}  // namespace

void ComplexColorbar::start() {
  // Measured before history pencils widen the strip; ResetColorBar goes back to this value.
  baseColorPencilContainerWidth = contentWidth();
}

float ComplexColorbar::contentWidth() const {
  Node* c = coloringPencilsContainer.get();
  return c != nullptr ? rectOf(*c).size().x : 0.0f;
}

void ComplexColorbar::setContentWidth(float w) {
  if (Node* c = coloringPencilsContainer.get()) rectOf(*c).setSizeWithCurrentAnchors(0, w);
}

bool ComplexColorbar::brushPaintsRainbow() const {
  const LineDrawer* brush = lineDrawObject.get();
  return brush != nullptr && brush->useRainbow;
}

// The container is activated first because raiseLater gives up on a pencil that is not active in
// the hierarchy.
void ComplexColorbar::raise(Node* pencil) {
  if (pencil == nullptr) return;
  if (Node* c = coloringPencilsContainer.get()) c->setActive(true);
  startRoutine(raiseLater(pencil->ref()));
}

// Takes a Ref, not a pointer: the pencil can be destroyed during the 0.2 seconds, for example by
// ResetColorBar.
Routine ComplexColorbar::raiseLater(Ref<Node> pencil) {
  co_await Seconds{0.2};
  Node* p = pencil.get();
  if (p == nullptr || !p->activeInHierarchy()) co_return;
  if (auto* push = p->getComponent<PushDown>()) push->doPush();
}

// ---- choosing ----

void ComplexColorbar::SelectPrimaryColor(const Node* pencil) {
  if (DrawerMain* dm = links.drawer.get()) dm->ChangeCurColor(pencil);
}

void ComplexColorbar::SelectNewColorFromHistory(const Node* colorButton) {
  if (DrawerMain* dm = links.drawer.get()) dm->ChangeCurColor(colorButton);
}

void ComplexColorbar::SelectNewColorFromTintSelector(const Node* colorButton) {
  if (colorButton == nullptr || colorButton->getComponent<Image>() == nullptr) return;
  const Color chosen = imageColor(colorButton);
  if (DrawerMain* dm = links.drawer.get()) dm->ChangeCurColor(colorButton);
  if (ShowExtendBar* bar = links.extendBar.get()) bar->SetShown(false);
  AddColorToHystory(chosen, true);
}

void ComplexColorbar::ToggleHistoryPrimaryColorbar() {
  Animator* a = historyPrimaryColorsAnimator.get();
  const bool primary = a != nullptr && !a->getBool("showPrimary");
  if (a != nullptr) a->setBool("showPrimary", primary);
  if (ShowExtendBar* bar = links.extendBar.get()) bar->ShowExtendBarColor(primary);
}

// ---- history ----

void ComplexColorbar::AddColorToHystory(Color color, bool doShowAsActive) {
  // A colour already among the active history pencils is raised instead of added again, whatever
  // doShowAsActive says. Otherwise the mother pencil is cloned in as first sibling, which keeps
  // the newest colour in front, and the strip grows by one pencil width.
  bool found = false;
  for (PushDown* p : pencilsUnder(historyPencilsContainer)) {
    if (p->node().name() == kHistoryName && imageColor(&p->node()) == color) {
      raise(&p->node());
      found = true;
      break;
    }
  }
  if (!found) {
    Node* mother = motherHistoryPencil.get();
    Node* container = historyPencilsContainer.get();
    if (mother == nullptr || container == nullptr) return;
    Node* pencil = world().instantiate(*mother, container);
    pencil->setActive(true);
    pencil->setName(kHistoryName);
    pencil->setAsFirstSibling();
    if (auto* image = pencil->getComponent<Image>()) image->setColor(color);
    pencil->setLocalScale({1, 1, 1});
    if (doShowAsActive) raise(pencil);
    setContentWidth(contentWidth() + kPencilWidth);
  }
  RegisterColorScrollPosition();
  if (ScrollView* s = pencilScrollRect.get()) s->setHorizontalNormalizedPosition(0);
  RegisterColorScrollPosition();
}

std::vector<Color> ComplexColorbar::HistoryColors() const {
  std::vector<Color> out;
  // Layout order is newest first, the order the stored notation expects.
  for (PushDown* p : pencilsUnder(coloringPencilsContainer))
    if (p->node().name() == kHistoryName) out.push_back(imageColor(&p->node()));
  return out;
}

void ComplexColorbar::SaveColorHistory(const std::string& coloringPageName) {
  const std::vector<Color> colors = HistoryColors();
  // An empty history leaves a previously stored value as it is.
  if (colors.empty()) return;
  const std::string value = ColorHistoryNotation::Encode(colors);
  if (value.size() > 1) preferences().setString(ColorHistoryNotation::Key(coloringPageName), value);
}

void ComplexColorbar::LoadColorHystory(const std::string& coloringPageName) {
  const std::string key = ColorHistoryNotation::Key(coloringPageName);
  Preferences& prefs = preferences();
  if (!prefs.hasKey(key)) return;
  std::vector<Color> colors = ColorHistoryNotation::Decode(prefs.getString(key));
  std::reverse(colors.begin(), colors.end());  // oldest first: each goes in as the first child
  Color last = Color::white();
  for (const Color& c : colors) {
    AddColorToHystory(c, c == colors.back());
    last = c;
  }
  if (DrawerMain* dm = links.drawer.get()) dm->ChangeCurColor(last);
}

// ---- the strip ----

void ComplexColorbar::InitColorBar() {
  if (Node* c = coloringPencilsContainer.get()) c->setActive(true);
}

void ComplexColorbar::RebuildColorBar() {
  if (Node* c = coloringPencilsContainer.get()) c->setActive(true);
  if (Animator* a = historyPrimaryColorsAnimator.get()) a->setBool("showPrimary", false);
  DrawerMain* dm = links.drawer.get();
  if (dm == nullptr) return;
  ScrollView* scroll = pencilScrollRect.get();
  if (dm->activeDrawingMode == DrawingModes::line && brushPaintsRainbow()) {
    raise(rainbowPencil.get());
    if (scroll != nullptr) scroll->setHorizontalNormalizedPosition(0);
    return;
  }
  if (dm->activeDrawingMode == DrawingModes::erase || dm->activeDrawingMode == DrawingModes::stamp)
    return;
  for (PushDown* p : pencilsUnder(coloringPencilsContainer))
    if (p->isActiveColor && imageColor(&p->node()) == dm->curColor) raise(&p->node());
  if (scroll != nullptr) scroll->setHorizontalNormalizedPosition(ColorScrollPosition);
}

void ComplexColorbar::ResetColorBar() {
  setContentWidth(baseColorPencilContainerWidth);
  // At once: a history load that follows must not find them.
  if (Node* c = coloringPencilsContainer.get()) {
    std::vector<Ref<Node>> history;
    for (PushDown* p : c->getComponentsInChildren<PushDown>(true))
      if (p->node().name() == kHistoryName) history.push_back(p->node().ref());
    for (const Ref<Node>& n : history)
      world().destroy(n.get());
  }
  if (DrawerMain* dm = links.drawer.get()) dm->ChangeCurColor(startColorPencil.get());
  raise(startColorPencil.get());
  if (ScrollView* s = pencilScrollRect.get()) s->setHorizontalNormalizedPosition(0);
  ColorScrollPosition = 0;
}

void ComplexColorbar::ActivateRainbowTool(bool boolActive) {
  ScrollView* scroll = pencilScrollRect.get();
  if (!brushPaintsRainbow() && scroll != nullptr)
    scroll->setHorizontalNormalizedPosition(ColorScrollPosition);
  // Read before the width changes, so the test on hiding uses where the user was, not where the
  // narrower strip ends up.
  const float p = scroll != nullptr ? scroll->horizontalNormalizedPosition() : 0.0f;
  Node* rainbow = rainbowPencil.get();
  if (rainbow == nullptr) return;
  if (boolActive) {
    // Returning when already shown keeps the strip from widening twice; the hiding branch guards
    // its narrowing the same way.
    if (rainbow->activeSelf()) return;
    rainbow->setActive(true);
    setContentWidth(contentWidth() + kPencilWidth);
    // Near the start the strip stays put and the rainbow pencil comes into view; further along,
    // the offset makes up for the added width.
    if (scroll != nullptr && scroll->horizontalNormalizedPosition() > 0.02f) {
      scroll->setHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() +
                                              verspringingScrollrectBijVerwijderingRainbow);
      RegisterColorScrollPosition();
    }
  } else {
    if (!rainbow->activeSelf()) return;
    rainbow->setActive(false);
    setContentWidth(contentWidth() - kPencilWidth);
    if (scroll == nullptr) return;
    if (p < 0.01f) {
      scroll->setHorizontalNormalizedPosition(0);
    } else {
      scroll->setHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() -
                                              verspringingScrollrectBijVerwijderingRainbow);
      RegisterColorScrollPosition();
    }
  }
}

void ComplexColorbar::RegisterColorScrollPosition() {
  if (ScrollView* s = pencilScrollRect.get())
    ColorScrollPosition = s->horizontalNormalizedPosition();
}

void ComplexColorbar::ShowColorScrollExample() {
  // Asked again while it runs (a page opened quickly after another), it still runs once.
  if (ColorScrollShown || !demonstration_.done()) return;
  demonstration_ = startRoutine(scrollExample());
}

Routine ComplexColorbar::scrollExample() {
  co_await Seconds{0.1};
  // Fetched again after each wait, since the view may have gone meanwhile.
  ScrollView* s = pencilScrollRect.get();
  if (s == nullptr) co_return;
  s->setNormalizedPosition({0.4f, 0});
  // Holds for 2.3 seconds, the 0.3 before the fling and the 2 after it, then drops to 0.08.
  s->setDecelerationRate(0.7f);
  co_await Seconds{0.3};
  if ((s = pencilScrollRect.get()) == nullptr) co_return;
  s->setVelocity({1400, 0});
  ColorScrollShown = true;
  co_await Seconds{2};
  if ((s = pencilScrollRect.get()) != nullptr) s->setDecelerationRate(0.08f);
  log("ComplexColorbar: scroll demonstration done");
}

}  // namespace cb
