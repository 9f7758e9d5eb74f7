#pragma once
// The engine's navigation world: one mesh, baked by the level's NavMeshSurface, and one crowd
// in which every enabled NavMeshAgent walks and every enabled NavMeshObstacle stands. The crowd
// advances in the frame loop's simulation step (after the physics steps, before Update), so what
// Update reads of an agent is this frame's.
#include <vector>

#include "eng/core/Engine.h"
#include "eng/navigation/NavCrowd.h"
#include "eng/navigation/NavMesh.h"

namespace eng {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

class NavigationSystem final : public EngineSystem {
 public:
  NavigationSystem();

  // The running engine's navigation, made on first use.
  static NavigationSystem& Get();
  // Null when there is no engine or nothing has used navigation yet.
  static NavigationSystem* Find();

  NavMesh& mesh() { return mesh_; }
  NavCrowd& crowd() { return crowd_; }

  void OnSimulate(float dt) override;

  // Bookkeeping of the components; each registers while it is active and enabled.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);
  // The surface whose bake is the current mesh; when it goes, its mesh goes with it.
  void SetMeshOwner(const NavMeshSurface* surface) { owner_ = surface; }
  const NavMeshSurface* meshOwner() const { return owner_; }

 private:
  NavMesh mesh_;
  NavCrowd crowd_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  const NavMeshSurface* owner_ = nullptr;
};

}  // namespace eng
