/*
 * Averages the frame time and shows it as one line of text. build makes a canvas whose root
 * carries the component and whose child line holds both labels; hiding switches off the line
 * alone, so update goes on averaging and still hears the toggle key. While the line is shown,
 * update also refits it to a changed screen height, refreshes the text and logs it.
 */
#include "shell/fps_hud.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "shell/show_dpi.h"

namespace cb {

FPSHud* FPSHud::build(World& world) {
  Node* root = world.createNode("FPSHud");
  auto* canvas = root->addComponent<UICanvas>();
  canvas->setSortingOrder(200);  // over the wait panel too
  auto* hud = root->addComponent<FPSHud>();
  Node* n = world.createNode("FPSHudText", root);
  auto* l = n->addComponent<Label>();
  l->setFont("DejaVu Sans");
  l->setColor({0, 0, 0.5f, 1});
  l->setAlignment(TextAnchor::UpperLeft);
  l->setRaycastTarget(false);
  // The screen's density at the same line's right end, shown and hidden with it.
  Node* d = world.createNode("showDPI", n);
  auto* dl = d->addComponent<Label>();
  dl->setFont("DejaVu Sans");
  dl->setColor({0, 0, 0.5f, 1});
  dl->setAlignment(TextAnchor::UpperRight);
  dl->setRaycastTarget(false);
  d->addComponent<showDPI>();
  hud->line = n->ref();
  hud->label = l->ref<Label>();
  hud->dpiLabel = dl->ref<Label>();
  hud->fitToScreen();
  n->setActive(false);
  return hud;
}

// 0.02 gives "20.0 ms (50 fps)"; a time of zero or less gives 0 fps instead of a division by zero.
std::string FPSHud::textFor(float frameTime) {
  char buf[64];
  const double fps = frameTime > 0 ? 1.0 / static_cast<double>(frameTime) : 0.0;
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(frameTime) * 1000.0,
                fps);
  return buf;
}

bool FPSHud::shown() const {
  const Node* n = line.get();
  return n != nullptr && n->activeSelf();
}

void FPSHud::setShown(bool on) {
  if (Node* n = line.get()) n->setActive(on);
  // The first log line after a toggle comes a second later.
  nextLogAt_ = world().time().realtimeSinceStartup + 1;
}

void FPSHud::fitToScreen() {
  height_ = world().screen().height;
  // Two hundredths of the height, rounded down: 1080 gives 21.
  const int size = height_ * 2 / 100;
  if (Node* n = line.get())
    rectOf(*n).set({0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, static_cast<float>(size)});
  if (Label* l = label.get()) l->setFontSize(size);
  if (Label* l = dpiLabel.get()) {
    rectOf(l->node()).stretch();
    l->setFontSize(size);
  }
}

void FPSHud::update() {
  const Time& time = world().time();
  // Moves a tenth of the way to the newest frame. From 0, steady 20 ms frames give 2 ms, then 3.8
  // ms.
  t_ += (static_cast<float>(time.unscaledDeltaTime) - t_) * 0.1f;
  if (world().input().keyDown(kToggleKey, false)) setShown(!shown());
  if (!shown()) return;
  if (world().screen().height != height_) fitToScreen();
  const std::string text = textFor(t_);
  if (Label* l = label.get()) l->setText(text);
  if (time.realtimeSinceStartup >= nextLogAt_) {
    log("FPSHud: " + text);
    nextLogAt_ = time.realtimeSinceStartup + 1;
  }
}

}  // namespace cb
