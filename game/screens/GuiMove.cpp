/*
 * Puts a GUI element at its target or exit position in one step, in local or world space; no move
 * is spread over time.
 */
#include "game/screens/GuiMove.h"

#include "eng/core/GameObject.h"

namespace game {

void GuiMove::Awake() { initPos = isLocal ? transform().localPosition() : transform().position(); }

void GuiMove::InitialseCompement(bool shouldTween) {
  if (!gameObject().activeSelf()) return;
  if (isLocal) transform().SetLocalPosition(initPos);
  else transform().SetPosition(initPos);
  MoveToPos(shouldTween, targetPos);
}

void GuiMove::MoveToPos(bool shouldTween, eng::Vector3 pos) {
  if (shouldTween) return;  // the element stays where it is; no animation is started
  if (isLocal) transform().SetLocalPosition(pos);
  else transform().SetPosition(pos);
}

void GuiMove::Reset(bool shouldTween) {
  if (!gameObject().activeSelf()) return;
  // An exitPos of zero counts as unset, and the element then goes back to where Awake found it.
  MoveToPos(shouldTween, exitPos == eng::Vector3::Zero() ? initPos : exitPos);
}

}  // namespace game
