/*
 * Lookups that turn a hash or a name into an index into the controller's lists, with -1 for no
 * match; the first match wins.
 */
#include "eng/animation/AnimatorController.h"

namespace eng {

int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameterHashes_.size(); ++i)
    if (parameterHashes_[i] == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Checks the layer too, so callers may pass one that is out of range.
int AnimatorController::FindState(int layer, int hash) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
