/*
 * Turns a short screen name into an open screen. The component polls each frame until the boot has
 * reached the menu, makes a single attempt through OpenScreen and then destroys its own object.
 * OpenScreen picks a helper by name; a helper reports false when the instance it needs is absent,
 * and that ends in the same logged error as an unknown name.
 */
#include "game/screens/ScreenOpener.h"

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/ui/Button.h"
#include "game/flow/GamePlayManager.h"
#include "game/progress/NumberHandler.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/CrossPromotionScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/WelcomeBackScreen.h"

namespace game {
namespace {

std::string Short(int64_t credits) { return game::NumberHandler::GetString(game::BigInteger(std::to_string(credits))); }

bool OpenWelcomeBack() {
  game::WelcomeBackScreen* s = game::WelcomeBackScreen::Instance();
  if (!s) return false;
  s->InitScreen();
  // The bonus text shows the tripled payout: 12500 gives 37500, the sum a rewarded video pays.
  s->UpdateCreditText(kSampleOfflineCredits, Short(kSampleOfflineCredits), Short(kSampleOfflineCredits * 3));
  // The popup hides its video button once pressed; each opener shows it again.
  if (eng::Button* b = s->watchVideo.get()) b->gameObject().SetActive(true);
  return true;
}

template <class S>
bool Open() {
  S* s = S::Instance();
  if (!s) return false;
  s->InitScreen();
  return true;
}

// True means the manager was there to take the call, not that a popup was seen to open.
bool OpenLevelUp() {
  game::GamePlayManager* gm = game::GamePlayManager::Instance();
  if (!gm) return false;
  gm->OnLevelUp();
  return true;
}

}  // namespace

bool IsOpenableScreen(std::string_view name) {
  for (std::string_view n : kOpenableScreens)
    if (n == name) return true;
  return false;
}

std::string OpenableScreenList() {
  std::string out;
  for (size_t i = 0; i < kOpenableScreens.size(); ++i) {
    // With four names, indexes 1 and 2 get a comma and index 3 gets " or ".
    if (i > 0) out += i + 1 == kOpenableScreens.size() ? " or " : ", ";
    out += kOpenableScreens[i];
  }
  return out;
}

bool OpenScreen(std::string_view name) {
  bool opened = false;
  // These literals must match kOpenableScreens, since a listed name without a branch here ends as
  // an error.
  if (name == "welcome-back") opened = OpenWelcomeBack();
  else if (name == "credits") opened = Open<game::CreditsScreen>();
  else if (name == "cross-promotion") opened = Open<game::CrossPromotionScreen>();
  else if (name == "level-up") opened = OpenLevelUp();
  if (!opened) eng::Log::Error("ScreenOpener: cannot open the screen \"" + std::string(name) + "\"");
  return opened;
}

void ScreenOpener::Update() {
  if (!BootedToMenu()) return;
  if (OpenScreen(screen)) eng::Log::Info("ScreenOpener: opened " + screen, &gameObject());
  // Runs after a failed open too, so the error is logged once instead of every frame.
  eng::Destroy(&gameObject());
}

ScreenOpener& CreateScreenOpener(eng::Scene* scene, std::string name) {
  ScreenOpener& opener = eng::GameObject::Create("ScreenOpener", scene).AddComponent<ScreenOpener>();
  opener.screen = std::move(name);
  return opener;
}

}  // namespace game
