/*
 * Appends whichever parts of a waypoint's drawing are switched on. The marker sphere and the
 * helper circle need no Waypoint on the object; the link line and the radius circle are left out
 * without one.
 */
#include "game/authoring/DrawWaypointGizmo.h"

#include "eng/core/GameObject.h"
#include "game/authoring/Waypoint.h"

namespace game {

void DrawWaypointGizmo::AppendGizmoLines(std::vector<GizmoLine>& out) const {
  const eng::Vector3 centre = transform().position();
  const Waypoint* wp = gameObject().GetComponent<Waypoint>();
  if (showGizmo) {
    AppendWireSphere(out, centre, kMarkerRadius, gizmoColor);
    if (wp && wp->nextWaypoint) out.push_back({centre, wp->nextWaypoint->transform().position(), gizmoColor});
  }
  if (showRadius && wp) AppendWireCircle(out, centre, wp->radius, gizmoColor);
  if (showDistHelper) AppendWireCircle(out, centre, distHelperRadius, gizmoColor);
}

}  // namespace game
