#pragma once
// The engine's audio: advances every playing source once a frame and tells the mixer what sounds.
// It runs at the end of the frame (after rendering and the end-of-frame routines), so whatever
// the frame's steps and routines did to sources (play, stop, move, change volume) reaches the
// mixer in the same frame. A sound started during a frame starts at position 0 and advances from
// the next frame on, by the real (unscaled) frame time.
#include <cstdint>
#include <memory>
#include <vector>

#include "eng/audio/AudioMixer.h"
#include "eng/core/Engine.h"

namespace eng {

class AudioSource;
class AudioListener;
class Transform;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The running engine's audio, made on first use (with a NullAudioMixer).
  static AudioSystem& Get();
  // Null when there is no engine or nothing has used audio yet.
  static AudioSystem* Find();

  // The window gives the real backend; headless runs keep the null one.
  void SetMixer(std::unique_ptr<AudioMixer> mixer);
  AudioMixer& mixer() { return *mixer_; }

  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float v);  // 0..1
  bool masterMute() const { return masterMute_; }
  void SetMasterMute(bool on) { masterMute_ = on; }

  // The listener that hears, or null: then the main camera hears (a scene whose camera has no
  // listener still places its sounds around the view), and without a camera the world origin.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
  // What was submitted to the mixer at the end of the last frame.
  const std::vector<AudioVoice>& voices() const { return voices_; }
  int sourceCount() const { return static_cast<int>(sources_.size()); }

  void OnEndOfFrame() override;

  // Bookkeeping of the components; each registers while it is active and enabled.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  uint64_t NewVoiceId() { return nextVoiceId_++; }

 private:
  void Collect(const AudioSource& source, const Transform* ear);

  std::unique_ptr<AudioMixer> mixer_;
  float masterVolume_ = 1;
  bool masterMute_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<AudioVoice> voices_;
  uint64_t nextSourceId_ = 1;
  uint64_t nextVoiceId_ = 1;
};

}  // namespace eng
