/*
 * Finds pools in the scene and draws ready-made copies from them. On waking, the manager collects
 * the pools below each kind's parent, and every later lookup goes through those lists by pool
 * name. The traffic variant collects the pools on and below its own object at Start and ignores
 * names.
 */
#include "game/level/PoolManager.h"

#include "eng/core/Engine.h"
#include "game/Instance.h"
#include "game/level/TemplatePool.h"

namespace game {
namespace {

eng::Ref<PoolManager> g_instance;

// A parent that is unset or destroyed gives an empty list, so later draws of that kind return
// null.
std::vector<eng::Ref<TemplatePool>> PoolsUnder(const eng::Ref<eng::Transform>& parent) {
  std::vector<eng::Ref<TemplatePool>> out;
  if (eng::Transform* t = parent.get())
    for (TemplatePool* p : t->gameObject().GetComponentsInChildren<TemplatePool>(false)) out.emplace_back(p);
  return out;
}

}  // namespace

PoolManager* PoolManager::instance() { return FindInstance(g_instance); }

void PoolManager::Awake() {
  g_instance = eng::Ref<PoolManager>(this);
  charPool = PoolsUnder(charParent);
  propPool = PoolsUnder(propParent);
  girlPool = PoolsUnder(girlParent);
  trackPool = PoolsUnder(trackParent);
  // Camera men have pools of their own here too, so a level built in play can have them.
  camCharPool = PoolsUnder(camCharParent);
}

void PoolManager::RemapRefs(eng::RefRemap& r) {
  r(charParent);
  r(propParent);
  r(girlParent);
  r(trackParent);
  r(camCharParent);
  r(playerTrans);
}

// The first live pool with this name decides the result, even when it is null. The copy comes out
// active at the origin, so the caller has to move it.
eng::Transform* PoolManager::Draw(const std::vector<eng::Ref<TemplatePool>>& pools, std::string_view id) {
  for (auto& ref : pools)
    if (TemplatePool* p = ref.get(); p && p->_poolName == id) return p->GetInstance({0, 0, 0});
  return nullptr;
}

void TrafficPool::Start() {
  childPools.clear();
  for (TemplatePool* p : gameObject().GetComponentsInChildren<TemplatePool>(false)) childPools.emplace_back(p);
}

eng::Transform* TrafficPool::GetObject(eng::Vector3 pos) {
  if (childPools.empty()) return nullptr;
  // With three pools the bounds passed are 0 and 2, the last index; the empty check above keeps
  // the upper bound from becoming -1.
  int i = eng::Random::Range(0, static_cast<int>(childPools.size()) - 1);
  TemplatePool* p = childPools[static_cast<size_t>(i)].get();
  return p ? p->GetInstance(pos) : nullptr;
}

void TrafficPool::ResetAll() {
  for (auto& ref : childPools)
    if (TemplatePool* p = ref.get()) p->ReleaseAllInstances();
}

}  // namespace game
