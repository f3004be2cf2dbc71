#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {
namespace {

// Records its lifecycle calls into a shared journal.
struct Probe : Component {
  explicit Probe(std::vector<std::string>* j = nullptr, std::string n = "p")
      : journal(j), name(n) {}
  std::vector<std::string>* journal;
  std::string name;
  int updates = 0;
  void note(const std::string& what) const {
    if (journal != nullptr) journal->push_back(name + ":" + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

TEST(World, LifecycleRunsInOrderAndFollowsActivation) {
  std::vector<std::string> j;  // outlives the world, which journals into it while closing
  World w;
  Node* n = w.createNode("n");
  n->addComponent<Probe>(&j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable"}));
  // Start waits for the first step and runs once, just before the first update.
  w.stepFixed();
  w.stepFixed();
  EXPECT_EQ(j,
            (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
  j.clear();
  // The step while inactive adds no update, and switching on again repeats enable but neither
  // awake nor start.
  n->setActive(false);
  w.stepFixed();
  n->setActive(true);
  w.destroy(n);
  EXPECT_EQ(j, (std::vector<std::string>{"a:disable", "a:enable", "a:disable", "a:destroy"}));
}

TEST(World, InactiveParentHoldsBackChildren) {
  std::vector<std::string> j;  // outlives the world, which journals into it while closing
  World w;
  Node* parent = w.createNode("parent");
  parent->setActive(false);
  Node* child = w.createNode("child", parent);
  auto* p = child->addComponent<Probe>(&j, "c");
  w.stepFixed();
  EXPECT_TRUE(j.empty());  // never awoken while inactive
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  w.stepFixed();
  EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
  EXPECT_EQ(p->updates, 1);
}

TEST(World, UpdatesRunInCreationOrder) {
  std::vector<std::string> j;  // outlives the world, which journals into it while closing
  World w;
  // b is made before a, so an order by name would fail this test.
  Node* b = w.createNode("b");
  Node* a = w.createNode("a");
  b->addComponent<Probe>(&j, "first");
  a->addComponent<Probe>(&j, "second");
  j.clear();
  w.stepFixed();
  EXPECT_EQ(j, (std::vector<std::string>{"first:start", "first:update", "second:start",
                                         "second:update"}));
}

TEST(World, DestroyIsImmediateAndRefsNoticeIt) {
  World w;
  Node* root = w.createNode("root");
  Node* child = w.createNode("child", root);
  auto* probe = child->addComponent<Probe>();
  // Taken while both still live; child and probe themselves must not be used once root is
  // destroyed.
  Ref<Node> rn = child->ref();
  Ref<Probe> rp = probe->ref<Probe>();
  ASSERT_TRUE(rn && rp);
  w.destroy(root);
  EXPECT_FALSE(rn);
  EXPECT_FALSE(rp);
  EXPECT_EQ(w.find("child", true), nullptr);
  EXPECT_TRUE(w.roots().empty());
}

TEST(World, DestroyFromInsideUpdateIsSafe) {
  struct Killer : Component {
    Node* victim = nullptr;
    void update() override {
      if (victim != nullptr) world().destroy(victim);
      // Cleared before the node destroys itself, so no member is touched once the component is
      // gone.
      victim = nullptr;
      world().destroy(&node());
    }
  };
  World w;
  Node* k = w.createNode("k");
  Node* v = w.createNode("v");
  auto* probe = v->addComponent<Probe>();
  k->addComponent<Killer>()->victim = v;
  Ref<Probe> rp = probe->ref<Probe>();
  w.stepFixed();
  w.stepFixed();
  EXPECT_FALSE(rp);
  EXPECT_TRUE(w.roots().empty());
}

TEST(World, HierarchyFindAndSiblingOrder) {
  World w;
  Node* root = w.createNode("root");
  Node* a = w.createNode("a", root);
  Node* b = w.createNode("b", root);
  Node* c = w.createNode("c", b);
  c->setTag("FillObject");
  EXPECT_EQ(root->find("b/c"), c);
  EXPECT_EQ(root->find("b/x"), nullptr);
  EXPECT_EQ(w.findWithTag("FillObject"), c);
  b->setAsFirstSibling();
  EXPECT_EQ(root->child(0), b);
  EXPECT_EQ(a->siblingIndex(), 1);
  a->setSiblingIndex(0);
  EXPECT_EQ(root->child(0), a);
  c->setParent(a);
  EXPECT_EQ(c->parent(), a);
  EXPECT_EQ(b->childCount(), 0u);
  root->setParent(c);  // a cycle is refused
  EXPECT_EQ(root->parent(), nullptr);
}

TEST(World, TransformsComposeAndSetParentCanKeepWorldPosition) {
  World w;
  Node* p = w.createNode("p");
  p->setLocalPosition({100, 50, 0});
  p->setLocalScale({2, 2, 1});
  Node* c = w.createNode("c", p);
  c->setLocalPosition({10, 5, 0});
  // Scale comes first, then the parent's place: (10, 5) times 2 is (20, 10), plus (100, 50) gives
  // (120, 60).
  EXPECT_EQ(c->position(), (Vec3{120, 60, 0}));
  p->setLocalRotation(90);
  const Vec3 rotated = c->position();
  // The turn acts on the scaled offset: (20, 10) becomes (-10, 20), plus (100, 50) gives (90, 70).
  EXPECT_NEAR(rotated.x, 90, 1e-4);
  EXPECT_NEAR(rotated.y, 70, 1e-4);
  // With true the local values are rewritten to keep the world place, so the parent's scale of 2
  // and rotation of 90 now appear on c itself.
  c->setParent(nullptr, true);
  EXPECT_NEAR(c->position().x, 90, 1e-4);
  EXPECT_NEAR(c->localScale().x, 2, 1e-6);
  EXPECT_NEAR(c->rotation(), 90, 1e-6);
  Node* q = w.createNode("q", p);
  q->setPosition({100, 50, 0});
  EXPECT_NEAR(q->localPosition().x, 0, 1e-4);
  EXPECT_NEAR(q->localPosition().y, 0, 1e-4);
}

struct Holder : Component {
  Ref<Node> target;
  int value = 0;
  // The clone's target starts out pointing where the original's did; remap swaps it for the copied
  // node, or keeps it if that node was not part of the copy.
  void onCloned(const CloneMap& map) override { target = map.remap(target); }
};

TEST(World, InstantiateCopiesDeepAndRemapsInnerReferences) {
  World w;
  Node* templ = w.createNode("template");
  templ->setActive(false);
  Node* inner = w.createNode("inner", templ);
  auto* h = templ->addComponent<Holder>();
  h->target = inner->ref();
  h->value = 7;
  Node* outside = w.createNode("outside");
  inner->addComponent<Holder>()->target = outside->ref();

  Node* copy = w.instantiate(*templ);
  copy->setActive(true);
  auto* hc = copy->getComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->value, 7);
  EXPECT_EQ(hc->target.get(), copy->find("inner"));  // into the copy, not the template
  EXPECT_EQ(copy->find("inner")->getComponent<Holder>()->target.get(), outside);
  EXPECT_NE(copy->find("inner"), inner);
}

struct Stepper : Component {
  std::vector<std::string> log;
  Routine steps() {
    log.push_back("a");
    co_await NextFrame();
    log.push_back("b");
    co_await Seconds(0.1);
    log.push_back("c");
  }
  Routine inner() {
    co_await NextFrame();
    log.push_back("inner");
  }
  Routine real() {
    co_await RealSeconds(0.1);
    log.push_back("real");
  }
  Routine outer() {
    co_await inner();
    log.push_back("outer");
  }
};

TEST(Routines, FirstStepRunsAtOnceThenFramesAndSeconds) {
  World w;
  auto* s = w.createNode("s")->addComponent<Stepper>();
  // startRoutine runs the body up to its first co_await before it returns, hence the "a" without a
  // step.
  RoutineHandle h = s->startRoutine(s->steps());
  EXPECT_EQ(s->log, (std::vector<std::string>{"a"}));
  w.stepFixed();
  EXPECT_EQ(s->log.back(), "b");
  w.stepFixed();
  w.stepFixed();
  EXPECT_EQ(s->log.size(), 2u);  // 0.1 s is three frames of 1/30 s
  w.stepFixed();
  EXPECT_EQ(s->log.back(), "c");
  EXPECT_TRUE(h.done());
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routines, WaitForAnotherAndScaledTime) {
  World w;
  auto* s = w.createNode("s")->addComponent<Stepper>();
  s->startRoutine(s->outer());
  // inner() has begun and waits for a frame, so nothing is logged yet; it ends in the first step,
  // and outer() goes on in the second.
  EXPECT_TRUE(s->log.empty());
  w.stepFixed();
  EXPECT_EQ(s->log, (std::vector<std::string>{"inner"}));
  w.stepFixed();
  EXPECT_EQ(s->log, (std::vector<std::string>{"inner", "outer"}));

  s->log.clear();
  w.setTimeScale(0);
  s->startRoutine(s->steps());
  // Ten steps are a third of a real second, well over the 0.1 s asked for. NextFrame does not
  // depend on the time scale, which is how "b" still gets logged.
  for (int i = 0; i < 10; ++i)
    w.stepFixed();
  EXPECT_EQ(s->log, (std::vector<std::string>{"a", "b"}));  // scaled seconds stand still
  s->startRoutine(s->real());
  for (int i = 0; i < 3; ++i)
    w.stepFixed();
  EXPECT_EQ(s->log.back(), "real");  // real seconds go on
}

TEST(Routines, StopWithTheirOwner) {
  World w;
  Node* n = w.createNode("s");
  auto* s = n->addComponent<Stepper>();
  RoutineHandle h = s->startRoutine(s->steps());
  w.destroy(n);
  w.stepFixed();
  // A routine counts as done when it is stopped, not only when it runs to its end; this one was
  // still at its first wait.
  EXPECT_TRUE(h.done());
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routines, OwnerDestroyedByItsOwnRoutine) {
  struct SelfDestruct : Component {
    bool after = false;
    Routine run() {
      co_await NextFrame();
      // The owner goes while its own routine is running, and the body still has to reach the next
      // co_await, so the routine must outlast its owner until then.
      world().destroy(&node());
      co_await NextFrame();
      after = true;
    }
  };
  World w;
  auto* c = w.createNode("x")->addComponent<SelfDestruct>();
  RoutineHandle h = c->startRoutine(c->run());
  w.stepFixed();
  w.stepFixed();
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(w.roots().empty());
}

TEST(Signal, CallsInOrderAndSurvivesChangesDuringACall) {
  Signal<int> sig;
  std::vector<int> got;
  Signal<int>::Id second = 0;
  // Captures second by reference, since its id is known only after the next add().
  sig.add([&](int v) {
    got.push_back(v);
    sig.remove(second);  // takes effect from the next call
  });
  second = sig.add([&](int v) { got.push_back(v * 10); });
  sig(1);
  sig(2);
  // The first call still reaches both handlers, giving 1 and 10; the second reaches only the first
  // handler, whose repeated remove() of the same id changes nothing.
  EXPECT_EQ(got, (std::vector<int>{1, 10, 2}));
  EXPECT_EQ(sig.size(), 1u);
}

// Removals in any order, past the point where removed slots are dropped, keep the others in
// the order they were added; an id removed or never given answers false.
TEST(Signal, RemovalsKeepTheOthersInOrder) {
  Signal<> sig;
  std::vector<int> got;
  std::vector<Signal<>::Id> ids;
  for (int i = 0; i < 10; ++i)
    ids.push_back(sig.add([&got, i] { got.push_back(i); }));
  for (int i : {9, 0, 4, 6, 2, 7})
    EXPECT_TRUE(sig.remove(ids[static_cast<size_t>(i)])) << i;
  EXPECT_FALSE(sig.remove(ids[4]));
  EXPECT_FALSE(sig.remove(12345));
  const Signal<> copy = sig;
  sig.add([&got] { got.push_back(10); });
  sig();
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 8, 10}));
  EXPECT_EQ(sig.size(), 5u);
  got.clear();
  copy();
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 8}));
}

struct Controller : Singleton<Controller> {};

TEST(Singleton, FindsTheLiveInstanceOrMakesOne) {
  World w;
  // No Controller exists in the new world, so one is made on a node of its own and marked
  // persistent.
  Controller* made = Controller::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->node().name(), "Manager Controller");
  EXPECT_TRUE(made->node().persistent());
  EXPECT_EQ(Controller::Instance(), made);
}

TEST(Singleton, ReportsDuplicatesAndRefusesAfterDestruction) {
  LogCapture cap;
  World w;
  auto* first = w.createNode("one")->addComponent<Controller>();
  w.createNode("two")->addComponent<Controller>();
  EXPECT_EQ(Controller::Instance(), first);
  EXPECT_TRUE(cap.has(
      "[Singleton] Instance 'Controller' staat meerdere keren in de scene, probeer de scene te "
      "heropenen of verwijder een instance."));
  w.destroy(&first->node());
  // The second Controller still lives, yet once the first is destroyed Instance() gives null: it
  // neither falls back on the other nor makes a new one.
  EXPECT_EQ(Controller::Instance(), nullptr);
  EXPECT_TRUE(
      cap.has("[Singleton] Instance 'Controller' is al verwijderd. Zal geen nieuwe aanmaken - "
              "return null."));
}

TEST(Time, FixedStepsAdvanceAllClocks) {
  World w;
  for (int i = 0; i < 30; ++i)
    w.stepFixed();
  EXPECT_NEAR(w.time().time, 1.0, 1e-9);
  EXPECT_NEAR(w.time().realtimeSinceStartup, 1.0, 1e-9);
  EXPECT_EQ(w.time().frameCount, 30);
  w.setTimeScale(0.5f);
  w.stepFixed();
  // Half of 1/30 s; the unscaled step keeps its full length.
  EXPECT_NEAR(w.time().deltaTime, 1.0 / 60.0, 1e-9);
  EXPECT_NEAR(w.time().unscaledDeltaTime, 1.0 / 30.0, 1e-9);
}

}  // namespace
}  // namespace cb
