#include "game/screens/CrossPromotionScreen.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/Instance.h"
#include "game/flow/GlobalClass.h"
#include "game/services/WebLinks.h"

namespace game {
namespace {
eng::Ref<CrossPromotionScreen> g_instance;
}  // namespace

CrossPromotionScreen* CrossPromotionScreen::Instance() { return FindInstance(g_instance); }

void CrossPromotionScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<CrossPromotionScreen>(this);
}

void CrossPromotionScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  const std::string& name = button.name();
  if (name == "Back") {
    ExitScreen();
  } else if (name == "Install") {
    eng::Log::Info("Install Selected", &gameObject());
  } else if (name == "Exit") {
    eng::Log::Info("Exit Selected", &gameObject());
    // The program's loop ends at the end of this frame and runs the quit steps, which store
    // the record, as when the window is closed.
    eng::Engine::Get().RequestQuit();
  } else if (name == "More Games" || name == "Sponsor Logo") {
    WebLinks::Open(GlobalClass::moreGamesAndroid);
  } else if (name == "Velmor Logo") {
    WebLinks::Open(makerSite);
  }
}

}  // namespace game
