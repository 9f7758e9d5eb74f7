#pragma once
// A waypoint marker of a level designer's path: an id, a radius, its neighbours on the path and
// a trigger volume on layer 12 that tells what passes it.
#include <string>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/core/Object.h"
#include "eng/core/Transform.h"

namespace game {

class Waypoint : public eng::Component {
 public:
  ENG_COMPONENT(Waypoint)

  static constexpr int kWaypointLayer = 12;
  static constexpr eng::Vector3 kTriggerSize{2, 3, 1};
  static constexpr eng::Vector3 kTriggerCenter{0, 1, 0};

  int id = -1;
  float radius = 8;
  eng::Ref<Waypoint> prevWaypoint;
  eng::Ref<Waypoint> nextWaypoint;
  eng::Ref<eng::Transform> thisTransform;

  // Remembers the own transform, moves the object to the waypoint layer and gives it a trigger
  // box unless it has a box collider already.
  void InitWaypoint();
  // Numbers the waypoint, names its object "Waypoint_<id>" and turns it level towards the next.
  void SetUpWp(int _id);

  void RemapRefs(eng::RefRemap& remap) override;
};

}  // namespace game
