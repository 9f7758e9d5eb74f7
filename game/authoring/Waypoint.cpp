/*
 * Prepares a waypoint object: InitWaypoint sets its layer and trigger, SetUpWp its name and
 * heading. The heading comes from the next waypoint's position, so the link and both positions
 * should be set before SetUpWp.
 */
#include "game/authoring/Waypoint.h"

#include "eng/core/GameObject.h"
#include "eng/physics/BoxCollider.h"

namespace game {

void Waypoint::RemapRefs(eng::RefRemap& remap) {
  remap(prevWaypoint);
  remap(nextWaypoint);
  remap(thisTransform);
}

void Waypoint::InitWaypoint() {
  thisTransform = eng::Ref<eng::Transform>(transform());
  gameObject().SetLayer(kWaypointLayer);
  // An existing box collider keeps its own size, centre and trigger flag, and calling this twice
  // adds no second box.
  if (gameObject().GetComponent<eng::BoxCollider>()) return;
  eng::BoxCollider& box = gameObject().AddComponent<eng::BoxCollider>();
  box.SetSize(kTriggerSize);
  box.SetCenter(kTriggerCenter);
  box.SetIsTrigger(true);
}

void Waypoint::SetUpWp(int _id) {
  id = _id;
  gameObject().SetName("Waypoint_" + std::to_string(id));
  const Waypoint* next = nextWaypoint.get();
  if (!next) return;
  const eng::Vector3 own = transform().position();
  eng::Vector3 target = next->transform().position();
  target.y = own.y;
  transform().LookAt(target);  // a next waypoint straight above leaves the heading as it is
}

}  // namespace game
