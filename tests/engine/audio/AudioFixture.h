/*
 * Lets audio tests check what would be heard without a sound device. SetUp runs a frame in the
 * empty scene before handing the mixer to AudioSystem, and keeps a raw pointer that is good only
 * while AudioSystem holds that mixer. Sources from MakeSource are then matched to their submitted
 * voices by source id.
 */
#pragma once
// An engine with an empty scene and a null mixer whose submissions the tests read.
#include <gtest/gtest.h>

#include "audio/NullAudioMixer.h"
#include "eng/audio/AudioSource.h"
#include "eng/audio/AudioSystem.h"
#include "eng/core/Engine.h"

namespace audio_test {

constexpr float kFrame = 1.f / 60.f;

struct AudioFixture : ::testing::Test {
  eng::Engine engine{eng::EngineConfig{}};
  eng::NullAudioMixer* mixer = nullptr;

  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.scenes().Register("Empty", [](eng::Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
    auto m = std::make_unique<eng::NullAudioMixer>();
    // Taken before the move, which leaves m null.
    mixer = m.get();
    eng::AudioSystem::Get().SetMixer(std::move(m));
  }
  void TearDown() override { eng::Log::SetEcho(true); }

  eng::AudioSource& MakeSource(eng::AudioClipPtr clip, const char* name = "Source") {
    eng::AudioSource& s = eng::GameObject::Create(name).AddComponent<eng::AudioSource>();
    s.SetClip(std::move(clip));
    return s;
  }
  const eng::AudioVoice* ClipVoice(const eng::AudioSource& s) const { return mixer->FindClipVoice(s.sourceId()); }
};

}  // namespace audio_test
