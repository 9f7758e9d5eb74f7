/*
 * Brings up the social service and reports the app as active, at once when the service is already
 * up, otherwise from the callback of its initialisation.
 */
#include "game/services/SocialManager.h"

#include "eng/core/Log.h"
#include "eng/platform/Social.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<SocialManager> g_instance;
}

SocialManager* SocialManager::Instance() { return FindInstance(g_instance); }

void SocialManager::Awake() {
  g_instance = eng::Ref<SocialManager>(this);
  if (eng::Social::IsInitialized()) {
    eng::Social::ActivateApp();
    return;
  }
  // The answer can come later, so the callback holds a Ref and checks it.
  eng::Ref<SocialManager> self(this);
  eng::Social::Init(
      [self] {
        if (SocialManager* m = self.get()) m->InitCallback();
      },
      [](bool /*shown*/) {});
}

void SocialManager::InitCallback() {
  if (eng::Social::IsInitialized()) eng::Social::ActivateApp();
  else eng::Log::Warning("Social: failed to initialise the social service");
}

}  // namespace game
