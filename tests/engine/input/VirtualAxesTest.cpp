/*
 * Checks a store of named input axes in which several sources may write one axis and a read gives
 * their sum, clamped to -1..1. Set, Get and Release are static and act on the store of the engine
 * alive at that moment, so a test has to construct an Engine before its writes count. Scripts are
 * a second way in: ParseScript turns text into timed keys, PlayScript takes them, and the engine's
 * frames apply them.
 */
#include "eng/input/VirtualAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "eng/core/Engine.h"

namespace {

TEST(VirtualAxesTest, SourcesAddUpAndClampToTheAxisRange) {
  eng::Engine engine;
  EXPECT_EQ(eng::VirtualAxes::Get("Steer"), 0.f) << "an axis nobody wrote is centred";
  eng::VirtualAxes::Set("Steer", 0.6f);
  eng::VirtualAxes::Set("Steer", 0.7f, "bot");
  EXPECT_FLOAT_EQ(eng::VirtualAxes::Get("Steer"), 1.f) << "the sum, clamped";
  eng::VirtualAxes::Set("Steer", 0.f);  // a keyboard that keeps writing its idle value
  EXPECT_FLOAT_EQ(eng::VirtualAxes::Get("Steer"), 0.7f) << "does not hide the bot";
  // The clamp to -1 happens per source, before summing. The unnamed source still holds 0, so the
  // total is -1 with or without the NaN.
  eng::VirtualAxes::Set("Steer", -3.f, "bot");
  EXPECT_FLOAT_EQ(eng::VirtualAxes::Current()->SourceValue("Steer", "bot"), -1.f) << "each value is clamped too";
  eng::VirtualAxes::Set("Steer", std::numeric_limits<float>::quiet_NaN(), "broken");
  EXPECT_FLOAT_EQ(eng::VirtualAxes::Get("Steer"), -1.f) << "a NaN reads as centred";
  eng::VirtualAxes::Release("bot");
  EXPECT_FLOAT_EQ(eng::VirtualAxes::Get("Steer"), 0.f);
}

TEST(VirtualAxesTest, EachEngineHasItsOwnStore) {
  {
    // The inner braces destroy this engine before the next one is constructed, so the two stores
    // never overlap.
    eng::Engine first;
    eng::VirtualAxes::Set("Steer", 1.f);
  }
  eng::Engine second;
  EXPECT_EQ(eng::VirtualAxes::Get("Steer"), 0.f) << "input of an engine that is gone";
}

TEST(VirtualAxesTest, WithoutAnEngineReadsZeroAndWritesNothing) {
  eng::VirtualAxes::Set("Steer", 1.f);
  EXPECT_EQ(eng::VirtualAxes::Get("Steer"), 0.f);
  EXPECT_EQ(eng::VirtualAxes::Current(), nullptr);
}

TEST(VirtualAxesTest, AScriptSetsItsKeysAtTheirTimes) {
  eng::Engine engine;  // frames of 1/60 s
  std::vector<eng::VirtualAxes::ScriptKey> keys;
  std::string error;
  ASSERT_TRUE(
      eng::VirtualAxes::ParseScript("# warm-up, then run and turn\n"
                                    "0.49 Vertical 1\n"
                                    "\n"
                                    "0   Vertical 0.25\n"
                                    "0.99 Horizontal -0.5\r\n"
                                    "1.49 Vertical +0\n",
                                    keys, &error))
      << error;
  ASSERT_EQ(keys.size(), 4u);
  eng::VirtualAxes& axes = engine.GetOrAddSystem<eng::VirtualAxes>();
  axes.PlayScript(keys);
  engine.Frame();
  EXPECT_FLOAT_EQ(axes.Value("Vertical"), 0.25f) << "keys are put in time order";
  engine.RunFrames(29);  // 29 frames, 0.48 s, after the script began
  EXPECT_FLOAT_EQ(axes.Value("Vertical"), 0.25f);
  engine.Frame();
  EXPECT_FLOAT_EQ(axes.Value("Vertical"), 1.f);
  EXPECT_FLOAT_EQ(axes.Value("Horizontal"), 0.f);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(axes.Value("Horizontal"), -0.5f);
  EXPECT_TRUE(axes.IsScriptPlaying());
  // The script clock now stands at 91/60 = 1.517 s, past the last key at 1.49, which is what ends
  // the script.
  engine.RunFrames(31);
  EXPECT_FLOAT_EQ(axes.Value("Vertical"), 0.f);
  EXPECT_FALSE(axes.IsScriptPlaying());
  EXPECT_FLOAT_EQ(axes.Value("Horizontal"), -0.5f) << "the last value holds after the script";
}

TEST(VirtualAxesTest, AScriptLineThatDoesNotReadIsRefusedWithItsNumber) {
  struct Case {
    const char* text;
    const char* where;
  };
  for (Case c :
       {Case{"0 Vertical", "line 1"}, Case{"0 Vertical 1\nsoon Vertical 1", "line 2"}, Case{"0 Vertical 1 2", "line 1"},
        Case{"-1 Vertical 1", "line 1"}, Case{"\n\n0 Vertical one", "line 3"}}) {
    // One key is put in beforehand so that a parser which cleared or appended before failing would
    // show in the size.
    std::vector<eng::VirtualAxes::ScriptKey> keys{{0, "kept", 1}};
    std::string error;
    EXPECT_FALSE(eng::VirtualAxes::ParseScript(c.text, keys, &error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_EQ(keys.size(), 1u) << "the output is left alone on failure";
  }
}

}  // namespace
