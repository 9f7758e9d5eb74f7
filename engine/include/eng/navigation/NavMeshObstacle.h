#pragma once
// A standing cylinder that navigation agents steer around while the component is active and
// enabled (for instance a character that stopped to celebrate). It does not cut the mesh: paths
// still lead through its place and agents slide around it on the way, which is what a
// short-lived obstacle wants and what makes switching it on and off free.
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/navigation/NavCrowd.h"

namespace eng {

class NavMeshObstacle final : public Component {
 public:
  ENG_COMPONENT(NavMeshObstacle)
  NavMeshObstacle() = default;
  NavMeshObstacle(const NavMeshObstacle& o)
      : Component(o), radius_(o.radius_), height_(o.height_), center_(o.center_) {}

  float radius() const { return radius_; }
  float height() const { return height_; }
  void SetSize(float radius, float height);
  // Offset of the cylinder's base from the object's origin, in the object's frame.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) { center_ = c; }

  void OnEnable() override;
  void OnDisable() override;
  // The navigation system's frame step: follows the object.
  void SyncToCrowd(NavCrowd& crowd);

 private:
  Vector3 Base() const;

  float radius_ = 0.5f;
  float height_ = 2.f;
  Vector3 center_;
  NavObstacleId id_ = kNoNavId;
};

}  // namespace eng
