// Process-wide single instance per controller type: found among the live objects, or made.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace cb {

// The bare class name of T, without namespaces ("DrawerMain").
template <class T>
std::string typeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && d) ? d.get() : typeid(T).name();
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    World& w = World::current();
    World::SingletonSlot& slot = w.singletonSlot(typeid(T));
    // The name is demangled only for a log line or a new node: the cached answer costs no
    // string work.
    if (slot.applicationIsQuitting) {
      logWarning("[Singleton] Instance '" + typeName<T>() +
                 "' is al verwijderd. Zal geen nieuwe aanmaken - return null.");
      return nullptr;
    }
    std::lock_guard lock(slot.lock);
    if (Component* c = slot.instance.get()) return static_cast<T*>(c);
    auto found = w.findObjectsOfType<T>(true);
    if (!found.empty()) {
      slot.instance = found.front()->template ref<Component>();
      if (found.size() > 1)
        logError("[Singleton] Instance '" + typeName<T>() +
                 "' staat meerdere keren in de scene, probeer de scene te heropenen of verwijder "
                 "een instance.");
      return found.front();
    }
    Node* n = w.createNode("Manager " + typeName<T>());
    n->setPersistent(true);
    T* made = n->addComponent<T>();
    slot.instance = made->template ref<Component>();
    return made;
  }

  // A hook for subclasses.
  virtual void Init() {}

 protected:
  void platformOnDestroy() override {
    World& w = node().world();
    World::SingletonSlot& slot = w.singletonSlot(typeid(T));
    if (slot.instance.get() == this || !slot.instance) slot.applicationIsQuitting = true;
  }
};

// The live T of the current world, for the controllers that keep their own cached instance:
// found among the live objects on first use (never made) and kept in the world's slot for T.
template <class T>
T* cachedInstance() {
  if (!World::exists()) return nullptr;
  World& w = World::current();
  World::SingletonSlot& slot = w.singletonSlot(typeid(T));
  std::lock_guard lock(slot.lock);
  if (Component* c = slot.instance.get()) return static_cast<T*>(c);
  T* found = w.findObjectOfType<T>(true);
  if (found != nullptr) slot.instance = found->template ref<Component>();
  return found;
}

}  // namespace cb
