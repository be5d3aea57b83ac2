// Managers reached through a static instance():
//  - PersistentSingleton<T> (GameSession, MenuAudio, ...): the first instance created becomes
//    instance() and its object is kept across scene changes; a later one destroys its own object
//    when it wakes, so none of its other hooks run.
//  - SceneSingleton<T> (LevelDirector, SpawnDirector, ...): the newest instance of the active
//    scene; cleared when it is destroyed, so at the latest when its scene unloads.
// Derived classes put their awake and destroy work in awakeInstance() and onDestroyInstance(),
// which run only for a component that became the instance (never for a copy that went at once).
// Main thread.
#pragma once

#include <string>

#include "platform/helpers/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace dojo::platform {

enum class SingletonScope { Scene, Run };

template <class T, SingletonScope scope>
class SingletonComponent : public Component {
 public:
  static T* instance() { return instance_; }

 protected:
  SingletonComponent() = default;
  ~SingletonComponent() override {
    if (holder_ == this) {
      holder_ = nullptr;
      instance_ = nullptr;
    }
  }

  virtual void awakeInstance() {}
  virtual void onDestroyInstance() {}

 private:
  void awake() final {
    if (scope == SingletonScope::Run) {
      if (holder_ != nullptr && holder_ != this) {
        object().destroy();
        return;
      }
      object().scene().manager().keepAcrossScenes(object());
    } else if (holder_ != nullptr && holder_ != this) {
      log::warning("A second " + object().name() + " replaces the scene's instance");
    }
    holder_ = this;
    instance_ = static_cast<T*>(this);
    claimed_ = true;
    awakeInstance();
  }

  void onDestroy() final {
    if (claimed_) onDestroyInstance();
  }

  bool claimed_ = false;

  // Compared by address only: in the destructor the T part no longer exists.
  inline static const SingletonComponent* holder_ = nullptr;
  inline static T* instance_ = nullptr;
};

template <class T>
using PersistentSingleton = SingletonComponent<T, SingletonScope::Run>;
template <class T>
using SceneSingleton = SingletonComponent<T, SingletonScope::Scene>;

}  // namespace dojo::platform
