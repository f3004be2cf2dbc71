// Display objects (Node) and the components attached to them.
//
// A Node has a name, a tag, a render layer, an active flag, a parent and ordered children
// (sibling index = stacking order), and a local position, rotation (degrees about z) and
// scale. Nodes are owned by their parent (roots by the World); everything else holds weak
// handles (Ref<T>), so "does it still exist" is a cheap check. Destroying takes effect at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace cb {

class World;
class Node;
class Component;
class Renderer;
class Routine;
class RoutineHandle;

// Weak handle to a Node or a Component. get() answers nullptr once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  explicit Ref(const std::shared_ptr<T>& p) : w_(p) {}
  T* get() const {
    T* p = w_.lock().get();
    return (p != nullptr && !p->destroyed()) ? p : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { w_.reset(); }
  template <class U>
  Ref<U> as() const {
    return Ref<U>(std::dynamic_pointer_cast<U>(w_.lock()));
  }

 private:
  std::weak_ptr<T> w_;
};

// Answers the copies of objects inside a cloned template, so components can re-point
// references that lead into the template.
class CloneMap {
 public:
  Node* node(const Node* original) const;
  Component* component(const Component* original) const;
  template <class T>
  Ref<T> remap(const Ref<T>& r) const;

 private:
  friend class World;
  std::unordered_map<const Node*, Node*> nodes_;
  std::unordered_map<const Component*, Component*> components_;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // A copy (template instantiation) keeps the settings, not the attachment or lifecycle state;
  // the base's copy starts with no owner of its own.
  Component(const Component& o)
      : std::enable_shared_from_this<Component>(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Node& node() const { return *node_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T = Component>
  Ref<T> ref() {
    return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }

  // Starts a routine owned by this component; its first step runs before this returns.
  RoutineHandle startRoutine(Routine routine);
  void stopAllRoutines();

  // The rectangle, in screen pixels, that a tap aimed at this object should hit (used by
  // scripted `press`); nothing when the component has no on-screen extent.
  virtual std::optional<Rect> screenRect() const { return std::nullopt; }
  // This as something drawn, else nothing: cheaper than a dynamic_cast on every component of
  // the world each frame.
  virtual const Renderer* asRenderer() const { return nullptr; }

  // Lifecycle, called by the World.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  // After a template copy: re-point references into the template at its copy.
  virtual void onCloned(const CloneMap& /*map*/) {}

 protected:
  // Runs after onDestroy, for runtime base classes that must see every destruction.
  virtual void platformOnDestroy() {}

 private:
  friend class Node;
  friend class World;
  using Cloner = std::shared_ptr<Component> (*)(const Component&);
  Node* node_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroyed_ = false;
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  Node(World& world, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  World& world() const { return *world_; }
  Ref<Node> ref() { return Ref<Node>(shared_from_this()); }
  bool destroyed() const { return destroyed_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  void setLayerRecursively(int layer);
  bool persistent() const { return persistent_; }  // survives a reload of the screen layout
  void setPersistent(bool on) { persistent_ = on; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  // Hierarchy.
  Node* parent() const { return parent_; }
  // Moves this node under `parent` (nullptr: a root), as the last child. With
  // worldPositionStays the world position, rotation and scale are kept.
  void setParent(Node* parent, bool worldPositionStays = false);
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const;
  std::vector<Node*> children() const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  // Child by name, or a path of names separated by "/".
  Node* find(std::string_view path) const;
  bool isChildOf(const Node* ancestor) const;

  // Transform.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }  // degrees about z
  void setLocalRotation(float deg) { localRotation_ = deg; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Affine2 localMatrix() const;
  Affine2 localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().inverse(); }
  Vec3 position() const;  // world position; z is the sum of the local z values
  void setPosition(Vec3 worldPosition);
  float rotation() const;  // world rotation about z, degrees
  void setRotation(float worldDeg);
  Vec3 lossyScale() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Components.
  template <class T, class... A>
  T* addComponent(A&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  void attach(std::shared_ptr<Component> c, Component::Cloner cloner);
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool persistent_ = false;
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

// ---- templates ----

template <class T, class... A>
T* Node::addComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_shared<T>(std::forward<A>(args)...);
  T* raw = c.get();
  Component::Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& src) -> std::shared_ptr<Component> {
      return std::make_shared<T>(static_cast<const T&>(src));
    };
  }
  attach(std::move(c), cloner);
  return raw;
}

template <class T>
T* Node::getComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void Node::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !active_) return;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& ch : children_) {
    ch->collect(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  collect(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  collect(out, includeInactive, false);
  return out;
}

template <class T>
T* Node::getComponentInParent() const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (auto* t = n->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
Ref<T> CloneMap::remap(const Ref<T>& r) const {
  T* p = r.get();
  if (p == nullptr) return r;
  if constexpr (std::is_base_of_v<Node, T>) {
    Node* n = node(p);
    return n != nullptr ? n->ref() : r;
  } else {
    Component* c = component(p);
    return c != nullptr ? c->template ref<T>() : r;
  }
}

}  // namespace cb
