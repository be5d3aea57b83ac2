// Scenes by name: builds them (at once or one build step per frame in the background), makes
// the new one active and unloads the old one; keeps the persistent objects that survive scene
// changes; runs the object lifecycle (awake, enable, disable, deferred destroy). Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::platform {

class Component;
class Engine;
class Object;
class Scene;

// What a background load reports to whoever shows its progress.
class SceneLoad {
 public:
  const std::string& sceneName() const { return sceneName_; }
  // Build steps done / build steps, 0..1; 1 once every step has run.
  double progress() const { return progress_; }
  // The scene is the active one.
  bool isDone() const { return done_; }
  // Another load replaced this one before it finished.
  bool isAbandoned() const { return abandoned_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  double progress_ = 0.0;
  bool done_ = false;
  bool abandoned_ = false;
};

class SceneManager {
 public:
  // One part of assembling a scene: creates objects in it. A background load runs one step a frame.
  using BuildStep = std::function<void(Scene& scene)>;

  explicit SceneManager(Engine& engine);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();  // unloads every scene, persistent objects last

  void registerScene(std::string name, std::vector<BuildStep> steps);
  bool hasScene(std::string_view name) const;

  // Builds the scene at once. It replaces the active scene at the end of the current frame,
  // or right away when called outside a frame. False (logged) for a name never registered.
  bool loadScene(std::string_view name);
  // Runs one build step at the end of each frame; the scene replaces the active one at the end
  // of the frame whose step completes it. Null (logged) for a name never registered. A later
  // load abandons this one.
  std::shared_ptr<const SceneLoad> loadSceneInBackground(std::string_view name);

  Scene& activeScene() const { return *active_; }
  // Holds the objects kept across scene changes; never unloads before the manager does.
  Scene& persistentScene() const { return *persistent_; }
  // Moves the object's whole hierarchy (from its root) to the persistent scene.
  void keepAcrossScenes(Object& object);
  // By name in the active scene, then among the persistent objects.
  Object* find(std::string_view name) const;

  // Called once the new scene is active and its objects are awake.
  void addSceneLoadedHook(std::function<void(Scene& scene)> hook);

  // Every object that receives calls this frame: the active scene's, then the persistent ones.
  std::vector<Object*> liveObjects() const;
  // The same into a buffer the caller keeps, so the engine's several snapshots a frame reuse it.
  void collectLiveObjects(std::vector<Object*>& into) const;

  // The engine's side, once a frame after drawing: destroys what was destroyed, advances a
  // background load, switches scenes.
  void endOfFrame();

  Engine& engine() const { return engine_; }

 private:
  friend class Component;
  friend class Object;
  friend class Scene;
  friend class CreationBatch;

  // Appends a live object and its live descendants; the caller has checked its ancestors.
  static void collectLive(Object& object, std::vector<Object*>& into);

  struct PendingLoad {
    std::unique_ptr<Scene> scene;
    std::vector<BuildStep> steps;
    std::size_t nextStep = 0;
    std::shared_ptr<SceneLoad> report;
  };

  std::unique_ptr<Scene> makeScene(std::string name);
  bool startLoad(std::string_view name, bool background);
  void abandonPending();
  void runBuildStep(PendingLoad& load);
  bool idle() const;
  void switchIfReady();
  void unload(Scene& scene);

  // Lifecycle.
  void refresh(Object& object);
  void refresh(Component& component);
  void requestDestroy(Object& object);
  void destroyRequested();
  Object* firstRequested(Scene& scene);
  void destroyNow(Object& object);
  void finish(const std::vector<Component*>& components);

  Engine& engine_;
  std::map<std::string, std::vector<BuildStep>, std::less<>> definitions_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<PendingLoad> pending_;
  int destroyRequests_ = 0;
  bool building_ = false;
  std::vector<Object*> batched_;
  int batchDepth_ = 0;
  int busy_ = 0;
  std::vector<std::function<void(Scene&)>> loadedHooks_;
};

// While one exists, components added to objects wait for their awake until the last batch ends,
// so a whole clone is complete before any of its components wakes.
class CreationBatch {
 public:
  explicit CreationBatch(SceneManager& manager);
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
  ~CreationBatch();

 private:
  SceneManager& manager_;
};

}  // namespace dojo::platform
