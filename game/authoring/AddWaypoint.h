#pragma once
// A switch for the designer's waypoint tool: while `addWp` is set, the tool adds a waypoint
// where the designer clicks. It does nothing in play.
#include "eng/core/Component.h"

namespace game {

class AddWaypoint : public eng::Component {
 public:
  ENG_COMPONENT(AddWaypoint)

  bool addWp = false;
};

}  // namespace game
