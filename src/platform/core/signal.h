// Multicast notification. Listeners run synchronously, in the order they were added.
// The listener list is swapped atomically (compare-and-swap), so adding or removing from
// another thread, or from inside a listener, is safe; a call runs the list as it was.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cb {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  Signal() : slots_(std::make_shared<const List>()) {}
  // A copy takes the listeners over, as a copied template keeps its bindings.
  Signal(const Signal& o) : slots_(o.slots_.load()), nextId_(o.nextId_.load()) {}
  Signal& operator=(const Signal& o) {
    slots_.store(o.slots_.load());
    nextId_.store(o.nextId_.load());
    return *this;
  }

  Id add(Listener fn) {
    const Id id = nextId_.fetch_add(1);
    auto cur = slots_.load();
    for (;;) {
      auto next = std::make_shared<List>(*cur);
      next->push_back({id, fn});
      if (slots_.compare_exchange_weak(cur, std::shared_ptr<const List>(std::move(next)))) break;
    }
    return id;
  }

  bool remove(Id id) {
    auto cur = slots_.load();
    for (;;) {
      auto next = std::make_shared<List>();
      for (const auto& s : *cur)
        if (s.id != id) next->push_back(s);
      if (next->size() == cur->size()) return false;
      if (slots_.compare_exchange_weak(cur, std::shared_ptr<const List>(std::move(next))))
        return true;
    }
  }

  void clear() { slots_.store(std::make_shared<const List>()); }
  size_t size() const { return slots_.load()->size(); }
  bool empty() const { return size() == 0; }

  void operator()(Args... args) const { invoke(args...); }
  void invoke(Args... args) const {
    const auto list = slots_.load();
    for (const auto& s : *list)
      s.fn(args...);
  }

 private:
  struct Slot {
    Id id;
    Listener fn;
  };
  using List = std::vector<Slot>;
  std::atomic<std::shared_ptr<const List>> slots_;
  std::atomic<Id> nextId_{1};
};

}  // namespace cb
