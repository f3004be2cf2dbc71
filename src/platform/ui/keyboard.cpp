#include "platform/ui/keyboard.h"

#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/system_text_input.h"
#include "platform/ui/ui_canvas.h"

namespace cb {

namespace {

constexpr const char* kFieldName = "OnScreenKeyboard";

KeyboardField* fieldOf(World& world, bool create) {
  if (auto* f = world.findObjectOfType<KeyboardField>(true)) return f;
  if (!create) return nullptr;
  Node* root = world.createNode(kFieldName);
  root->setPersistent(true);
  return root->addComponent<KeyboardField>();
}

}  // namespace

void OnScreenKeyboard::finish() {
  if (status_ == Status::Visible) status_ = Status::Done;
}

void OnScreenKeyboard::cancel() {
  if (status_ == Status::Visible) status_ = Status::Canceled;
}

void OnScreenKeyboard::typeText(std::string_view utf8) {
  if (status_ != Status::Visible) return;
  for (char c : utf8) {
    // Line breaks end the text; other control characters are dropped.
    if (c == '\n' || c == '\r') {
      finish();
      return;
    }
    if (static_cast<unsigned char>(c) < 0x20) continue;
    text_ += c;
  }
}

void OnScreenKeyboard::backspace() {
  if (status_ != Status::Visible || text_.empty()) return;
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
    --i;
  text_.resize(i);
}

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::open(World& world, std::string text,
                                                         KeyboardType type) {
  KeyboardField* field = fieldOf(world, true);
  if (field->keyboard_) field->keyboard_->cancel();
  auto kb = std::make_shared<OnScreenKeyboard>();
  kb->text_ = std::move(text);
  kb->type_ = type;
  field->keyboard_ = kb;
  field->openedFrame_ = world.time().frameCount;
  field->show(true);
  return kb;
}

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::current(World& world) {
  KeyboardField* field = fieldOf(world, false);
  if (field == nullptr || !field->keyboard_ || !field->keyboard_->active()) return nullptr;
  return field->keyboard_;
}

bool KeyboardField::windowed() const {
  const GraphicsDevice* g = world().graphics();
  return g != nullptr && !g->headless();
}

void KeyboardField::awake() {
  // A canvas above every other, with a rounded field and a Done button along the top.
  auto* canvas = node().addComponent<UICanvas>();
  canvas->setSortingOrder(10000);
  Node* container = world().createNode("KeyboardPanel", &node());
  panel_ = container->ref();
  rectOf(*container).set({0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 150});
  Node* shadow = world().createNode("KeyboardShadow", container);
  rectOf(*shadow).stretch(0, -8, 0, 8);
  auto* sh = shadow->addComponent<Image>();
  sh->setRounded(36);
  sh->setColor({0.1f, 0.08f, 0.2f, 0.16f});
  Node* panel = world().createNode("KeyboardField", container);
  rectOf(*panel).stretch();
  auto* bg = panel->addComponent<Image>();
  bg->setRounded(36);
  bg->setColor({1, 1, 1, 0.98f});
  Node* text = world().createNode("KeyboardText", panel);
  rectOf(*text).stretch(40, 20, 220, 20);
  auto* label = text->addComponent<Label>();
  label->setFont("Quicksand");
  label->setFontSize(48);
  label->setWordWrap(false);
  label->setRichText(false);
  label->setAlignment(TextAnchor::MiddleLeft);
  label->setColor({0.2f, 0.2f, 0.28f, 1});
  label_ = label->ref<Label>();
  Node* done = world().createNode("KeyboardDone", panel);
  rectOf(*done).set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {180, 110});
  auto* dbg = done->addComponent<Image>();
  dbg->setRounded(55);
  dbg->setColor({0.36f, 0.72f, 0.45f, 1});
  auto* button = done->addComponent<Button>();
  button->onClick.add([this] {
    if (keyboard_) keyboard_->finish();
  });
  Node* doneLabel = world().createNode("KeyboardDoneLabel", done);
  rectOf(*doneLabel).stretch();
  auto* dl = doneLabel->addComponent<Label>();
  dl->setFont("Quicksand");
  dl->setFontSize(44);
  dl->setFontStyle(font_style::Bold);
  dl->setText("Done");
  show(false);
}

void KeyboardField::show(bool on) {
  if (Node* p = panel_.get()) p->setActive(on);
  if (!windowed()) return;
  if (on && !textInputStarted_) {
    // Input methods put their candidate window next to the field (window y runs down).
    RectInt area;
    if (Node* p = panel_.get()) {
      const Rect r = rectOf(*p).screenBounds();
      area = {static_cast<int>(r.x), world().screen().height - static_cast<int>(r.yMax()),
              static_cast<int>(r.width), static_cast<int>(r.height)};
    }
    SystemTextInput::start(area);
    textInputStarted_ = true;
  } else if (!on && textInputStarted_) {
    SystemTextInput::stop();
    textInputStarted_ = false;
  }
}

void KeyboardField::update() {
  auto kb = keyboard_;
  if (!kb) return;
  if (kb->active()) {
    const Input& in = world().input();
    const bool fresh = openedFrame_ == world().time().frameCount;
    for (const KeyPress& k : in.keysDown()) {
      if (k.key == "backspace") kb->backspace();
      if (k.key == "return" || k.key == "keypad enter") kb->finish();
      if (k.key == "escape") kb->cancel();
      if (k.key == "v" && k.ctrl && windowed()) {
        if (const std::string clip = SystemTextInput::clipboardText(); !clip.empty())
          kb->typeText(clip);
      }
    }
    // Text of the frame the keyboard opened in was meant for something else.
    if (!fresh && !in.textInput().empty()) {
      kb->typeText(in.textInput());
      if (!windowed()) kb->finish();  // a script's `type` line is the whole entry
    }
  }
  if (Label* l = label_.get()) l->setText(kb->text() + (kb->active() ? "|" : ""));
  if (!kb->active()) {
    keyboard_.reset();
    show(false);
  }
}

void KeyboardField::onDestroy() {
  if (keyboard_) keyboard_->cancel();
  show(false);
}

}  // namespace cb
