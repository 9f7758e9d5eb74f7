// The program in its window: screenshots of the menu, of a run and of the game-over screen, each
// checked for a picture (not one flat colour) and for the UI texts drawn in that frame. Runs on
// the desktop's display, else under Xvfb (Mesa's software GL) when xvfb-run is there, else in
// SDL's offscreen window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestEngine.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // The spread of the brightness over the picture; 0 for a flat one.
  double LumaStdDev() const {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (n == 0) return 0;
    double sum = 0, sq = 0;
    for (size_t i = 0; i < n; ++i) {
      const double y = 0.2126 * rgba[4 * i] + 0.7152 * rgba[4 * i + 1] + 0.0722 * rgba[4 * i + 2];
      sum += y;
      sq += y * y;
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
  }
};

struct Shot {
  int code = -1;
  std::string out;
  Picture picture;
  std::vector<std::string> texts;  // "drawn text: " lines
  // Compared without regard to case: a label may be set in capitals ("PLAY" for "Play").
  bool Drew(const std::string& text) const {
    auto lower = [](std::string t) {
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
      return t;
    };
    for (const std::string& t : texts)
      if (lower(t) == lower(text)) return true;
    return false;
  }
  std::string Texts() const {
    std::string all;
    for (const auto& t : texts) all += "[" + t + "] ";
    return all;
  }
};

// How to reach a display: the desktop's, a virtual one, or else SDL's offscreen window (GL
// through EGL), which a screenshot run accepts.
std::string DisplayPrefix() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return " ";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  return "SDL_VIDEODRIVER=offscreen ";
}

Shot TakeShot(const testing_support::TempDir& dir, const std::string& name, const std::string& args) {
  Shot s;
  const std::string png = dir.File(name + ".png");
  // Silence is asked for so that a machine without a sound device does not matter; a leak check
  // build keeps the GL driver's and X's own allocations out of its report.
  std::string cmd = "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" BRACKWIN_TEST_DIR "/lsan.supp " +
                    DisplayPrefix() + BRACKWIN_BIN + " --data-dir " + dir.File(name) + " --screenshot " + png +
                    " --print-drawn-texts " + args;
  testing_support::CommandRun run = testing_support::RunCommand(cmd);
  s.code = run.code;
  s.out = std::move(run.out);

  std::istringstream lines(s.out);
  const std::string prefix = "drawn text: ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) s.texts.push_back(line.substr(prefix.size()));

  int w = 0, h = 0, channels = 0;
  if (uint8_t* data = stbi_load(png.c_str(), &w, &h, &channels, 4)) {
    s.picture.width = w;
    s.picture.height = h;
    s.picture.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
  }
  return s;
}

struct AppScreenshotTest : ::testing::Test {
  testing_support::TempDir dir;
  void ExpectPicture(const Shot& s) {
    ASSERT_EQ(s.code, 0) << s.out;
    ASSERT_FALSE(s.picture.rgba.empty()) << "no PNG was written\n" << s.out;
    EXPECT_EQ(s.picture.width, 540) << "the portrait window's drawable";
    EXPECT_EQ(s.picture.height, 960);
    EXPECT_GT(s.picture.LumaStdDev(), 4.0) << "a blank, single-colour frame";
  }
  std::string Script(const std::string& name, const std::string& text) {
    std::ofstream(dir.File(name)) << text;
    return dir.File(name);
  }
};

TEST_F(AppScreenshotTest, TheMenuShowsPlay) {
  Shot menu = TakeShot(dir, "menu", "--frames 120");
  ExpectPicture(menu);
  EXPECT_TRUE(menu.Drew("Play")) << menu.Texts();
}

TEST_F(AppScreenshotTest, ARunShowsTheLevelCaption) {
  std::string script = Script("run.txt",
                              "0.3 click Play\n"
                              "0.8 stick 0 1\n"
                              "2.0 stick 0.4 1\n"
                              "2.8 stick 0 1\n");
  Shot run = TakeShot(dir, "run", "--frames 210 --input-script " + script);
  ExpectPicture(run);
  EXPECT_TRUE(run.Drew("Level : 1")) << run.Texts();
  EXPECT_FALSE(run.Drew("Play")) << "the menu closed: " << run.Texts();
}

TEST_F(AppScreenshotTest, TheGameOverScreenAfterTheBotsRun) {
  // The bot quits as soon as the game-over screen takes input; the shot is that frame.
  Shot over = TakeShot(dir, "over", "--autoplay --runs 1 --frames 3000");
  ExpectPicture(over);
  EXPECT_NE(over.out.find("run 1 level 1 won"), std::string::npos) << over.out;
  EXPECT_TRUE(over.Drew("Level : 1")) << over.Texts();
  EXPECT_TRUE(over.Drew("Next")) << "a won level offers the next: " << over.Texts();
  EXPECT_FALSE(over.Drew("Play")) << over.Texts();
}

}  // namespace

namespace {

int ExitCode(const std::string& cmd, std::string& out) {
  testing_support::CommandRun run = testing_support::RunCommand(cmd);
  out += run.out;
  return run.code;
}

TEST(AppWindowFlags, AScreenshotNeedsTheWindowAndAWindowNeedsADisplay) {
  testing_support::TempDir dir;
  std::string out;
  EXPECT_EQ(ExitCode(std::string(BRACKWIN_BIN) + " --headless --screenshot " + dir.File("x.png"), out), 2) << out;
  EXPECT_NE(out.find("drop --headless"), std::string::npos) << out;

  // No display of any kind: the window says so rather than opening where nobody sees it.
  out.clear();
  const std::string bare = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ";
  EXPECT_EQ(ExitCode(bare + BRACKWIN_BIN + " --frames 1 --data-dir " + dir.File("d"), out), 1) << out;
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << "it points at the way without a window: " << out;
}

}  // namespace

namespace {

// The font comes with the game's content: a content folder without it is refused with a clear
// error instead of a window without a word in it.
TEST(AppContent, AWindowWithoutTheGamesFontRefusesToStart) {
  testing_support::TempDir dir;
  const std::filesystem::path content = dir.Path() / "content";
  const std::filesystem::path source = std::filesystem::path(BRACKWIN_TEST_DIR).parent_path() / "content";
  std::filesystem::create_directories(content);
  std::filesystem::copy_file(source / "build_settings.json", content / "build_settings.json");
  std::filesystem::copy(source / "levels", content / "levels");
  std::string out;
  const std::string cmd = "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" BRACKWIN_TEST_DIR "/lsan.supp " +
                          DisplayPrefix() + BRACKWIN_BIN + " --frames 2 --screenshot " + dir.File("x.png") +
                          " --data-dir " + dir.File("d") + " --content " + content.string();
  EXPECT_EQ(ExitCode(cmd, out), 1) << out;
  EXPECT_NE(out.find("cannot load the game's font from " + (content / "fonts").string()), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
}

}  // namespace
