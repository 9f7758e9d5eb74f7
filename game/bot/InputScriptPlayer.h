#pragma once
// Plays an input script: each action runs in the first frame whose game time has reached it.
#include <functional>
#include <vector>

#include "eng/core/Component.h"
#include "game/bot/InputScript.h"

namespace game {

class InputScriptPlayer : public eng::Component {
 public:
  ENG_COMPONENT(InputScriptPlayer)

  void Update() override;
  bool Finished() const { return next_ >= actions.size(); }

  std::vector<InputAction> actions;
  // Each returns false when the action cannot be carried out now (it is logged).
  std::function<bool(const std::string& name)> click;
  std::function<bool(const InputAction&)> key, text, touch, ad;

 private:
  void Run(const InputAction& a);
  size_t next_ = 0;
};

}  // namespace game
