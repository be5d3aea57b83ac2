/*
 * Builds scenes, swaps the active one and drives component callbacks. A load goes from a
 * registered definition to pending_, runs its build steps on a scene that is not yet loaded, and
 * takes over in switchIfReady, where the old scene is unloaded before the new one wakes. refresh
 * compares the state a component should have with its flags and calls only the hooks that are due.
 * busy_, batchDepth_ and building_ hold back switches, wakes and nested loads while objects are in
 * use; a requested destroy waits for endOfFrame.
 */
#include "platform/objects/SceneManager.h"

#include <algorithm>

#include "platform/helpers/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::platform {
namespace {

void collectComponents(Object& object, std::vector<Component*>& into) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) into.push_back(&object.component(i));
  for (std::size_t i = 0; i < object.childCount(); ++i) collectComponents(object.child(i), into);
}

// Counts the manager busy while it runs callbacks, so that a scene switch asked for from inside
// one waits until the objects being called are no longer in use.
class Busy {
 public:
  explicit Busy(int& depth) : depth_(depth) { ++depth_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  ~Busy() { --depth_; }

 private:
  int& depth_;
};

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_ = makeScene("Persistent");
  persistent_->loaded_ = true;
  active_ = makeScene("");
  active_->loaded_ = true;
}

SceneManager::~SceneManager() {
  // Held over both unloads, so a loadScene from a handler can only fill pending_, never switch.
  Busy busy(busy_);
  abandonPending();
  unload(*active_);
  unload(*persistent_);
  // onDestroy handlers may have asked for yet another scene.
  abandonPending();
}

void SceneManager::registerScene(std::string name, std::vector<BuildStep> steps) {
  definitions_.insert_or_assign(std::move(name), std::move(steps));
}

bool SceneManager::hasScene(std::string_view name) const {
  return definitions_.find(name) != definitions_.end();
}

bool SceneManager::loadScene(std::string_view name) {
  if (!startLoad(name, false)) return false;
  // The scene is fully built by now; inside a frame, a callback or a batch only the switch waits
  // for endOfFrame.
  if (idle()) switchIfReady();
  return true;
}

std::shared_ptr<const SceneLoad> SceneManager::loadSceneInBackground(std::string_view name) {
  if (!startLoad(name, true)) return nullptr;
  return pending_->report;
}

void SceneManager::keepAcrossScenes(Object& object) {
  Object* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  if (root->scene_ == persistent_.get()) return;
  persistent_->adopt(root->scene_->release(*root));
  refresh(*root);
}

Object* SceneManager::find(std::string_view name) const {
  if (Object* found = active_->find(name)) return found;
  return persistent_->find(name);
}

void SceneManager::addSceneLoadedHook(std::function<void(Scene&)> hook) {
  loadedHooks_.push_back(std::move(hook));
}

std::vector<Object*> SceneManager::liveObjects() const {
  std::vector<Object*> live;
  collectLiveObjects(live);
  return live;
}

void SceneManager::collectLive(Object& object, std::vector<Object*>& into) {
  // Every ancestor is active and not being destroyed, so the object's own flags decide.
  if (!object.active_ || object.destroyRequested_) return;
  into.push_back(&object);
  for (const auto& child : object.children_) collectLive(*child, into);
}

void SceneManager::collectLiveObjects(std::vector<Object*>& into) const {
  into.clear();
  for (const Scene* scene : {active_.get(), persistent_.get()}) {
    for (const auto& root : scene->roots_) collectLive(*root, into);
  }
}

void SceneManager::endOfFrame() {
  // Destruction comes first; its handlers may ask for a load, which can then switch in the same
  // call. A background load of 4 steps runs one per call and switches in the fourth.
  destroyRequested();
  if (pending_ && pending_->nextStep < pending_->steps.size()) runBuildStep(*pending_);
  switchIfReady();
}

std::unique_ptr<Scene> SceneManager::makeScene(std::string name) {
  return std::unique_ptr<Scene>(new Scene(*this, std::move(name)));
}

bool SceneManager::startLoad(std::string_view name, bool background) {
  auto definition = definitions_.find(name);
  if (definition == definitions_.end()) {
    log::error("Scene not registered: " + std::string(name));
    return false;
  }
  if (building_) {
    // The scene under construction would vanish under the build step that is running.
    log::error("Scene load of " + std::string(name) +
               " refused: asked for while another scene is being built");
    return false;
  }
  // Reached only for a valid request, so a refused one leaves the earlier load running.
  abandonPending();
  pending_ = std::make_unique<PendingLoad>();
  pending_->scene = makeScene(definition->first);
  pending_->steps = definition->second;
  pending_->report = std::make_shared<SceneLoad>();
  pending_->report->sceneName_ = definition->first;
  if (!background) {
    while (pending_->nextStep < pending_->steps.size()) runBuildStep(*pending_);
  }
  return true;
}

void SceneManager::abandonPending() {
  if (!pending_) return;
  std::unique_ptr<PendingLoad> load = std::move(pending_);
  load->report->abandoned_ = true;
  // Nothing in a scene that never loaded woke up, so its objects just go.
  load->scene->unloading_ = true;
}

void SceneManager::runBuildStep(PendingLoad& load) {
  building_ = true;
  // An empty step is skipped but still counted. After the first of 4 steps progress_ is 1 / 4 =
  // 0.25; callers check nextStep against the size first, so the division never meets a size of
  // zero.
  std::size_t step = load.nextStep++;
  if (load.steps[step]) load.steps[step](*load.scene);
  building_ = false;
  load.report->progress_ = static_cast<double>(load.nextStep) / static_cast<double>(load.steps.size());
}

bool SceneManager::idle() const { return busy_ == 0 && batchDepth_ == 0 && !building_ && !engine_.inFrame(); }

void SceneManager::switchIfReady() {
  if (!pending_ || pending_->nextStep < pending_->steps.size() || busy_ > 0 || batchDepth_ > 0) return;
  // Taken out of pending_ first, so a load asked for by the callbacks below gets its own slot and
  // does not abandon this one.
  std::unique_ptr<PendingLoad> load = std::move(pending_);
  {
    Busy busy(busy_);
    unload(*active_);
    active_ = std::move(load->scene);
    active_->loaded_ = true;
    // A copy of the pointers, since awake can change roots_, for example when keepAcrossScenes
    // takes a root away.
    std::vector<Object*> roots;
    for (const auto& root : active_->roots_) roots.push_back(root.get());
    for (Object* root : roots) refresh(*root);
  }
  // A build step may have destroyed objects of the scene before it was scanned for that.
  ++destroyRequests_;
  load->report->progress_ = 1.0;
  load->report->done_ = true;
  Busy busy(busy_);
  for (std::size_t i = 0; i < loadedHooks_.size(); ++i) loadedHooks_[i](*active_);
}

void SceneManager::unload(Scene& scene) {
  Busy busy(busy_);
  scene.unloading_ = true;
  std::erase_if(batched_, [&](const Object* o) { return o->scene_ == &scene; });
  // Objects made by the callbacks below land in the dying scene too; go round until it is empty.
  while (!scene.roots_.empty()) {
    std::vector<Component*> components;
    for (const auto& root : scene.roots_) collectComponents(*root, components);
    // With unloading_ set, objects these callbacks add to the scene do not wake, so the next round
    // deletes them without onDisable or onDestroy.
    finish(components);
    std::vector<std::unique_ptr<Object>> doomed = std::move(scene.roots_);
    scene.roots_.clear();
    doomed.clear();
  }
  for (std::size_t i = 0; i < scene.unloadHooks_.size(); ++i) scene.unloadHooks_[i]();
  scene.unloadHooks_.clear();
  scene.loaded_ = false;
}

void SceneManager::refresh(Object& object) {
  if (batchDepth_ > 0) {
    batched_.push_back(&object);
    return;
  }
  Busy busy(busy_);
  // A fixed list: components added by a callback are not in it and are refreshed by their own
  // attach.
  std::vector<Component*> components;
  collectComponents(object, components);
  for (Component* c : components) refresh(*c);
}

void SceneManager::refresh(Component& component) {
  if (batchDepth_ > 0) {
    batched_.push_back(&component.object());
    return;
  }
  Busy busy(busy_);
  const Object& object = component.object();
  auto live = [&] {
    const Scene& scene = object.scene();
    return scene.loaded_ && !scene.unloading_ && object.activeInHierarchy() && !object.isDestroying();
  };
  auto goQuiet = [&] {
    if (component.enabledNow_) {
      component.enabledNow_ = false;
      component.onDisable();
    }
    if (component.sequences_) component.sequences_->stopAll();
  };
  if (!live()) return goQuiet();
  if (!component.awoken_) {
    // Set before the call, because awake can lead back here, as when keepAcrossScenes refreshes
    // the tree, and must not run twice.
    component.awoken_ = true;
    component.awake();
    // awake may have deactivated or destroyed the object, as a second PersistentSingleton does;
    // then onEnable must not follow.
    if (!live()) return goQuiet();
  }
  bool wanted = component.enabled_;
  if (wanted && !component.enabledNow_) {
    component.enabledNow_ = true;
    component.onEnable();
  } else if (!wanted && component.enabledNow_) {
    component.enabledNow_ = false;
    component.onDisable();
  }
}

void SceneManager::requestDestroy(Object&) { ++destroyRequests_; }

void SceneManager::destroyRequested() {
  Busy busy(busy_);
  while (destroyRequests_ > 0) {
    // Cleared before the scan, so a destroy asked for by a handler brings another round.
    destroyRequests_ = 0;
    for (Scene* scene : {active_.get(), persistent_.get()}) {
      while (Object* doomed = firstRequested(*scene)) destroyNow(*doomed);
    }
  }
}

// Walks in hierarchy order, pushing in reverse so that the first child is popped first. A
// requested parent is met before its children, so its whole tree goes in one destroyNow.
Object* SceneManager::firstRequested(Scene& scene) {
  std::vector<Object*> stack;
  for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* at = stack.back();
    stack.pop_back();
    if (at->destroyRequested_) return at;
    for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void SceneManager::destroyNow(Object& object) {
  std::vector<Component*> components;
  collectComponents(object, components);
  finish(components);
  std::unique_ptr<Object> owned;
  // Looked up only after finish, whose handlers may have moved the object or its siblings. owned
  // deletes it on return, once it is out of the list.
  if (Object* parent = object.parent_) {
    auto& siblings = parent->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    owned = std::move(*it);
    siblings.erase(it);
  } else {
    owned = object.scene_->release(object);
  }
}

void SceneManager::finish(const std::vector<Component*>& components) {
  // Separate passes: every enabled component is disabled before the first onDestroy runs. One that
  // never woke gets no onDestroy.
  for (Component* c : components) {
    if (c->enabledNow_) {
      c->enabledNow_ = false;
      c->onDisable();
    }
  }
  for (Component* c : components) {
    if (c->awoken_) c->onDestroy();
  }
  // Before the components go, so no sequence outlives the object it works on.
  for (Component* c : components) {
    if (c->sequences_) c->sequences_->stopAll();
  }
}

CreationBatch::CreationBatch(SceneManager& manager) : manager_(manager) { ++manager_.batchDepth_; }

CreationBatch::~CreationBatch() {
  // With two nested batches the depth falls from 2 to 1 and returns, then from 1 to 0 and wakes
  // everything queued.
  if (--manager_.batchDepth_ > 0) return;
  // Emptied first, as callbacks may open a batch that fills batched_ again. An object queued for
  // each of its 3 components is refreshed 3 times, but awoken_ keeps awake to one call.
  std::vector<Object*> batched = std::move(manager_.batched_);
  manager_.batched_.clear();
  for (Object* object : batched) manager_.refresh(*object);
}

}  // namespace dojo::platform
