/*
 * Checks objects, components, templates, scene changes and messages, mostly by comparing a
 * recorded list of hook calls with the expected one. A Recorder component writes into an event
 * list owned by the test, and EngineRig supplies an engine whose 0.1 s frames hold one physics
 * step. Adding or activating things can call hooks at once, while destroyed objects are removed at
 * the end of a frame, so many tests check both before and after runFrame. Scene loads asked for
 * outside a frame switch at once; those asked for during one wait for its end.
 */
#include "platform/objects/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Messages.h"
#include "platform/objects/Object.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/SingletonComponent.h"
#include "platform/objects/Template.h"

namespace dojo::platform {
namespace {

using Events = std::vector<std::string>;

// Logs its lifecycle hooks as tag and hook name, for example "a awake", so several recorders can
// share one list.
class Recorder : public Component {
 public:
  Recorder(Events& events, std::string tag) : events_(events), tag_(std::move(tag)) {}

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* hook) { events_.push_back(tag_ + " " + hook); }
  // Held by reference: the list must outlive the component, including the hooks called while a
  // scene unloads.
  Events& events_;
  std::string tag_;
};

// Frames of 0.1 s with one physics step each.
struct EngineRig {
  EngineRig() { engine.time().setFixedDeltaTime(0.1); }
  // Looked up on each call, because loading a scene changes which one is active.
  Scene& scene() { return engine.scenes().activeScene(); }
  Events events;  // outlives the engine, whose unloading still records
  Engine engine;
};

TEST(SceneTest, ComponentHooksRunInTheDocumentedOrder) {
  EngineRig rig;
  Object& object = rig.scene().createObject("a");
  Recorder& a = object.addComponent<Recorder>(rig.events, "a");
  rig.engine.runFrame(0.1);
  rig.engine.runFrame(0.1);
  a.setEnabled(false);
  rig.engine.runFrame(0.1);
  a.setEnabled(true);
  object.destroy();
  // A lookup skips the object as soon as destroy is called, before the frame that removes it.
  EXPECT_EQ(rig.scene().find("a"), nullptr);
  rig.engine.runFrame(0.1);
  // Start comes once, before the first physics step, and is not repeated on enabling again. The
  // disabled frame adds nothing, and the destroyed object gets its closing hooks but no further
  // update.
  const Events expected = {"a awake",      "a onEnable",    "a start",    "a fixedUpdate", "a update",
                           "a lateUpdate", "a fixedUpdate", "a update",   "a lateUpdate",  "a onDisable",
                           "a onEnable",   "a onDisable",   "a onDestroy"};
  EXPECT_EQ(rig.events, expected);
  EXPECT_EQ(rig.scene().rootCount(), 0u);
}

TEST(SceneTest, AwakeWaitsForActivationAndStartForEnabling) {
  EngineRig rig;
  Object& parent = rig.scene().createObject("parent");
  parent.setActive(false);
  Object& child = parent.createChild("child");
  // Added under an inactive parent, so even awake is held back.
  child.addComponent<Recorder>(rig.events, "child");
  Object& other = rig.scene().createObject("other");
  Recorder* disabled = nullptr;
  {
    // The batch delays awake and onEnable until its scope ends. Without it addComponent would wake
    // the component at once, before setEnabled(false) could take effect.
    CreationBatch batch(rig.engine.scenes());
    disabled = &other.addComponent<Recorder>(rig.events, "other");
    disabled->setEnabled(false);
  }
  // A disabled component on an active object still wakes; it lacks only onEnable, start and the
  // updates.
  EXPECT_EQ(rig.events, Events{"other awake"});
  rig.engine.runFrame(0.1);
  EXPECT_EQ(rig.events, Events{"other awake"});
  EXPECT_FALSE(child.activeInHierarchy());

  rig.events.clear();
  parent.setActive(true);
  disabled->setEnabled(true);
  rig.engine.runFrame(0.1);
  // Activation calls awake and onEnable directly, before any frame runs. Within the frame a stage
  // finishes for both components before the next stage begins.
  const Events expected = {"child awake",  "child onEnable",    "other onEnable",    "child start",
                           "other start",  "child fixedUpdate", "other fixedUpdate", "child update",
                           "other update", "child lateUpdate",  "other lateUpdate"};
  EXPECT_EQ(rig.events, expected);

  rig.events.clear();
  parent.setActive(false);
  // No frame has run since the call, so onDisable comes from within setActive. The other object is
  // not below this parent and records nothing.
  EXPECT_EQ(rig.events, Events{"child onDisable"});
}

TEST(SceneTest, DestroyingAnObjectTakesItsChildrenAtTheEndOfTheFrame) {
  EngineRig rig;
  Object& parent = rig.scene().createObject("parent");
  parent.createChild("child").addComponent<Recorder>(rig.events, "child");
  parent.destroy();
  // The mark reaches children immediately, but the objects exist until the end of the frame, so
  // these references can still be used.
  EXPECT_TRUE(parent.child(0).isDestroying());
  EXPECT_EQ(rig.scene().find("child"), nullptr);
  rig.engine.runFrame(0.1);
  // There is no start or update, as the objects were already marked when the frame began.
  EXPECT_EQ(rig.events, (Events{"child awake", "child onEnable", "child onDisable", "child onDestroy"}));
  EXPECT_EQ(rig.scene().rootCount(), 0u);
}

TEST(SceneTest, HierarchyMovesKeepOwnershipSound) {
  EngineRig rig;
  log::startCapture();
  Object& a = rig.scene().createObject("a");
  Object& b = a.createChild("b");
  Object& c = b.createChild("c");
  // The argument is a path from this object. A bare name is matched against direct children, so
  // the grandchild needs "b/c".
  EXPECT_EQ(a.findChild("b/c"), &c);
  EXPECT_EQ(a.findChild("c"), nullptr);
  // Refused with a log line, and the hierarchy stays as it was. A cycle would have no root to own
  // it.
  a.setParent(&c);  // would make a its own ancestor
  EXPECT_TRUE(log::capturedContains("cannot become a child"));
  EXPECT_EQ(a.parent(), nullptr);
  c.setParent(nullptr);
  // The roots are now a and c. Moving c out keeps the same object, so the reference to it stays
  // valid.
  EXPECT_EQ(rig.scene().rootCount(), 2u);
  EXPECT_EQ(b.childCount(), 0u);
  EXPECT_EQ(rig.scene().find("c"), &c);
  log::stopCapture();
}

class Partner : public Component {
 public:
  explicit Partner(int health) : health(health) {}
  int health;
};

class NeedsPartner : public Component {
 public:
  // Stays at -1 if awake finds no Partner, which tells a missing component from a health of 0.
  int partnerHealthAtAwake = -1;

 protected:
  void awake() override {
    if (auto* p = object().getComponent<Partner>()) partnerHealthAtAwake = p->health;
  }
};

struct GruntData {
  int health = 0;
};

TEST(SceneTest, TemplateClonesAreNamedAndCompleteBeforeTheyWake) {
  EngineRig rig;
  Template grunt = Template::withData("Grunt", GruntData{3}, [](Object& clone, const GruntData& data) {
    // Added before the component it looks for. Had it woken on being added, it would have found no
    // Partner and kept -1; the value 3 shows that awake waits until the whole clone is built.
    clone.addComponent<NeedsPartner>();
    clone.addComponent<Partner>(data.health);
    clone.createChild("sword");
    clone.transform().localPosition = {1, 2, 3};
  });
  ASSERT_TRUE(grunt);
  ASSERT_NE(grunt.data<GruntData>(), nullptr);
  EXPECT_EQ(grunt.data<GruntData>()->health, 3);
  // Asking for a type other than the stored one gives null instead of a cast.
  EXPECT_EQ(grunt.data<int>(), nullptr);

  Object& container = rig.scene().createObject("enemyContainer");
  // The transform passed here replaces the one set while building. The call without one, further
  // down, keeps {1, 2, 3}.
  Object& clone = grunt.instantiate(container, Transform{{-1000, 0, 0}, {}, {1, 1, 1}});
  EXPECT_EQ(clone.name(), "Grunt(Clone)");
  EXPECT_EQ(clone.parent(), &container);
  EXPECT_EQ(clone.getComponent<NeedsPartner>()->partnerHealthAtAwake, 3);
  EXPECT_NE(clone.findChild("sword"), nullptr);
  EXPECT_EQ(clone.transform().localPosition, (Vec3{-1000, 0, 0}));
  EXPECT_EQ(grunt.instantiate(rig.scene()).transform().localPosition, (Vec3{1, 2, 3}));

  Template missing;
  EXPECT_FALSE(missing);
  // An empty template still returns a usable object, one without components.
  EXPECT_EQ(missing.instantiate(rig.scene()).componentCount(), 0u);

  struct Case {
    const char* name;
    const char* stripped;
  };
  // One suffix is removed per call, from the end, and it must be complete: "Clone)" stays as it
  // is.
  for (const Case& c : {Case{"Grunt(Clone)", "Grunt"}, Case{"Grunt(Clone)(Clone)", "Grunt(Clone)"},
                        Case{"Grunt", "Grunt"}, Case{"(Clone)", ""}, Case{"Clone)", "Clone)"}}) {
    EXPECT_EQ(withoutCloneSuffix(c.name), c.stripped) << c.name;
  }
}

// The hooks with Instance in their name run for the copy that becomes the instance, not for later
// copies that delete themselves.
class Session : public PersistentSingleton<Session> {
 public:
  int difficulty = 0;
  // Null until the scene's build step sets it, so it must be filled in before awakeInstance runs.
  Events* events = nullptr;

 protected:
  void awakeInstance() override { events->push_back("session awake"); }
  void onDestroyInstance() override { events->push_back("session destroyed"); }
};

// Lives as long as its scene: the instance is null again once Battle has been left.
class Director : public SceneSingleton<Director> {};

int countNamed(const Scene& scene, const std::string& name) {
  int n = 0;
  // Objects already marked for destruction are left out, as they remain in the list until the
  // frame ends.
  for (const Object* o : scene.objects()) n += o->name() == name && !o->isDestroying();
  return n;
}

TEST(SceneTest, PersistentObjectsSurviveSceneChangesAndLaterCopiesDeleteThemselves) {
  EngineRig rig;
  SceneManager& scenes = rig.engine.scenes();
  bool battleUnloaded = false;
  // Sets events after addComponent returns. This works because a scene is built completely before
  // its components wake.
  auto session = [&](Scene& s) { s.createObject("Session").addComponent<Session>().events = &rig.events; };
  // Both scenes create a Session, so each load brings a new copy that has to give way to the
  // first.
  scenes.registerScene("Menu", {session, [&](Scene& s) {
                                  s.createObject("menu").addComponent<Recorder>(rig.events, "menu");
                                }});
  scenes.registerScene("Battle", {session, [&](Scene& s) {
                                    s.createObject("Director").addComponent<Director>();
                                    s.addUnloadHook([&] { battleUnloaded = true; });
                                  }});
  ASSERT_TRUE(scenes.loadScene("Menu"));
  Session* first = Session::instance();
  ASSERT_NE(first, nullptr);
  // The object was created in Menu but has moved to the persistent scene, which is why it outlives
  // the next load.
  EXPECT_EQ(&first->scene(), &scenes.persistentScene());
  first->difficulty = 2;

  // Asked for during a frame: the switch happens at its end.
  FrameHookId hook = rig.engine.addHook(FrameHook::Input, [&](const Time&) { scenes.loadScene("Battle"); });
  rig.engine.runFrame(0.1);
  // Left in place, the hook would ask for Battle again on each frame.
  rig.engine.removeHook(hook);
  EXPECT_EQ(scenes.activeScene().name(), "Battle");
  EXPECT_EQ(Session::instance(), first);
  EXPECT_EQ(first->difficulty, 2);
  EXPECT_NE(Director::instance(), nullptr);
  // Gives the surplus copy from Battle a frame in which to be removed.
  rig.engine.runFrame(0.1);
  EXPECT_EQ(countNamed(scenes.activeScene(), "Session") + countNamed(scenes.persistentScene(), "Session"), 1);
  EXPECT_EQ(scenes.activeScene().rootCount(), 1u);  // the copy is gone, the director stays

  ASSERT_TRUE(scenes.loadScene("Menu"));
  // The unload hook has run by the time loadScene returns, since this load was requested outside a
  // frame.
  EXPECT_TRUE(battleUnloaded);
  EXPECT_EQ(Director::instance(), nullptr);
  EXPECT_EQ(Session::instance(), first);
  rig.engine.runFrame(0.1);
  EXPECT_EQ(countNamed(scenes.persistentScene(), "Session"), 1);
  EXPECT_EQ(countNamed(scenes.activeScene(), "Session"), 0);
  // Only the first session woke as the instance; the menu's own object went with the Battle switch.
  EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "session awake"), 1);
  EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "menu onDestroy"), 1);
  EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "session destroyed"), 0);
}

TEST(SceneTest, BackgroundLoadsBuildOneStepAFrameAndWakeTheSceneWhenItTakesOver) {
  EngineRig rig;
  SceneManager& scenes = rig.engine.scenes();
  std::vector<SceneManager::BuildStep> steps;
  for (int i = 0; i < 3; ++i) {
    // The loop index is captured by value because the step runs long after the loop has ended.
    steps.push_back([&, i](Scene& s) {
      s.createObject("part").addComponent<Recorder>(rig.events, "part " + std::to_string(i));
    });
  }
  scenes.registerScene("Battle", steps);
  scenes.registerScene("Menu", {});
  scenes.loadScene("Menu");
  rig.scene().createObject("old").addComponent<Recorder>(rig.events, "old");
  // Drops the hooks recorded so far, so the search below finds events from the change of scene.
  rig.events.clear();

  std::shared_ptr<const SceneLoad> load = scenes.loadSceneInBackground("Battle");
  ASSERT_NE(load, nullptr);
  // Progress is the share of steps done: 0 before any frame, then 1/3, 2/3 and 1 as three frames
  // run one step each.
  std::vector<double> progress{load->progress()};
  for (int frame = 0; frame < 2; ++frame) {
    rig.engine.runFrame(0.1);
    progress.push_back(load->progress());
  }
  EXPECT_EQ(scenes.activeScene().name(), "Menu");
  EXPECT_FALSE(load->isDone());
  // Its object was built in the first of these frames but sleeps until the scene takes over.
  EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "part 0 awake"), 0);
  rig.engine.runFrame(0.1);
  progress.push_back(load->progress());
  EXPECT_EQ(progress, (std::vector<double>{0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}));
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(scenes.activeScene().name(), "Battle");
  auto at = [&](const std::string& e) {
    return std::find(rig.events.begin(), rig.events.end(), e) - rig.events.begin();
  };
  // The old scene is taken down before the new one wakes, so the two are never awake together.
  EXPECT_LT(at("old onDestroy"), at("part 0 awake"));

  std::shared_ptr<const SceneLoad> abandoned = scenes.loadSceneInBackground("Battle");
  // A direct load overrides the one in progress, which is then abandoned for good.
  scenes.loadScene("Menu");
  EXPECT_TRUE(abandoned->isAbandoned());
  // Four frames would be enough for the three steps if the load were still running.
  rig.engine.runHeadless(0.1, 4);
  EXPECT_FALSE(abandoned->isDone());
  EXPECT_EQ(scenes.activeScene().name(), "Menu");

  log::startCapture();
  EXPECT_FALSE(scenes.loadScene("Nowhere"));
  EXPECT_EQ(scenes.loadSceneInBackground("Nowhere"), nullptr);
  EXPECT_TRUE(log::capturedContains("Scene not registered: Nowhere"));
  log::stopCapture();
}

class Listener : public Component {
 public:
  std::vector<std::string> heard;

 protected:
  // Handlers are registered on waking, so a component that has never woken hears nothing.
  void awake() override {
    onMessage("ChangedLanguage",
              [this](const std::any& a) { heard.push_back(std::any_cast<std::string>(a)); });
    onMessage("OnReadyToPlay", [this] { heard.push_back("ready"); });
  }
};

TEST(SceneTest, MessagesReachHandlersByNameAndAMissingReceiverIsNoError) {
  EngineRig rig;
  SceneManager& scenes = rig.engine.scenes();
  Object& listening = rig.scene().createObject("listening");
  Listener& listener = listening.addComponent<Listener>();
  Object& deaf = rig.scene().createObject("deaf");
  deaf.addComponent<Recorder>(rig.events, "deaf");
  Object& asleep = rig.scene().createObject("asleep");
  Listener& sleeper = asleep.addComponent<Listener>();
  // Deactivated after its component has woken, so the handlers exist and the silence is due to the
  // inactive object.
  asleep.setActive(false);
  Object& kept = scenes.persistentScene().createObject("kept");
  Listener& keeper = kept.addComponent<Listener>();

  struct Case {
    const char* name;
    Object* target;
    std::size_t handled;
  };
  for (const Case& c : {Case{"receiver", &listening, 1}, Case{"no receiver", &deaf, 0},
                        Case{"inactive receiver", &asleep, 0}}) {
    EXPECT_EQ(sendMessage(*c.target, "OnReadyToPlay"), c.handled) << c.name;
  }
  // A name without a handler is no error; the count of 0 is the sole sign.
  EXPECT_EQ(sendMessage(listening, "OnSomethingNobodyHandles"), 0u);
  listener.setEnabled(false);  // disabled components still hear
  // Reaches the listener in this scene but neither the inactive object nor the one in the
  // persistent scene. The broadcast through the manager covers both scenes, hence 2.
  EXPECT_EQ(broadcast(rig.scene(), "ChangedLanguage", std::string("fr")), 1u);
  EXPECT_EQ(broadcast(scenes, "ChangedLanguage", std::string("de")), 2u);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"ready", "fr", "de"}));
  EXPECT_EQ(keeper.heard, (std::vector<std::string>{"de"}));
  EXPECT_TRUE(sleeper.heard.empty());

  listening.destroy();
  // The object still exists until the frame ends, but it takes no messages once marked.
  EXPECT_EQ(sendMessage(listening, "OnReadyToPlay"), 0u);
}

struct Shape : Component {};
struct Circle : Shape {};
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// Component is not the first base here, so its part usually lies at an offset inside the object. A
// lookup must convert the pointer properly; reading tag as 7 checks that it did.
struct TaggedCircle : Tagged, Circle {};
struct Unrelated : Component {};

// Lookups by base type find derived components, in the order they were added, however often
// the same pair of types is asked about.
TEST(SceneTest, ComponentLookupFindsDerivedTypesInOrder) {
  EngineRig rig;
  Object& a = rig.scene().createObject("a");
  Object& b = rig.scene().createObject("b");
  auto& unrelated = a.addComponent<Unrelated>();
  auto& tagged = a.addComponent<TaggedCircle>();
  auto& circle = a.addComponent<Circle>();
  auto& shape = b.addComponent<Shape>();
  // The second round repeats the same questions, so an answer remembered from the first must still
  // be right.
  for (int round = 0; round < 2; ++round) {
    // The derived object was added before the plain circle, so it is the first match for both base
    // types.
    EXPECT_EQ(a.getComponent<Shape>(), &tagged);
    EXPECT_EQ(a.getComponent<Circle>(), &tagged);
    EXPECT_EQ(a.getComponent<const Circle>(), &tagged);
    EXPECT_EQ(a.getComponent<TaggedCircle>()->tag, 7);
    EXPECT_EQ(a.getComponent<Unrelated>(), &unrelated);
    EXPECT_EQ(a.getComponents<Circle>(), (std::vector<Circle*>{&tagged, &circle}));
    EXPECT_EQ(b.getComponent<Shape>(), &shape);
    EXPECT_EQ(b.getComponent<Circle>(), nullptr);
    EXPECT_EQ(b.getComponent<Unrelated>(), nullptr);
  }
}

// Runs one callback in the physics step and one in update, which lets a test act at a chosen point
// of the frame.
class OnUpdate : public Component {
 public:
  OnUpdate(std::function<void()> beforeUpdates, std::function<void()> act)
      : beforeUpdates_(std::move(beforeUpdates)), act_(std::move(act)) {}

 protected:
  void fixedUpdate() override { beforeUpdates_(); }
  void update() override { act_(); }

 private:
  std::function<void()> beforeUpdates_, act_;
};

// An object destroyed, or moved under one being destroyed, by a component earlier in the same
// pass gets no more calls in that pass.
TEST(SceneTest, ObjectsDestroyedDuringAPassAreSkippedForTheRestOfIt) {
  for (const bool move : {false, true}) {
    EngineRig rig;
    // Created before the victim, so its update comes earlier in the same pass.
    Object& first = rig.scene().createObject("first");
    Object& victim = rig.scene().createObject("victim");
    Object& sink = rig.scene().createObject("sink");
    // Off during the first frame, so that the victim's start-up hooks can be recorded and cleared.
    bool act = false;
    first.addComponent<OnUpdate>(
        [&] {
          if (act && move) sink.destroy();  // before this frame's update snapshot
        },
        [&] {
          if (!act) return;
          if (move) {
            // The victim is never destroyed directly here; it falls under the destruction of its
            // new parent.
            victim.setParent(&sink);
          } else {
            victim.destroy();
          }
        });
    victim.addComponent<Recorder>(rig.events, "victim");
    rig.engine.runFrame(0.1);
    rig.events.clear();
    act = true;
    rig.engine.runFrame(0.1);
    // The physics step ran before the victim was hit. Its update and lateUpdate are missing,
    // though it was alive when the frame began.
    EXPECT_EQ(rig.events, (Events{"victim fixedUpdate", "victim onDisable", "victim onDestroy"}))
        << (move ? "moved" : "destroyed");
  }
}

}  // namespace
}  // namespace dojo::platform
