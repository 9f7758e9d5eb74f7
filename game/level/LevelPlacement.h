#pragma once
// Placing a built entry: parent first (keeping the world position), then the world position,
// then the local rotation (0, yaw, 0); track pieces keep their template's rotation.
#include <optional>

#include "eng/core/Transform.h"

namespace game::level_placement {

inline void Place(eng::Transform& t, eng::Transform* parent, eng::Vector3 position, std::optional<float> yaw) {
  t.SetParent(parent, true);
  t.SetPosition(position);
  if (yaw) t.SetLocalRotation(eng::Quaternion::Euler(0, *yaw, 0));
}

}  // namespace game::level_placement
