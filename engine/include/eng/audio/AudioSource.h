#pragma once
// A sound emitter on a scene object: one clip it plays (looping or not) and any number of
// one-shots layered over it. Playing positions advance in real time, untouched by the time scale:
// music and effects go on at their own pitch while the game is slowed or paused. A clip that is
// not looping stops by itself at its end and its position returns to 0.
//
// Only a source that is active and enabled plays; disabling it stops everything it plays, and
// enabling it again starts its clip when it plays on awake (each time, like a fresh object).
#include <cstdint>
#include <vector>

#include "eng/audio/AudioClip.h"
#include "eng/core/Component.h"

namespace eng {

class AudioSystem;

class AudioSource final : public Component {
 public:
  ENG_COMPONENT(AudioSource)

  AudioSource() = default;
  // Copies the configuration; the copy is silent until played.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // Another clip stops the one playing (one-shots go on).
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float v);  // 0..1
  // Playback speed, 0..3; the position advances by pitch times the real time.
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  // 0 is plain stereo, 1 fully positional (panned and attenuated from the listener).
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float b);
  float panStereo() const { return panStereo_; }
  void SetPanStereo(float p);  // -1..1, for the stereo part
  // Positional attenuation: full volume within minDistance, falling as minDistance / distance
  // out to maxDistance, constant beyond.
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void SetDistances(float minDistance, float maxDistance);
  // A muted source keeps playing (positions advance), silently.
  bool mute() const { return mute_; }
  void SetMute(bool on) { mute_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Plays the clip from the start (from the beginning again when it was playing).
  void Play();
  // Stops the clip and every one-shot; the position returns to 0.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever else this source plays, at volume times `volumeScale`;
  // it leaves the source's own clip and position alone.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);

  // Something of this source sounds: its clip or a one-shot (false while paused).
  bool isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(time_); }
  // Moves the clip's position (clamped into the clip); a playing clip continues from there.
  void SetTime(float seconds);
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  // The id under which the mixer sees this source's voices; 0 until it is first enabled.
  uint64_t sourceId() const { return sourceId_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  struct OneShot {
    AudioClipPtr clip;
    float volumeScale;
    double time;
    uint64_t voiceId;
    bool fresh;  // started this frame: not advanced until the next one
  };

  // Called by the audio system once a frame with the real frame time.
  void Advance(float realDt);
  bool CanPlay(const char* what);

  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  float spatialBlend_ = 0;
  float panStereo_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  bool mute_ = false;
  bool playOnAwake_ = false;

  // Playback state; copies start without it.
  AudioSystem* system_ = nullptr;  // while registered
  uint64_t sourceId_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool fresh_ = false;
  double time_ = 0;
  uint64_t voiceId_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
