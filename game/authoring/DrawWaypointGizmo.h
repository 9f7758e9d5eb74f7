#pragma once
// The scene-view drawing of a waypoint (a Waypoint on the same object):
//   showGizmo       a small wire sphere on the waypoint and a line to the next waypoint
//   showRadius      a level circle of the waypoint's radius
//   showDistHelper  a level circle of `distHelperRadius`, to space the next waypoint by eye
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "game/authoring/DrawGizmoSelf.h"

namespace game {

class DrawWaypointGizmo : public eng::Component, public GizmoDrawer {
 public:
  ENG_COMPONENT(DrawWaypointGizmo)

  static constexpr float kMarkerRadius = 0.5f;

  bool showGizmo = true;
  bool showRadius = true;
  bool showDistHelper = true;
  float distHelperRadius = 8;
  eng::Color gizmoColor = eng::Color::White();

  void AppendGizmoLines(std::vector<GizmoLine>& out) const override;
};

}  // namespace game
