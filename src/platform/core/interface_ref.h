// Weak handle to the component that answers an interface a lower layer declares. get()
// answers nullptr while none is set and once that component is destroyed, so a caller can
// always fall back to its neutral answer.
#pragma once

#include "platform/core/node.h"

namespace cb {

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class C>
  InterfaceRef(C* component)  // NOLINT(google-explicit-constructor)
      : owner_(component != nullptr ? component->template ref<Component>() : Ref<Component>()),
        answer_(component) {}

  I* get() const { return owner_.get() != nullptr ? answer_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Ref<Component> owner_;
  I* answer_ = nullptr;
};

}  // namespace cb
