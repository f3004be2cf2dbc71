// The World: every live display object, the clocks, the input of the frame and the frame loop.
//
// Each frame, in this order: the backend reads input; update() of every enabled component on
// an active node, in creation order (start() first, once); the routines that are due; the
// tickers (tweens); then the backend renders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"

namespace cb {

struct RoutineState;

struct Time {
  double time = 0;                  // scaled seconds since start
  double deltaTime = 0;             // scaled seconds of this frame
  double unscaledTime = 0;          // seconds since start, ignoring the time scale
  double unscaledDeltaTime = 0;     // seconds of this frame, ignoring the time scale
  double realtimeSinceStartup = 0;  // wall clock (fixed steps when headless)
  float timeScale = 1;
  int64_t frameCount = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The live world (one per process; tests make their own).
  static World& current();
  static bool exists();

  // ---- objects ----
  Node* createNode(std::string name, Node* parent = nullptr);
  // Deep copy of a template with all its components, under `parent` (nullptr: a root).
  Node* instantiate(const Node& original, Node* parent = nullptr);
  void destroy(Node* node);
  void destroy(Component* component);
  // Destroys every node that is not persistent (a reload of the screen layout).
  void destroyNonPersistent();
  void destroyAll();

  std::vector<Node*> roots() const;
  // First node with this name (active ones only unless includeInactive).
  Node* find(std::string_view name, bool includeInactive = false) const;
  Node* findWithTag(std::string_view tag) const;  // first active node with the tag
  // The first active node, in hierarchy order, whose name begins with the prefix.
  Node* findNamePrefix(std::string_view prefix) const;
  std::vector<Node*> findAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  // Changes whenever a component is added, and differs between worlds: a list of components
  // found while it stays the same lacks none added since (destroyed ones say so themselves).
  uint64_t componentGeneration() const { return componentGeneration_; }

  // ---- frame ----
  // Advances the clocks by one frame of `realDelta` seconds; `realtime` is the wall clock
  // (headless: the sum of the fixed steps). Then updates, routines and tickers.
  void step(double realDelta, double realtime);
  void stepFixed() { step(1.0 / 30.0, time_.realtimeSinceStartup + 1.0 / 30.0); }
  const Time& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s; }

  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  // The screen the drawing is laid out on: the reference screen of a new drawing, or the one a
  // saved drawing was made on. Its pixels are the drawing's, whatever the window's size. Until
  // one is set it is the screen itself.
  const Screen& drawingScreen() const {
    return drawingScreen_.width > 0 ? drawingScreen_ : screen_;
  }
  void setDrawingScreen(Screen s) { drawingScreen_ = s; }
  bool hasDrawingScreen() const { return drawingScreen_.width > 0; }
  // Drawing (canvas world) to screen pixels, as the canvas camera shows it; identity until the
  // camera says otherwise.
  const Affine2& canvasView() const { return canvasView_; }
  void setCanvasView(const Affine2& m) {
    canvasView_ = m;
    canvasViewInverse_ = m.inverse();
  }
  Vec2 screenToCanvas(Vec2 p) const { return canvasViewInverse_.apply(p); }
  Vec3 screenToCanvas(Vec3 p) const {
    const Vec2 q = screenToCanvas(p.xy());
    return {q.x, q.y, p.z};
  }
  Vec2 canvasToScreen(Vec2 p) const { return canvasView_.apply(p); }
  SystemInfo& device() { return device_; }
  const SystemInfo& device() const { return device_; }
  // The graphics device rendering this world (nothing when none was made).
  class GraphicsDevice* graphics() const {
    return graphics_;
  }
  void setGraphics(class GraphicsDevice* g) { graphics_ = g; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Asked by the app (the back key on the index, a script's `quit`).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void sendApplicationPause(bool paused);
  void sendApplicationFocus(bool focused);

  // ---- routines ----
  RoutineHandle startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  size_t routineCount() const;

  // ---- tickers: per-frame work after the routines (tweens). A ticker returns false when
  // it is finished; it also ends when its owner is destroyed. ----
  using Ticker = std::function<bool(const Time&)>;
  void addTicker(Ref<Component> owner, Ticker ticker);
  size_t tickerCount() const { return tickers_.size(); }

  // Per-type state of the single-instance controllers.
  struct SingletonSlot {
    std::mutex lock;
    Ref<Component> instance;
    bool applicationIsQuitting = false;
  };
  SingletonSlot& singletonSlot(std::type_index type);

  // Per-world state of the app, one value per type, made on first use. What would otherwise
  // be process-wide lives here, so each world starts from fresh state.
  template <class T>
  T& state();
  // The state of the current world; without a world, one process-wide value.
  template <class T>
  static T& currentState();

 private:
  friend class Node;
  friend class Component;
  friend struct Routine::promise_type;
  friend class RoutineHandle;

  void registerComponent(Component& c);
  void awakeAndEnable(Node& root);
  void enableTree(Node& n, bool on);
  void destroyTree(Node& n);
  void destroyComponentNow(Component& c);
  Node* cloneTree(const Node& src, Node* parent, CloneMap& map, std::vector<Component*>& made);
  void runRoutines();
  void resume(const std::shared_ptr<RoutineState>& s);
  void finish(RoutineState& s);

  std::vector<std::shared_ptr<Node>> roots_;
  std::vector<std::weak_ptr<Component>> components_;  // creation order
  size_t componentsAfterSweep_ = 0;                   // entries left by the last sweep
  uint64_t componentGeneration_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  RoutineState* running_ = nullptr;
  struct TickerEntry {
    Ref<Component> owner;
    Ticker fn;
  };
  std::vector<TickerEntry> tickers_;
  std::mutex singletonMapLock_;
  std::unordered_map<std::type_index, std::unique_ptr<SingletonSlot>> singletons_;
  std::mutex statesLock_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  Time time_;
  Input input_;
  Screen screen_;
  Screen drawingScreen_{0, 0, 0};
  Affine2 canvasView_, canvasViewInverse_;
  SystemInfo device_;
  class GraphicsDevice* graphics_ = nullptr;
  int targetFrameRate_ = 60;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

template <class T>
T& World::state() {
  std::lock_guard lock(statesLock_);
  std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

template <class T>
T& World::currentState() {
  if (exists()) return current().state<T>();
  static T outsideAnyWorld;
  return outsideAnyWorld;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& w : components_) {
    auto c = w.lock();
    if (!c || c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get()))
      if (includeInactive || c->node().activeInHierarchy()) out.push_back(t);
  }
  return out;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (const auto& w : components_) {
    auto c = w.lock();
    if (!c || c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get()))
      if (includeInactive || c->node().activeInHierarchy()) return t;
  }
  return nullptr;
}

}  // namespace cb
