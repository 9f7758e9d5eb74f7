/*
 * Holds the navigation mesh and its crowd, and steps the crowd for the registered agents and
 * obstacles. Registration stores bare pointers, so a component must unregister before it dies.
 */
#include "eng/navigation/NavigationSystem.h"

#include <algorithm>

#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"

namespace eng {

NavigationSystem::NavigationSystem() : crowd_(mesh_) {}

NavigationSystem& NavigationSystem::Get() { return Engine::Get().GetOrAddSystem<NavigationSystem>(); }

NavigationSystem* NavigationSystem::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<NavigationSystem>() : nullptr;
}

void NavigationSystem::OnSimulate(float dt) {
  // Obstacles and agents hand over their state before the update, so that agents read back a
  // result based on this step's input.
  for (NavMeshObstacle* o : obstacles_) o->SyncToCrowd(crowd_);
  for (NavMeshAgent* a : agents_) a->SyncToCrowd(crowd_);
  crowd_.Update(dt);
  for (NavMeshAgent* a : agents_) a->SyncFromCrowd(crowd_);
}

void NavigationSystem::Register(NavMeshAgent& agent) { agents_.push_back(&agent); }
void NavigationSystem::Unregister(NavMeshAgent& agent) { std::erase(agents_, &agent); }
void NavigationSystem::Register(NavMeshObstacle& obstacle) { obstacles_.push_back(&obstacle); }
void NavigationSystem::Unregister(NavMeshObstacle& obstacle) { std::erase(obstacles_, &obstacle); }

}  // namespace eng
