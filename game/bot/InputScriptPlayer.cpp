/*
 * Walks the action list once, front to back, with next_ as its place, and hands each due action to
 * the virtual axes, a callback or the engine.
 */
#include "game/bot/InputScriptPlayer.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/VirtualAxes.h"

namespace game {

void InputScriptPlayer::Update() {
  // Several due actions run in one frame; the small tolerance absorbs rounding in the clock. The
  // index moves on before the action runs, so a failed one isn't retried.
  double now = eng::Engine::Get().time().time;
  while (next_ < actions.size() && actions[next_].time <= now + 1e-6) Run(actions[next_++]);
}

void InputScriptPlayer::Run(const InputAction& a) {
  // A callback that was not set counts as a failure too.
  auto done = [&](bool ok, const char* what) {
    if (!ok) eng::Log::Warning("InputScript: line " + std::to_string(a.line) + ": " + what + " had no effect");
  };
  switch (a.kind) {
    case InputAction::Kind::Stick:
      eng::VirtualAxes::Set("PlayerHorizontal", a.x, "script");
      eng::VirtualAxes::Set("PlayerVertical", a.y, "script");
      break;
    case InputAction::Kind::Click: done(click && click(a.name), "click"); break;
    case InputAction::Kind::Key: done(key && key(a), "key"); break;
    case InputAction::Kind::Text: done(text && text(a), "text"); break;
    case InputAction::Kind::Touch: done(touch && touch(a), "touch"); break;
    case InputAction::Kind::Ad: done(ad && ad(a), "ad"); break;
    case InputAction::Kind::Quit: eng::Engine::Get().RequestQuit(); break;
  }
}

}  // namespace game
