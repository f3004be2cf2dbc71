// Recording stand-ins for the parts above the drawing core and the page loader, so a test can
// see what the lower layers ask of them and answer for them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drawing/i_advertising_banner.h"
#include "drawing/i_boundary_map_source.h"
#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_color_bars.h"
#include "drawing/i_popups.h"
#include "drawing/i_screen_flow.h"
#include "platform/core/node.h"
#include "platform/core/world.h"

namespace cb {

// Every call, by name, with its argument when it has one ("ShowSelectBar stampbar").
struct CallJournal {
  // Calls stay in the order they arrive, so a test can compare the whole list as well as count
  // entries. The list is public, and a test may clear it between two phases.
  std::vector<std::string> calls;
  void note(std::string call) { calls.push_back(std::move(call)); }
  // Compares whole entries, argument included: after ShowSelectBar("stampbar"), counting
  // "ShowSelectBar" gives 0 and counting "ShowSelectBar stampbar" gives 1.
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const auto& c : calls)
      n += c == call ? 1 : 0;
    return n;
  }
};

struct FakeColorBars : Component, IColorBars, CallJournal {
  void RebuildColorBar() override { note("RebuildColorBar"); }
  void ActivateRainbowTool(bool on) override {
    note(std::string("ActivateRainbowTool ") + (on ? "on" : "off"));
  }
  void RegisterColorScrollPosition() override { note("RegisterColorScrollPosition"); }
  void ResetColorBar() override { note("ResetColorBar"); }
  void ShowColorScrollExample() override { note("ShowColorScrollExample"); }
  void LoadColorHystory(const std::string& name) override { note("LoadColorHystory " + name); }
  void SetExtendBarShown(bool shown) override {
    note(std::string("SetExtendBarShown ") + (shown ? "on" : "off"));
  }
  bool IsExtendBarShown() const override { return extendBarShown; }
  void ShowSelectBar(const std::string& bar) override { note("ShowSelectBar " + bar); }
  bool extendBarShown = false;
};

struct FakeScreenFlow : Component, IScreenFlow, CallJournal {
  bool canvasShown = false;
  void ShowColoringCanvasBackground(bool on) override {
    note(std::string("ShowColoringCanvasBackground ") + (on ? "on" : "off"));
  }
  bool IsCanvasScreenShown() const override { return canvasShown; }
  void SwitchToPage(ScreenType screen) override {
    note("SwitchToPage " + std::string(screenTypeName(screen)));
  }
  void ActivateDrawingToolButton(const std::string& tool, bool) override {
    note("ActivateDrawingToolButton " + tool);
  }
  void SetButtonbackgroundsOnWhiteColor(bool) override {}
  void ShowStampScrollExample() override { note("ShowStampScrollExample"); }
  void ShowTextScrollExample() override { note("ShowTextScrollExample"); }
};

struct FakePopups : Component, IPopups, CallJournal {
  // Stays as the test set it: CloseAllPopups notes its call but leaves this true, so a test that
  // wants the popup gone must reset it.
  bool open = false;
  bool IsPopupOpen() const override { return open; }
  void ShowColorPicker(bool) override { note("ShowColorPicker"); }
  void ShowClearPopup(bool) override { note("ShowClearPopup"); }
  void CloseAllPopups() override { note("CloseAllPopups"); }
  void ShowZoomExplain(bool) override { note("ShowZoomExplain"); }
};

struct FakeSizeListener : Component, ICanvasSizeListener {
  std::function<void(int)> onChange;
  void canvasSizeChanged(int canvasHeight) override {
    // Calling an empty std::function throws, so a test that doesn't care about the height can
    // leave onChange unset.
    if (onChange) onChange(canvasHeight);
  }
};

struct FakeBanner : Component, IAdvertisingBanner {
  // The height this banner reports; the test may change it between calls.
  float permille = 0;
  std::function<void(int)> onChange;
  float BannerHeightPermille() const override { return permille; }
  void canvasSizeChanged(int canvasHeight) override {
    if (onChange) onChange(canvasHeight);
  }
};

// Answers a map the test owns.
struct FakeBoundaryMap : Component, IBoundaryMapSource {
  // Not owned: the vector must outlive every reader of the answer. Until the test sets it, the
  // answer is null.
  const std::vector<uint8_t>* map = nullptr;
  const std::vector<uint8_t>* BoundaryMap() const override { return map; }
};

// Adds a fake on a node of its own.
template <class Fake>
Fake* addFake(World& world, const char* name) {
  // The new node holds the component; the pointer returned is for access and must not be deleted.
  return world.createNode(name)->addComponent<Fake>();
}

}  // namespace cb
