// Multicast notification. Listeners run synchronously, in the order they were added.
// Adding or removing from another thread, or from inside a listener, is safe; a call runs the
// list as it was when the call began. Adding and removing cost about the same whatever the
// number of listeners (a thousand stamps each listen to the zoom): the list a call runs is
// made again only for a call after a change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace cb {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  Signal() = default;
  // A copy takes the listeners over, as a copied template keeps its bindings.
  Signal(const Signal& o) {
    std::lock_guard guard(o.lock_);
    copyFrom(o);
  }
  Signal& operator=(const Signal& o) {
    if (this == &o) return *this;
    std::scoped_lock guard(lock_, o.lock_);
    copyFrom(o);
    return *this;
  }

  Id add(Listener fn) {
    std::lock_guard guard(lock_);
    // Ids grow with the list, so a removal finds its slot by bisection.
    const Id id = nextId_++;
    slots_.push_back({id, std::make_shared<const Listener>(std::move(fn))});
    snapshot_.reset();
    return id;
  }

  bool remove(Id id) {
    std::lock_guard guard(lock_);
    const auto at = std::lower_bound(slots_.begin(), slots_.end(), id,
                                     [](const Slot& s, Id want) { return s.id < want; });
    if (at == slots_.end() || at->id != id || !at->fn) return false;
    at->fn.reset();
    ++removed_;
    // Removed slots are dropped once they are half the list: each removal costs a constant.
    if (removed_ * 2 > slots_.size()) {
      std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
      removed_ = 0;
    }
    snapshot_.reset();
    return true;
  }

  void clear() {
    std::lock_guard guard(lock_);
    slots_.clear();
    removed_ = 0;
    snapshot_.reset();
  }
  size_t size() const {
    std::lock_guard guard(lock_);
    return slots_.size() - removed_;
  }
  bool empty() const { return size() == 0; }

  void operator()(Args... args) const { invoke(args...); }
  void invoke(Args... args) const {
    const std::shared_ptr<const Listeners> list = listeners();
    for (const auto& fn : *list)
      (*fn)(args...);
  }

 private:
  struct Slot {
    Id id;
    std::shared_ptr<const Listener> fn;  // empty once removed
  };
  using Listeners = std::vector<std::shared_ptr<const Listener>>;

  std::shared_ptr<const Listeners> listeners() const {
    std::lock_guard guard(lock_);
    if (!snapshot_) {
      auto list = std::make_shared<Listeners>();
      list->reserve(slots_.size() - removed_);
      for (const Slot& s : slots_)
        if (s.fn) list->push_back(s.fn);
      snapshot_ = std::move(list);
    }
    return snapshot_;
  }
  void copyFrom(const Signal& o) {
    slots_ = o.slots_;
    removed_ = o.removed_;
    nextId_ = o.nextId_;
    snapshot_.reset();
  }

  mutable std::mutex lock_;
  std::vector<Slot> slots_;
  size_t removed_ = 0;
  Id nextId_ = 1;
  mutable std::shared_ptr<const Listeners> snapshot_;
};

}  // namespace cb
