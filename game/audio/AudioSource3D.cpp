/*
 * Creates an object per sound, starts its clip and schedules its removal. The two static play
 * calls share PlayNew and differ only in position and spatial blend, while the prefab call copies
 * a template and keeps the source settings made there, apart from clip and volume. Both paths end
 * in DestroyAfter, which runs the wait as a coroutine on the new audio source, so the component
 * that asked for the sound need not outlive it.
 */
#include "game/audio/AudioSource3D.h"

#include "eng/core/Log.h"

namespace game {
namespace {

// Its first parameter guards it: a one-shot object destroyed early ends the wait with it.
eng::Routine DestroyLater(eng::GameObject* object, float seconds) {
  co_await eng::WaitForSecondsRealtime(seconds);
  eng::Destroy(object);
}

eng::AudioSource* PlayNew(eng::AudioClipPtr clip, eng::Vector3 at, float spatialBlend, float volume) {
  if (!clip) {
    eng::Log::Warning("Audio: a one-shot without a clip; nothing plays");
    return nullptr;
  }
  eng::GameObject& go = eng::GameObject::Create(AudioSource3D::kOneShotName);
  go.transform().SetPosition(at);
  eng::AudioSource& source = go.AddComponent<eng::AudioSource>();
  source.SetSpatialBlend(spatialBlend);
  source.SetVolume(volume);
  // The length has to be read before the next line moves the clip away.
  const float length = clip->length();
  source.SetClip(std::move(clip));
  source.Play();
  AudioSource3D::DestroyAfter(source, go, length);
  // The pointer is good only while the one-shot object lives, roughly the clip's length, so a
  // caller should not keep it longer.
  return &source;
}

}  // namespace

void AudioSource3D::DestroyAfter(eng::Component& owner, eng::GameObject& object, float seconds) {
  // The coroutine is started on `owner`, which should therefore last as long as the object it is
  // to remove.
  owner.StartCoroutine(DestroyLater(&object, seconds));
}

eng::AudioSource* AudioSource3D::PlayClip2D(eng::AudioClipPtr clip, float volume) {
  return PlayNew(std::move(clip), eng::Vector3::Zero(), 0.f, volume);
}

eng::AudioSource* AudioSource3D::PlayClip3DAtPoint(eng::AudioClipPtr clip, eng::Vector3 emitPos, float volume) {
  return PlayNew(std::move(clip), emitPos, 1.f, volume);
}

eng::AudioSource* AudioSource3D::PlayClip3DAtPointPrefab(eng::AudioClipPtr clip, eng::Vector3 emitPos, float volume) {
  eng::GameObject* prefab = audioPrefab.get();
  // The template is checked before anything is created, so a failure leaves no stray copy in the
  // scene. The search matches the one made on the copy below, which is why that result is used
  // without a null check.
  if (!clip || !prefab || !prefab->GetComponentInChildren<eng::AudioSource>(true)) {
    eng::Log::Warning("Audio: a positional one-shot needs a clip and a template with an audio source", &gameObject());
    return nullptr;
  }
  eng::GameObject& go = eng::Instantiate(*prefab, emitPos, eng::Quaternion::Identity());
  eng::AudioSource* source = go.GetComponentInChildren<eng::AudioSource>(true);
  source->SetVolume(volume);
  const float length = clip->length();
  source->SetClip(std::move(clip));
  source->Play();
  // The root of the copy is destroyed, even when the audio source sits on one of its children.
  DestroyAfter(*source, go, length);
  return source;
}

}  // namespace game
