/*
 * Mirrors a scene object into the navigation crowd as an obstacle while enabled. Enabling obtains
 * the id that later shape, position and removal calls use; disabling gives it up.
 */
#include "eng/navigation/NavMeshObstacle.h"

#include "eng/core/GameObject.h"
#include "eng/core/Transform.h"
#include "eng/navigation/NavigationSystem.h"

namespace eng {

Vector3 NavMeshObstacle::Base() const { return transform().TransformPoint(center_); }

void NavMeshObstacle::SetSize(float radius, float height) {
  radius_ = radius;
  height_ = height;
  // Without an id the new size is only stored, and OnEnable passes it on.
  if (id_ == kNoNavId) return;
  if (NavigationSystem* nav = NavigationSystem::Find()) nav->crowd().SetObstacleShape(id_, radius, height);
}

void NavMeshObstacle::OnEnable() {
  NavigationSystem& nav = NavigationSystem::Get();
  id_ = nav.crowd().AddObstacle(Base(), radius_, height_);
  nav.Register(*this);
}

void NavMeshObstacle::OnDisable() {
  if (id_ == kNoNavId) return;
  if (NavigationSystem* nav = NavigationSystem::Find()) {
    nav->Unregister(*this);
    nav->crowd().RemoveObstacle(id_);
  }
  // Cleared even when no navigation system was found, so a second disable returns early.
  id_ = kNoNavId;
}

void NavMeshObstacle::SyncToCrowd(NavCrowd& crowd) { crowd.SetObstaclePosition(id_, Base()); }

}  // namespace eng
