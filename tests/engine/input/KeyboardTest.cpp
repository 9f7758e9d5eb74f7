// Keys as components see them: a change reaches the next frame, "down" and "up" last one frame,
// a tap between two frames still counts, scripts press at their times, engines keep their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/input/Keyboard.h"

using namespace eng;

namespace {

// Reads the X key in its Update, the way a game component does.
class KeyReader : public Component {
 public:
  ENG_COMPONENT(KeyReader)
  std::vector<std::string> seen;
  void Update() override {
    // The order down, held, up is fixed here, and the expected strings rely on it, trailing blank
    // included.
    std::string s;
    if (Keyboard::GetKeyDown(Key::X)) s += "down ";
    if (Keyboard::GetKey(Key::X)) s += "held ";
    if (Keyboard::GetKeyUp(Key::X)) s += "up ";
    seen.push_back(s);
  }
};

struct KeyboardTest : ::testing::Test {
  Engine engine;
  KeyReader* reader = nullptr;
  void SetUp() override {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
    reader = &GameObject::Create("Reader").AddComponent<KeyReader>();
    // Lets the new reader settle in, and the clear below drops what it saw, so the first entry of
    // `seen` belongs to the first frame a test runs.
    engine.Frame();
    reader->seen.clear();
  }
};

}  // namespace

TEST_F(KeyboardTest, PressAndReleaseReachTheNextFrameAndDownAndUpLastOneFrame) {
  Keyboard::Press(Key::X);
  EXPECT_FALSE(Keyboard::GetKey(Key::X)) << "a press waits for the next input step";
  engine.Frame();
  engine.Frame();
  Keyboard::Press(Key::X);  // a window's key repeat
  engine.Frame();
  Keyboard::Release(Key::X);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"down held ", "held ", "held ", "up ", ""}))
      << "a repeated press of a held key is no new press";
}

TEST_F(KeyboardTest, TapBetweenTwoFramesGoesDownAndUpInOneFrame) {
  // Press and release arrive in the same input step, so that frame reports both edges while GetKey
  // is already false: the reader writes "down up " with no "held ".
  Keyboard::Tap(Key::X);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"down up ", ""}));
  EXPECT_FALSE(Keyboard::GetKey(Key::X)) << "a tapped key is not left held";
}

TEST_F(KeyboardTest, ReleaseAllLetsHeldKeysGo) {
  Keyboard::Press(Key::X);
  Keyboard::Press(Key::Space);
  engine.Frame();
  // Called between frames, it takes effect at the next input step like a normal release, so
  // components still see the "up" edge.
  Keyboard::Current()->ReleaseAll();
  engine.Frame();
  EXPECT_TRUE(Keyboard::GetKeyUp(Key::X));
  EXPECT_TRUE(Keyboard::GetKeyUp(Key::Space));
  EXPECT_FALSE(Keyboard::GetKeyUp(Key::C)) << "a key that was up does not come up";
}

TEST_F(KeyboardTest, ScriptPressesAtItsTimes) {
  std::vector<Keyboard::ScriptKey> keys;
  std::string error;
  // Of the four lines the comment and the empty one yield no key, which leaves two; "x" and "X"
  // name the same key.
  ASSERT_TRUE(Keyboard::ParseScript("# check the ads keys\n0.1 x down\n\n0.2 X up\n", keys, &error)) << error;
  ASSERT_EQ(keys.size(), 2u);
  Keyboard::Current()->PlayScript(keys);
  EXPECT_TRUE(Keyboard::Current()->IsScriptPlaying());
  // -1 stands for "never seen". A later edge would overwrite an earlier one, so a key pressed
  // twice would also miss the expected frame.
  int downFrame = -1, upFrame = -1;
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    if (Keyboard::GetKeyDown(Key::X)) downFrame = i;
    if (Keyboard::GetKeyUp(Key::X)) upFrame = i;
  }
  // The script begins at its first input step (frame 0); 0.1 s is 6 frames of 1/60 s later.
  EXPECT_EQ(downFrame, 6);
  // 0.2 s is 12 frames of 1/60 s, counted from the script's start and not from the press.
  EXPECT_EQ(upFrame, 12);
  EXPECT_FALSE(Keyboard::Current()->IsScriptPlaying());
}

TEST(KeyboardScript, RefusesLinesThatDoNotRead) {
  // The one entry put in beforehand shows whether a refused script has cleared or extended the
  // output.
  std::vector<Keyboard::ScriptKey> keys{{1, Key::A, true}};
  for (const char* bad : {"0.5 x", "0.5 x pressed", "-1 x down", "0.5 nokey down", "soon x down", "1 x down extra"}) {
    std::string error;
    EXPECT_FALSE(Keyboard::ParseScript(std::string("0 c down\n") + bad, keys, &error)) << bad;
    // `rfind` with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << "names the line: " << error;
  }
  EXPECT_EQ(keys.size(), 1u) << "a refused script leaves the output alone";
}

TEST(KeyboardNames, RoundTripAndUnknown) {
  // Walks the enum by number, so a key added below `Count` is covered without a change here,
  // provided its name parses back to it.
  for (int i = 0; i < Keyboard::kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(Keyboard::Parse(Keyboard::Name(k)), k) << Keyboard::Name(k);
  }
  EXPECT_EQ(Keyboard::Parse("SPACE"), Key::Space);
  EXPECT_FALSE(Keyboard::Parse("left shift").has_value()) << "names are one word";
  EXPECT_STREQ(Keyboard::Name(Key::Count), "none");
}

TEST(KeyboardEngines, EachEngineHasItsOwnKeysAndNoneAnswersFalse) {
  EXPECT_FALSE(Keyboard::GetKey(Key::X)) << "no engine: nothing is held";
  Keyboard::Press(Key::X);  // no engine: ignored
  {
    Engine first;
    // Left held on purpose when the engine goes out of scope: the second engine must not inherit
    // it.
    Keyboard::Press(Key::X);
    first.Frame();
    EXPECT_TRUE(Keyboard::GetKey(Key::X));
  }
  Engine second;
  second.Frame();
  EXPECT_FALSE(Keyboard::GetKey(Key::X)) << "a new engine starts with every key up";
}
