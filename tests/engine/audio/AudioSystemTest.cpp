// Positional sound: pan and attenuation from the listener, and the choice of listener.
#include <gtest/gtest.h>

#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioListener.h"
#include "eng/core/GameObject.h"
#include "eng/render/Camera.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace eng;
using audio_test::AudioFixture;

TEST_F(AudioFixture, PositionalSoundIsPannedAndAttenuatedFromTheListener) {
  GameObject& cam = GameObject::Create("Camera");
  cam.transform().SetPosition({10, 0, 0});
  cam.transform().SetEulerAngles({0, 90, 0});  // facing +x: world -z is on its right
  cam.AddComponent<AudioListener>();

  AudioSource& s = MakeSource(AudioClip::Silent("hit", 5));
  s.transform().SetPosition({10, 0, -4});
  s.SetSpatialBlend(1);
  // Inside the minimum distance the gain is 1, beyond it the minimum over the distance, and past
  // the maximum it falls no further. So 4 units give 2/4 = 0.5, 8 give 0.25, and both 100 and 400
  // give 0.02.
  s.SetDistances(2, 100);
  s.Play();
  engine.Frame();
  const AudioVoice* v = ClipVoice(s);
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v->listenerPosition.x, 4.f, 1e-4f) << "on the listener's right";
  EXPECT_NEAR(v->listenerPosition.z, 0.f, 1e-4f);
  EXPECT_NEAR(v->pan, 1.f, 1e-4f);
  EXPECT_NEAR(v->gain, 0.5f, 1e-4f) << "min distance 2 over distance 4";

  // A blend of 0 takes the position out of both values: the gain returns to 1 though the source is
  // still 4 units away, and the pan comes from SetPanStereo.
  s.SetSpatialBlend(0);
  s.SetPanStereo(-0.5f);
  engine.Frame();
  EXPECT_FLOAT_EQ(ClipVoice(s)->gain, 1.f) << "plain stereo ignores the distance";
  EXPECT_FLOAT_EQ(ClipVoice(s)->pan, -0.5f);

  struct Case {
    float distance, gain;
  };
  s.SetSpatialBlend(1);
  for (Case c : {Case{1, 1}, Case{2, 1}, Case{8, 0.25f}, Case{100, 0.02f}, Case{400, 0.02f}}) {
    // The listener stands at x = 10 facing +x, so adding to x changes the distance alone and the
    // pan must stay 0.
    s.transform().SetPosition({10 + c.distance, 0, 0});
    engine.Frame();
    EXPECT_NEAR(ClipVoice(s)->gain, c.gain, 1e-4f) << "at distance " << c.distance;
    EXPECT_NEAR(ClipVoice(s)->pan, 0.f, 1e-4f) << "straight ahead";
  }
}

TEST_F(AudioFixture, FirstEnabledListenerHearsAndWithoutOneTheOrigin) {
  LogCapture log;
  AudioSource& s = MakeSource(AudioClip::Silent("hit", 5));
  s.transform().SetPosition({0, 0, 3});
  s.SetSpatialBlend(1);
  s.Play();
  engine.Frame();
  EXPECT_EQ(AudioSystem::Get().listener(), nullptr);
  EXPECT_NEAR(ClipVoice(s)->listenerPosition.z, 3.f, 1e-5f) << "heard from the origin";

  GameObject& a = GameObject::Create("A");
  a.transform().SetPosition({0, 0, 1});
  AudioListener& first = a.AddComponent<AudioListener>();
  GameObject& b = GameObject::Create("B");
  b.transform().SetPosition({0, 0, 2});
  b.AddComponent<AudioListener>();
  // The message comes as soon as the second listener is added, before a frame runs, and the first
  // one stays in charge.
  EXPECT_TRUE(log.ContainsSubstring("more than one audio listener"));
  engine.Frame();
  EXPECT_EQ(AudioSystem::Get().listener(), &first);
  // The source is at z = 3, so the listener at z = 1 hears it 2 units ahead; the one at z = 2 will
  // hear it at 1.
  EXPECT_NEAR(ClipVoice(s)->listenerPosition.z, 2.f, 1e-5f);

  a.SetActive(false);
  engine.Frame();
  EXPECT_NEAR(ClipVoice(s)->listenerPosition.z, 1.f, 1e-5f) << "the other listener takes over";
}

TEST_F(AudioFixture, WithoutAListenerTheMainCameraHears) {
  AudioSource& s = MakeSource(AudioClip::Silent("shout", 5));
  s.transform().SetPosition({4, 0, 3});
  s.SetSpatialBlend(1);
  s.SetDistances(1, 100);
  s.Play();

  GameObject& view = GameObject::Create("View");
  view.transform().SetPosition({4, 0, -7});
  view.AddComponent<Camera>();
  engine.Frame();
  // From z = -7 to z = 3 is 10 units, and a minimum distance of 1 gives a gain of 1/10. Heard from
  // the origin, the source would be 5 units away with a gain of 0.2.
  EXPECT_NEAR(ClipVoice(s)->listenerPosition.z, 10.f, 1e-4f) << "heard from the camera, not the origin";
  EXPECT_NEAR(ClipVoice(s)->gain, 0.1f, 1e-4f) << "and attenuated by the distance to it";

  GameObject& ear = GameObject::Create("Ear");
  ear.transform().SetPosition({4, 0, 1});
  ear.AddComponent<AudioListener>();
  // The camera is still enabled here, so the change from 10 to 2 comes from the listener alone.
  engine.Frame();
  EXPECT_NEAR(ClipVoice(s)->listenerPosition.z, 2.f, 1e-4f) << "a listener takes precedence over the camera";
}
