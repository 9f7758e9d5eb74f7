/*
 * Keeps copies of one template for reuse. Awake fills the pool, GetInstance takes the top free
 * copy or makes another, and ReleaseInstance puts a copy back on the free stack. A second list
 * holds the copies in use as well, which lets ReleaseAllInstances find them.
 */
#include "game/level/TemplatePool.h"

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"

namespace game {

void TemplatePool::Awake() {
  for (int i = 0; i < _initialCount; ++i) {
    eng::Transform* copy = MakeCopy();
    if (!copy) break;
    // Each new copy goes through a complete hand-out and release, so its components get both
    // messages here and it ends inactive on the free stack.
    InitializeInstance(*copy);
    ReleaseInstance(*copy);
    _allInstances.emplace_back(copy);
  }
}

eng::Transform* TemplatePool::MakeCopy() {
  eng::Transform* prefab = _prefab.get();
  if (!prefab) {
    eng::Log::Error("TemplatePool: " + _poolName + " has no template", &gameObject());
    return nullptr;
  }
  eng::GameObject& copy = eng::Instantiate(prefab->gameObject());
  copy.SetName(prefab->gameObject().name());
  return &copy.transform();
}

eng::Transform* TemplatePool::GetInstance(eng::Vector3 position) {
  eng::Transform* instance = nullptr;
  while (!_instances.empty() && !instance) {
    instance = _instances.back().get();  // a copy destroyed by someone else is skipped
    _instances.pop_back();
  }
  // An empty pool grows by one copy instead of failing; null comes back only when there is no
  // template.
  if (!instance) {
    eng::Log::Warning(_poolName + " pool ran out of instances!", &gameObject());
    instance = MakeCopy();
    if (!instance) return nullptr;
    _allInstances.emplace_back(instance);
  }
  // The position is set before activation, and the parent change keeps it, so OnPoolCreate
  // handlers already find the copy in place.
  instance->SetPosition(position);
  InitializeInstance(*instance);
  return instance;
}

void TemplatePool::InitializeInstance(eng::Transform& instance) {
  if (_parentInstances) instance.SetParent(&transform(), true);
  instance.gameObject().SetActive(true);
  instance.gameObject().BroadcastMessage(kOnPoolCreate, this);
}

// Call this only for a copy that is in use, since a second release would stack it twice. A message
// handler may destroy the copy; ref then turns empty and nothing is stacked.
void TemplatePool::ReleaseInstance(eng::Transform& instance) {
  eng::Ref<eng::Transform> ref(instance);
  instance.gameObject().BroadcastMessage(kOnPoolRelease, this);
  if (!ref) return;
  instance.gameObject().SetActive(false);
  _instances.push_back(ref);
}

bool TemplatePool::IsFree(const eng::Transform& t) const {
  for (auto& r : _instances)
    if (r.get() == &t) return true;
  return false;
}

void TemplatePool::ReleaseAllInstances() {
  // The test comes before the decrement, so three copies are visited as 2, 1, 0 and an empty list
  // ends at once, although size_t cannot go below zero.
  for (size_t i = _allInstances.size(); i-- > 0;) {
    eng::Transform* t = _allInstances[i].get();
    if (t && !IsFree(*t)) ReleaseInstance(*t);
  }
}

}  // namespace game
