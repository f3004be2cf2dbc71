#include "platform/core/world.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>

#include "platform/core/log.h"

namespace cb {

// Owns the coroutine frame from startRoutine() until finish() destroys it. Handles refer to it
// weakly, so they do not prolong its life.
struct RoutineState {
  Routine::Handle handle;
  std::weak_ptr<Component> owner;
  bool done = false;
  bool stopRequested = false;
  int running = 0;  // >0 while its body executes
};

namespace {
World* gCurrent = nullptr;
// Generations count over all worlds, so that no two worlds share one.
std::atomic<uint64_t> gComponentGenerations{0};

// Both checks count: a destroyed component can still be held by a shared pointer elsewhere.
bool ownerAlive(const RoutineState& s) {
  auto o = s.owner.lock();
  return o && !o->destroyed();
}
}  // namespace

World::World() {
  if (gCurrent != nullptr) logWarning("World: a second world replaces the current one");
  gCurrent = this;
}

World::~World() {
  tearingDown_ = true;
  // A teardown callback that throws must not leave a destructor; what it left behind goes with
  // the members.
  try {
    destroyAll();
  } catch (const std::exception& e) {
    logError(std::string("World: teardown stopped by an exception: ") + e.what());
  } catch (...) {
    logError("World: teardown stopped by an exception");
  }
  for (auto& s : routines_)
    finish(*s);
  routines_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

World& World::current() {
  if (gCurrent == nullptr) {
    logError("World: no world exists");
    std::abort();
  }
  return *gCurrent;
}

bool World::exists() {
  return gCurrent != nullptr;
}

// ---- objects ----

Node* World::createNode(std::string name, Node* parent) {
  auto n = std::make_shared<Node>(*this, std::move(name));
  Node* raw = n.get();
  // A destroyed parent is treated like none: the node becomes a root.
  if (parent != nullptr && !parent->destroyed()) {
    n->parent_ = parent;
    parent->children_.push_back(std::move(n));
  } else {
    roots_.push_back(std::move(n));
  }
  return raw;
}

void World::registerComponent(Component& c) {
  // Dead entries go whenever the list has doubled since the last sweep: it stays proportional
  // to the live components, and a sweep over thousands of stamps is not paid every 64 more.
  if (components_.size() >= std::max<size_t>(64, 2 * componentsAfterSweep_)) {
    std::erase_if(components_, [](const std::weak_ptr<Component>& w) { return w.expired(); });
    componentsAfterSweep_ = components_.size();
  }
  components_.push_back(c.weak_from_this());
  componentGeneration_ = ++gComponentGenerations;
}

// Works from the parent down. awake() runs once in a component's life; enabledCalled_ pairs each
// onEnable() with one onDisable(), so a repeated call does nothing.
void World::enableTree(Node& n, bool on) {
  // Children that are inactive themselves do not change state.
  std::vector<std::shared_ptr<Component>> comps = n.components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    if (on) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
      }
      // Checked again because awake() may have destroyed or disabled the component, or deactivated
      // the node.
      if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && n.activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  // Copied after the callbacks above, so children they added are included.
  std::vector<std::shared_ptr<Node>> kids = n.children_;
  for (auto& k : kids)
    if (k->active_ && !k->destroyed_) enableTree(*k, on);
}

void World::awakeAndEnable(Node& root) {
  if (root.activeInHierarchy()) enableTree(root, true);
}

// The order matters: callbacks run before destroyed_ is set, so they still see a live component.
// Routines are stopped last, which also catches one started from onDestroy().
void World::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
  if (c.awoken_) c.onDestroy();
  c.platformOnDestroy();
  c.destroyed_ = true;
  stopRoutines(c);
}

void World::destroyTree(Node& n) {
  std::vector<std::shared_ptr<Node>> kids = n.children_;
  std::vector<std::shared_ptr<Component>> comps = n.components_;
  for (auto& c : comps)
    destroyComponentNow(*c);
  n.destroyed_ = true;
  for (auto& k : kids)
    if (!k->destroyed_) destroyTree(*k);
}

void World::destroy(Node* node) {
  if (node == nullptr || node->destroyed_) return;
  // Erasing from the list below may drop the last other reference, while node is still used after
  // it.
  std::shared_ptr<Node> keep = node->shared_from_this();
  destroyTree(*node);
  auto& list = node->parent_ != nullptr ? node->parent_->children_ : roots_;
  std::erase_if(list, [node](const std::shared_ptr<Node>& p) { return p.get() == node; });
  node->parent_ = nullptr;
}

void World::destroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  std::shared_ptr<Component> keep = component->shared_from_this();
  destroyComponentNow(*component);
  if (component->node_ != nullptr)
    std::erase_if(component->node_->components_, [component](const std::shared_ptr<Component>& p) {
      return p.get() == component;
    });
}

void World::destroyNonPersistent() {
  // Only a root's own flag is read; its children share its fate.
  for (auto& r : std::vector<std::shared_ptr<Node>>(roots_))
    if (!r->persistent_) destroy(r.get());
}

void World::destroyAll() {
  // Asks for the list anew each time, so roots created by an onDestroy() are destroyed as well.
  while (!roots_.empty())
    destroy(roots_.back().get());
}

std::vector<Node*> World::roots() const {
  std::vector<Node*> out;
  for (const auto& r : roots_)
    out.push_back(r.get());
  return out;
}

namespace {
// Depth first, a parent before its children, until f returns true. An inactive node hides its
// whole subtree, which is why activeSelf() is enough here.
template <class F>
bool walk(const std::vector<std::shared_ptr<Node>>& list, bool includeInactive, F&& f) {
  for (const auto& n : list) {
    if (n->destroyed() || (!includeInactive && !n->activeSelf())) continue;
    if (f(*n)) return true;
    std::vector<std::shared_ptr<Node>> kids;
    for (size_t i = 0; i < n->childCount(); ++i)
      kids.push_back(n->child(i)->shared_from_this());
    if (walk(kids, includeInactive, f)) return true;
  }
  return false;
}
}  // namespace

Node* World::find(std::string_view name, bool includeInactive) const {
  Node* found = nullptr;
  walk(roots_, includeInactive, [&](Node& n) {
    if (n.name() != name) return false;
    found = &n;
    return true;
  });
  return found;
}

Node* World::findNamePrefix(std::string_view prefix) const {
  Node* found = nullptr;
  walk(roots_, false, [&](Node& n) {
    if (!n.name().starts_with(prefix)) return false;
    found = &n;
    return true;
  });
  return found;
}

Node* World::findWithTag(std::string_view tag) const {
  Node* found = nullptr;
  walk(roots_, false, [&](Node& n) {
    if (n.tag() != tag) return false;
    found = &n;
    return true;
  });
  return found;
}

std::vector<Node*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  walk(roots_, false, [&](Node& n) {
    if (n.tag() == tag) out.push_back(&n);
    return false;
  });
  return out;
}

// ---- cloning ----

Node* World::cloneTree(const Node& src, Node* parent, CloneMap& map,
                       std::vector<Component*>& made) {
  // The persistent flag is not carried over to the copy.
  auto n = std::make_shared<Node>(*this, src.name_);
  Node* raw = n.get();
  raw->tag_ = src.tag_;
  raw->layer_ = src.layer_;
  raw->active_ = src.active_;
  raw->localPosition_ = src.localPosition_;
  raw->localRotation_ = src.localRotation_;
  raw->localScale_ = src.localScale_;
  if (parent != nullptr) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(n));
  } else {
    roots_.push_back(std::move(n));
  }
  // Pairs each original with its copy, for onCloned() to look up once the tree is complete.
  map.nodes_[&src] = raw;
  for (const auto& c : src.components_) {
    if (c->destroyed_) continue;
    if (c->cloner_ == nullptr) {
      logError("World: a component of '" + src.name_ + "' cannot be copied");
      continue;
    }
    std::shared_ptr<Component> copy = c->cloner_(*c);
    copy->node_ = raw;
    // Handed on so that the copy can be copied in turn.
    copy->cloner_ = c->cloner_;
    Component* cr = copy.get();
    raw->components_.push_back(std::move(copy));
    registerComponent(*cr);
    map.components_[c.get()] = cr;
    made.push_back(cr);
  }
  for (const auto& k : src.children_)
    if (!k->destroyed_) cloneTree(*k, raw, map, made);
  return raw;
}

Node* World::instantiate(const Node& original, Node* parent) {
  CloneMap map;
  std::vector<Component*> made;
  Node* root = cloneTree(original, parent, map, made);
  // Waits for the full map, since a component may refer to a node copied later than itself. Only
  // then may awake() run, with the references in place.
  for (Component* c : made)
    c->onCloned(map);
  awakeAndEnable(*root);
  return root;
}

// ---- frame ----

void World::step(double realDelta, double realtime) {
  time_.frameCount++;
  time_.unscaledDeltaTime = realDelta;
  // With a time scale of 0.5, a real delta of 0.1 advances time by 0.05 and unscaledTime by 0.1.
  time_.deltaTime = realDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDelta;
  time_.realtimeSinceStartup = realtime;

  const size_t n = components_.size();
  // Callbacks can grow or compact the list, so it is read by index against both the first count
  // and the present size.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    std::shared_ptr<Component> c = components_[i].lock();
    if (!c || c->destroyed_ || !c->enabled_ || !c->node_->activeInHierarchy()) continue;
    if (!c->started_) {
      c->started_ = true;
      c->start();
      // start() may have destroyed or disabled its own component; otherwise update() follows in
      // the same frame.
      if (c->destroyed_ || !c->enabled_ || !c->node_->activeInHierarchy()) continue;
    }
    c->update();
  }

  runRoutines();

  const size_t t = tickers_.size();
  std::vector<size_t> finished;
  for (size_t i = 0; i < t; ++i) {
    TickerEntry& e = tickers_[i];
    if (!e.owner || !e.fn || !e.fn(time_)) finished.push_back(i);
  }
  // From the highest index down, so the others stay right: with 1 and 3 finished, 3 goes first and
  // 1 still names its entry.
  for (auto it = finished.rbegin(); it != finished.rend(); ++it)
    tickers_.erase(tickers_.begin() + static_cast<std::ptrdiff_t>(*it));
}

void World::addTicker(Ref<Component> owner, Ticker ticker) {
  tickers_.push_back({std::move(owner), std::move(ticker)});
}

void World::sendApplicationPause(bool paused) {
  // Reaches components on active nodes, including those that are disabled themselves.
  for (auto* c : findObjectsOfType<Component>())
    c->onApplicationPause(paused);
}

void World::sendApplicationFocus(bool focused) {
  for (auto* c : findObjectsOfType<Component>())
    c->onApplicationFocus(focused);
}

World::SingletonSlot& World::singletonSlot(std::type_index type) {
  // Guards only the lookup; callers then take the slot's own lock.
  std::lock_guard lock(singletonMapLock_);
  auto& slot = singletons_[type];
  if (!slot) slot = std::make_unique<SingletonSlot>();
  return *slot;
}

// ---- routines ----

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (owner.destroyed_) {
    h.destroy();
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = owner.weak_from_this();
  routines_.push_back(s);
  // Runs up to the first wait before returning, so the handle may already report done().
  resume(s);
  return RoutineHandle(s);
}

void World::resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || !s->handle) return;
  // Routines nest when a body starts another one; the outer one must be current again afterwards,
  // as awaiting a nested routine reads running_.
  RoutineState* prev = running_;
  running_ = s.get();
  s->running++;
  s->handle.promise().wait = {};
  s->handle.resume();
  s->running--;
  running_ = prev;
  if (s->handle.done() || s->stopRequested || !ownerAlive(*s)) finish(*s);
}

void World::finish(RoutineState& s) {
  s.stopRequested = true;
  if (s.running > 0) return;  // destroyed when its body returns to us
  s.done = true;
  if (s.handle) {
    Routine::Handle h = s.handle;
    // Cleared first: destroying the frame runs the destructors of its locals, which could lead
    // back here.
    s.handle = nullptr;
    h.destroy();
  }
}

void World::stopRoutines(const Component& owner) {
  for (auto& s : std::vector<std::shared_ptr<RoutineState>>(routines_)) {
    auto o = s->owner.lock();
    // The entry stays in routines_ until runRoutines() sweeps it, which is why routineCount()
    // skips those done.
    if (!o || o.get() == &owner) finish(*s);
  }
}

size_t World::routineCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

void World::runRoutines() {
  // A routine started during this pass has already run its first part and is not looked at again
  // until the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->done) continue;
    if (!ownerAlive(*s)) {
      finish(*s);
      continue;
    }
    const Routine::Wait& w = s->handle.promise().wait;
    bool due = true;
    switch (w.kind) {
      case Routine::Wait::Kind::None:
        break;
      case Routine::Wait::Kind::Frame:
        // A wait made in frame 10 stores 10 and is due in frame 11, even when made before this
        // pass.
        due = static_cast<double>(time_.frameCount) > w.until;
        break;
      case Routine::Wait::Kind::ScaledTime:
        // The slack absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which would
        // make a one-second wait a frame late.
        due = time_.time + 1e-9 >= w.until;
        break;
      case Routine::Wait::Kind::RealTime:
        due = time_.realtimeSinceStartup + 1e-9 >= w.until;
        break;
      case Routine::Wait::Kind::Other: {
        auto o = w.other.lock();
        // A nested routine stands later in the list, so when it ends in this pass, the one waiting
        // for it goes on next frame.
        due = !o || o->done;
        break;
      }
    }
    if (due) resume(s);
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

// ---- Routine and its promise ----

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// Swallowing the exception lets the coroutine reach its end, so resume() finishes it like a normal
// return and routines waiting for it carry on.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    logError(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    logError("Routine stopped by an exception");
  }
}

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
  wait = {Wait::Kind::Frame, static_cast<double>(World::current().time().frameCount), {}};
  return {false};
}

Routine::Suspend Routine::promise_type::await_transform(Seconds s) {
  wait = {Wait::Kind::ScaledTime, World::current().time().time + s.seconds, {}};
  return {false};
}

Routine::Suspend Routine::promise_type::await_transform(RealSeconds s) {
  wait = {Wait::Kind::RealTime, World::current().time().realtimeSinceStartup + s.seconds, {}};
  return {false};
}

Routine::Suspend Routine::promise_type::await_transform(const RoutineHandle& h) {
  if (h.done()) return {true};
  wait = {Wait::Kind::Other, 0, h.state()};
  return {false};
}

// Starts the nested routine under the same owner, so destroying that component stops both.
// Stopping just the outer one leaves the nested one running.
Routine::Suspend Routine::promise_type::await_transform(Routine&& nested) {
  World& w = World::current();
  RoutineState* self = w.running_;
  std::shared_ptr<Component> owner = self != nullptr ? self->owner.lock() : nullptr;
  if (!owner) return {false};
  RoutineHandle h = w.startRoutine(*owner, std::move(nested));
  // The nested body may have stopped this routine; suspending lets resume() finish it.
  if (self->stopRequested) return {false};
  return await_transform(h);
}

// ---- RoutineHandle ----

bool RoutineHandle::done() const {
  auto s = state_.lock();
  // An empty handle counts as done, as does one whose state has been swept.
  return !s || s->done;
}

// A routine that stops itself runs on to its next suspension, where resume() ends it.
void RoutineHandle::stop() {
  auto s = state_.lock();
  if (s && World::exists()) World::current().finish(*s);
}

}  // namespace cb
