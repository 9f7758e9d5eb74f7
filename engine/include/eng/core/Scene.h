#pragma once
// A scene owns its scene objects. Scenes are made by named builders; loading one in single mode
// replaces every loaded scene, except the objects marked to survive loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  // Root objects in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object of the scene in creation order (children included).
  std::vector<GameObject*> AllObjects() const;
  size_t ObjectCount() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  void Adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> Release(GameObject* obj);
  void Compact();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // empty slots are compacted after the frame
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // Registers a builder under a scene name; a later registration replaces an earlier one.
  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }

  // Requests a single-mode load; it completes after the current frame. False when no builder
  // has that name (logged; nothing changes).
  bool LoadScene(const std::string& name);
  const std::string& PendingLoad() const { return pending_; }

  Scene* ActiveScene() const { return active_; }
  // The scene of the objects that survive loads.
  Scene& PersistentScene() { return *persistent_; }
  Scene& TemplateScene() { return *templates_; }
  std::vector<Scene*> LoadedScenes() const;
  int LoadCount() const { return loadCount_; }

 private:
  friend class Engine;
  SceneManager();
  void SwitchNow(const std::string& name);

  std::map<std::string, SceneBuilder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  Scene* active_ = nullptr;
  std::string pending_;
  int loadCount_ = 0;
};

}  // namespace eng
