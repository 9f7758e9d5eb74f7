#pragma once
// Short-lived one-shot sounds: each plays on a scene object of its own that is destroyed when
// the clip has had time to play out. The wait runs in real time, as the sound does, so a slowed
// or paused game neither cuts a sound short nor keeps its object.
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"

namespace game {

class AudioSource3D : public eng::Component {
 public:
  ENG_COMPONENT(AudioSource3D)
  static constexpr const char* kOneShotName = "OneShotAudio";

  // A template carrying an audio source set up for positional one-shots.
  eng::Ref<eng::GameObject> audioPrefab;

  void RemapRefs(eng::RefRemap& r) override { r(audioPrefab); }

  // A new "OneShotAudio" object at the origin playing `clip` plainly (not positional); null
  // without a clip.
  static eng::AudioSource* PlayClip2D(eng::AudioClipPtr clip, float volume);
  // The same at `emitPos`, fully positional.
  static eng::AudioSource* PlayClip3DAtPoint(eng::AudioClipPtr clip, eng::Vector3 emitPos, float volume);
  // A copy of audioPrefab at `emitPos` playing `clip`; null without a clip, a template or an
  // audio source on it.
  eng::AudioSource* PlayClip3DAtPointPrefab(eng::AudioClipPtr clip, eng::Vector3 emitPos, float volume);

  // Destroys `object` once `seconds` of real time have passed.
  static void DestroyAfter(eng::Component& owner, eng::GameObject& object, float seconds);
};

}  // namespace game
