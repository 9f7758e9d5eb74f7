/*
 * Keeps the objects of each scene and swaps scenes by name. A Scene owns its objects and hands out
 * raw pointers; Release empties a slot without erasing it, so readers skip nulls until Compact
 * removes them. LoadScene only records a name, and SwitchNow destroys the old objects and runs the
 * name's builder on a new active scene.
 */
#include "eng/core/Scene.h"

#include <algorithm>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"

namespace eng {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform().parent() && !o->destroying_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o && !o->destroying_) out.push_back(o.get());
  return out;
}

// Still counts objects marked destroying_, which AllObjects leaves out.
size_t Scene::ObjectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) { objects_.push_back(std::move(obj)); }

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  for (auto& o : objects_)
    if (o.get() == obj) return std::move(o);
  return nullptr;
}

void Scene::Compact() {
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o == nullptr; });
}

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), templates_(std::make_unique<Scene>("Templates")) {}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has no builder");
    return false;
  }
  // A second request before the switch replaces the first.
  pending_ = name;
  return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

// The name must have a builder, since the lookup result is used directly.
void SceneManager::SwitchNow(const std::string& name) {
  Engine& e = Engine::Get();
  // Unload every loaded scene: its objects go, the surviving ones stay in the persistent scene.
  std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
  scenes_.clear();
  active_ = nullptr;
  for (auto& s : old)
    for (GameObject* root : s->GetRootGameObjects()) e.DestroyNow(*root);
  old.clear();

  auto scene = std::make_unique<Scene>(name);
  // Set before the builder runs, so code called from it already finds the new scene active.
  active_ = scene.get();
  scenes_.push_back(std::move(scene));
  ++loadCount_;
  auto it = builders_.find(name);
  e.BeginBuild();
  it->second(*active_);
  e.EndBuild();
}

}  // namespace eng
