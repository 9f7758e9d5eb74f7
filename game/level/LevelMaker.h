#pragma once
// The authoring entry point that reads a definition file and hands it to a builder.
#include "engine/core/Component.h"

namespace game {

class LevelMaker : public eng::Component {
 public:
  ENG_COMPONENT(LevelMaker)
  bool isMainScene = true;
};

}  // namespace game
