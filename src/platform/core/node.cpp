/*
 * Runs the enable callbacks of components and keeps the node tree. Parents own their children
 * through shared pointers and the World owns the roots, while parent_ is a plain pointer back up.
 * Active state and world transforms are not cached: each query walks up through parent_, so a
 * change to an ancestor shows at once. When a node's effective active state flips, setActive and
 * setParent pass its subtree to the World.
 */
#include "platform/core/node.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace cb {

// ---- CloneMap ----

Node* CloneMap::node(const Node* original) const {
  // Null means the original was not part of the copied template; remap then keeps the reference as
  // it was.
  auto it = nodes_.find(original);
  return it == nodes_.end() ? nullptr : it->second;
}

Component* CloneMap::component(const Component* original) const {
  auto it = components_.find(original);
  return it == components_.end() ? nullptr : it->second;
}

// ---- Component ----

World& Component::world() const {
  // node_ is null until Node::attach sets it, so a component's constructor cannot call this or
  // start routines.
  return node_->world();
}

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && node_ != nullptr && node_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  // On an inactive node only the flag changes; no callback runs here.
  if (node_ == nullptr || !node_->activeInHierarchy()) return;
  if (on) {
    if (!awoken_) {
      // Set before the call, so that awake() toggling the component cannot run awake() twice.
      awoken_ = true;
      awake();
    }
    // Checked again because awake() may have disabled or destroyed the component, or already
    // caused onEnable through a nested call.
    if (!enabledCalled_ && enabled_ && !destroyed_) {
      enabledCalled_ = true;
      onEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

RoutineHandle Component::startRoutine(Routine routine) {
  return world().startRoutine(*this, std::move(routine));
}

void Component::stopAllRoutines() {
  world().stopRoutines(*this);
}

// ---- Node ----

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() = default;

void Node::setLayerRecursively(int layer) {
  layer_ = layer;
  for (auto& c : children_)
    c->setLayerRecursively(layer);
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (!n->active_) return false;
  return !destroyed_;
}

void Node::setActive(bool on) {
  if (active_ == on || destroyed_) return;
  const bool was = activeInHierarchy();
  active_ = on;
  const bool now = activeInHierarchy();
  // Under an inactive parent both values are false, so only the node's own flag changes.
  if (was != now) world_->enableTree(*this, now);
}

Node* Node::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    out.push_back(c.get());
  return out;
}

int Node::siblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : world_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::setSiblingIndex(int index) {
  auto& list = parent_ != nullptr ? parent_->children_ : world_->roots_;
  const int cur = siblingIndex();
  if (list.empty()) return;
  const int last = static_cast<int>(list.size()) - 1;
  index = std::clamp(index, 0, last);
  if (index == cur) return;
  // This copy keeps the node alive while it is out of the list. The index is the final place:
  // moving A to 1 in A, B, C leaves B, C and then gives B, A, C.
  auto self = list[static_cast<size_t>(cur)];
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

void Node::setAsLastSibling() {
  // Any index past the end is clamped to the last place.
  setSiblingIndex(1 << 30);
}
void Node::setAsFirstSibling() {
  setSiblingIndex(0);
}

void Node::setParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || destroyed_) return;
  if (parent != nullptr && parent->isChildOf(this)) return;  // would make a cycle
  // World values are derived through parent_, so they must be read before the node is relinked.
  const bool wasActive = activeInHierarchy();
  const Vec3 wp = position();
  const float wr = rotation();
  const Vec3 ws = lossyScale();

  auto& from = parent_ != nullptr ? parent_->children_ : world_->roots_;
  // Holds ownership between leaving the old list and joining the new one.
  std::shared_ptr<Node> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == this) {
      self = *it;
      from.erase(it);
      break;
    }
  }
  if (!self) return;
  parent_ = parent;
  (parent != nullptr ? parent->children_ : world_->roots_).push_back(std::move(self));

  if (worldPositionStays) {
    // Local scale is the world scale divided by the parent's: 6 under a parent of 2 gives 3. A
    // zero parent scale cannot be divided out, so the world value is stored. setPosition relies on
    // parent_ already being the new parent.
    const Vec3 ps = parent != nullptr ? parent->lossyScale() : Vec3{1, 1, 1};
    setPosition(wp);
    localRotation_ = wr - (parent != nullptr ? parent->rotation() : 0.0f);
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                   ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) world_->enableTree(*this, nowActive);
}

// Takes the first living match at each level and never goes back to try a later sibling of the
// same name. An empty path gives this node, and a trailing slash is ignored.
Node* Node::find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (next == nullptr) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Node*>(cur);
}

// A node counts as a child of itself, which setParent's cycle check can rely on.
bool Node::isChildOf(const Node* ancestor) const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Affine2 Node::localMatrix() const {
  return Affine2::trs(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Node::localToWorld() const {
  return parent_ != nullptr ? parent_->localToWorld() * localMatrix() : localMatrix();
}

Vec3 Node::position() const {
  return transformPoint({0, 0, 0});
}

Vec3 Node::transformPoint(Vec3 local) const {
  const Vec2 p = localToWorld().apply(local.xy());
  float z = local.z;
  // The 2D matrix does not carry z, so it is scaled and offset level by level. Local z 1 with
  // scale 2 and offset 3 gives 5; a parent with scale 10 and offset 1 makes it 51.
  for (const Node* n = this; n != nullptr; n = n->parent_)
    z = n->localPosition_.z + z * n->localScale_.z;
  return {p.x, p.y, z};
}

Vec3 Node::inverseTransformPoint(Vec3 world) const {
  const Vec2 p = worldToLocal().apply(world.xy());
  const Vec3 origin = position();
  const float sz = lossyScale().z;
  // A zero z scale flattens all depths onto one, so 0 is answered.
  return {p.x, p.y, sz != 0 ? (world.z - origin.z) / sz : 0.0f};
}

void Node::setPosition(Vec3 worldPosition) {
  if (parent_ == nullptr) {
    localPosition_ = worldPosition;
    return;
  }
  const Vec2 p = parent_->worldToLocal().apply(worldPosition.xy());
  const float pz = parent_->position().z;
  const float sz = parent_->lossyScale().z;
  // With a zero z scale above, no local z could reach the target, so the old one stays.
  localPosition_ = {p.x, p.y, sz != 0 ? (worldPosition.z - pz) / sz : localPosition_.z};
}

float Node::rotation() const {
  float r = 0;
  for (const Node* n = this; n != nullptr; n = n->parent_)
    r += n->localRotation_;
  // The sum is not wrapped: 200 under 200 gives 400.
  return r;
}

void Node::setRotation(float worldDeg) {
  localRotation_ = worldDeg - (parent_ != nullptr ? parent_->rotation() : 0.0f);
}

// Multiplies per axis and ignores rotation, so a turned child under an unevenly scaled parent gets
// only an approximation.
Vec3 Node::lossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Node* n = this; n != nullptr; n = n->parent_)
    s = Vec3::scale(s, n->localScale_);
  return s;
}

void Node::attach(std::shared_ptr<Component> c, Component::Cloner cloner) {
  Component& ref = *c;
  // The node link and the registration come before awake(), so awake() can already use node() and
  // world().
  ref.node_ = this;
  ref.cloner_ = cloner;
  components_.push_back(std::move(c));
  world_->registerComponent(ref);
  if (!activeInHierarchy()) return;
  ref.awoken_ = true;
  ref.awake();
  // awake() may have disabled or destroyed the component, or enabled it through setEnabled, so
  // onEnable runs only if still due.
  if (ref.enabled_ && !ref.destroyed_ && !ref.enabledCalled_) {
    ref.enabledCalled_ = true;
    ref.onEnable();
  }
}

}  // namespace cb
