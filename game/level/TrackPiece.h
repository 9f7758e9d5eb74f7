#pragma once
// A piece of the course. Copies made by a pool remember it and go back to it.
#include <string>

#include "eng/core/Component.h"

namespace game {

class TemplatePool;

class TrackPiece : public eng::Component {
 public:
  ENG_COMPONENT(TrackPiece)
  ENG_METHODS()

  void OnPoolCreate(TemplatePool* pool);
  void ResetTrack();

  std::string trackID;
  eng::Ref<TemplatePool> _pool;
};

}  // namespace game
