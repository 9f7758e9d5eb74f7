#include "game/audio/AudioManager.h"

#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<AudioManager> g_instance;
}
AudioManager* AudioManager::Instance() { return FindInstance(g_instance); }
void AudioManager::Awake() { g_instance = eng::Ref<AudioManager>(this); }
}  // namespace game
