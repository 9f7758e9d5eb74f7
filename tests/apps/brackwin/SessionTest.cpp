// Whole sessions in the window, as a player sees them: the reference bot plays all twelve levels
// in one process (and, in a second session, goes "Home" after a win), and the program saves a
// picture of each level's chase and of the menu after a game over. Each picture must show a drawn
// world by two signals that a black world with the UI over it fails: the renderer's count of the
// world's draws and triangles in that frame ("drawn world: WHAT DRAWS TRIANGLES"), and the
// picture's world band, which no screen covers, not being one flat colour. The pictures are kept
// after the run, in the folder the test names in its output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestEngine.h"

namespace {

std::string DisplayPrefix() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return " ";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  return "SDL_VIDEODRIVER=offscreen ";
}

// Kept after the test, beside the test program's working folder, emptied at each run.
std::filesystem::path KeptFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::current_path() / "window-pictures" / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  std::printf("pictures kept in %s\n", dir.string().c_str());
  return dir;
}

struct Session {
  int code = -1;
  std::string out;
  struct Drawn {
    std::string what;
    int draws = 0, triangles = 0;
  };
  std::vector<Drawn> drawn;  // "drawn world: " lines, in order
};

Session RunProgram(const std::string& args) {
  Session r;
  const std::string cmd = "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" BRACKWIN_TEST_DIR "/lsan.supp " +
                          DisplayPrefix() + BRACKWIN_BIN + " " + args;
  testing_support::CommandRun run = testing_support::RunCommand(cmd);
  r.code = run.code;
  r.out = std::move(run.out);
  std::istringstream lines(r.out);
  const std::string prefix = "drawn world: ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    // WHAT may hold a blank ("Level 3"): the two numbers are the last two words.
    std::istringstream words(line.substr(prefix.size()));
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.size() < 3) continue;
    Session::Drawn d;
    for (size_t i = 0; i + 2 < w.size(); ++i) d.what += (i ? " " : "") + w[i];
    d.draws = std::atoi(w[w.size() - 2].c_str());
    d.triangles = std::atoi(w.back().c_str());
    r.drawn.push_back(d);
  }
  return r;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool Load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return false;
    width = w;
    height = h;
    rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
  }
  // Over the rows from `top` to `bottom` (fractions of the height from the top): the spread of
  // the brightness, and the share of the commonest colour (to 4 bits a channel).
  void Band(double top, double bottom, double& lumaSpread, double& commonest) const {
    const int y0 = static_cast<int>(top * height), y1 = static_cast<int>(bottom * height);
    double sum = 0, sq = 0;
    std::map<int, int> colours;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        const double l = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
        sum += l;
        sq += l * l;
        ++colours[(px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4)];
        ++n;
      }
    if (n == 0) {
      lumaSpread = commonest = 0;
      return;
    }
    const double mean = sum / n;
    lumaSpread = std::sqrt(std::max(0.0, sq / n - mean * mean));
    int top1 = 0;
    for (const auto& [c, k] : colours) top1 = std::max(top1, k);
    commonest = static_cast<double>(top1) / n;
  }
};

// The band of the portrait picture that every screen of a session leaves to the world: below the
// HUD's caption, distance bar and the run's badge, above the tutorial's card, the continue offer
// and the menu's "Play".
constexpr double kWorldTop = 0.36, kWorldBottom = 0.58;

void ExpectAWorld(const std::filesystem::path& file, const Session::Drawn& drawn) {
  SCOPED_TRACE(file.string());
  EXPECT_GT(drawn.draws, 0) << drawn.what << ": the world drew nothing";
  EXPECT_GT(drawn.triangles, 1000) << drawn.what;
  Picture pic;
  ASSERT_TRUE(pic.Load(file)) << "no picture";
  EXPECT_EQ(pic.width, 540);
  EXPECT_EQ(pic.height, 960);
  double spread = 0, commonest = 1;
  pic.Band(kWorldTop, kWorldBottom, spread, commonest);
  EXPECT_GT(spread, 8.0) << drawn.what << ": the world's band is flat";
  EXPECT_LT(commonest, 0.95) << drawn.what << ": one colour fills the world's band";
}

TEST(AppSession, TwelveLevelsInOneWindowEachDrawnDuringItsChase) {
  testing_support::TempDir data;
  const std::filesystem::path kept = KeptFolder("session");
  const Session run =
      RunProgram("--data-dir " + data.File("d") + " --autoplay --runs 12 --screenshot-each-level " + kept.string());
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("autoplay: 12 runs"), std::string::npos) << run.out;
  // One picture a level load; a lost run's retry loads its level again.
  std::map<std::string, int> loads;
  for (const Session::Drawn& d : run.drawn) {
    const int seen = ++loads[d.what];
    const int number = d.what.rfind("Level ", 0) == 0 ? std::atoi(d.what.c_str() + 6) : 0;
    ASSERT_TRUE(number >= 1 && number <= 12) << d.what;
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d", number);
    ExpectAWorld(kept / (std::string(name) + (seen == 1 ? "" : "-" + std::to_string(seen)) + ".png"), d);
  }
  for (int level = 1; level <= 12; ++level)
    EXPECT_EQ(loads.count("Level " + std::to_string(level)), 1u) << "level " << level << " was drawn\n" << run.out;
}

TEST(AppSession, TheMenuAfterHomeDrawsTheNextLevelBehindIt) {
  testing_support::TempDir data;
  const std::filesystem::path kept = KeptFolder("home");
  const Session run = RunProgram("--data-dir " + data.File("d") +
                                 " --autoplay --runs 2 --autoplay-home --screenshot-each-level " + kept.string());
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_EQ(run.drawn.size(), 3u) << run.out;
  EXPECT_EQ(run.drawn[0].what, "Level 1");
  EXPECT_EQ(run.drawn[1].what, "menu") << "after the win, Home";
  EXPECT_EQ(run.drawn[2].what, "Level 2") << "Play on the menu starts the stored level";
  ExpectAWorld(kept / "level_01.png", run.drawn[0]);
  ExpectAWorld(kept / "menu-1.png", run.drawn[1]);
  ExpectAWorld(kept / "level_02.png", run.drawn[2]);
}

// ---- the canvas at every window size ----------------------------------------------------------

struct Button {
  std::string name;
  float x = 0, y = 0, w = 0, h = 0;  // pixels from the bottom-left
};

std::vector<Button> Buttons(const std::string& out) {
  std::vector<Button> all;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("button: ", 0) != 0) continue;
    std::istringstream words(line.substr(8));
    Button b;
    if (words >> b.name >> b.x >> b.y >> b.w >> b.h) all.push_back(b);
  }
  return all;
}

bool DrewText(const std::string& out, const std::string& text) {
  return out.find("drawn text: " + text + "\n") != std::string::npos;
}

// A display as large as the largest window, whatever display the tests run under.
std::string LargeDisplay() {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 2000x1200x24' ";
  return "SDL_VIDEODRIVER=offscreen ";
}

Session Shoot(const std::string& args) {
  Session r;
  const std::string cmd = "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" BRACKWIN_TEST_DIR "/lsan.supp " +
                          LargeDisplay() + BRACKWIN_BIN + " --print-buttons --print-drawn-texts " + args;
  testing_support::CommandRun run = testing_support::RunCommand(cmd);
  r.code = run.code;
  r.out = std::move(run.out);
  return r;
}

void ExpectInside(const std::vector<Button>& buttons, int width, int height, const std::string& what) {
  for (const Button& b : buttons) {
    EXPECT_GE(b.x, 0) << what << ": " << b.name;
    EXPECT_GE(b.y, 0) << what << ": " << b.name;
    EXPECT_LE(b.x + b.w, width + 0.5f) << what << ": " << b.name;
    EXPECT_LE(b.y + b.h, height + 0.5f) << what << ": " << b.name;
  }
}

// Portrait, landscape and a large landscape window: the whole portrait layout shows (in the
// middle, the world filling the sides, in a landscape one), every button lies inside the window,
// and a touch at the centre of "Play" presses it.
TEST(AppWindowSizes, TheLayoutFitsEveryWindowAndATouchOnPlayPressesIt) {
  const std::filesystem::path kept = KeptFolder("sizes");
  testing_support::TempDir data;
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{540, 960}, Size{960, 540}, Size{1920, 1080}}) {
    const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(tag);
    const std::string common = " --window-size " + tag + " --data-dir " + data.File(tag);
    const Session menu = Shoot("--frames 120 --screenshot " + (kept / ("menu-" + tag + ".png")).string() + common);
    ASSERT_EQ(menu.code, 0) << menu.out;
    Picture pic;
    ASSERT_TRUE(pic.Load(kept / ("menu-" + tag + ".png")));
    EXPECT_EQ(pic.width, size.w);
    EXPECT_EQ(pic.height, size.h);
    const std::vector<Button> onMenu = Buttons(menu.out);
    ExpectInside(onMenu, size.w, size.h, "the menu");
    const auto play = std::find_if(onMenu.begin(), onMenu.end(), [](const Button& b) { return b.name == "Play"; });
    ASSERT_NE(play, onMenu.end()) << menu.out;
    for (const char* name : {"Settings", "LoadLevel"})
      EXPECT_TRUE(std::any_of(onMenu.begin(), onMenu.end(), [&](const Button& b) { return b.name == name; }))
          << name << "\n"
          << menu.out;
    // The whole layout at one scale: in a landscape window it is as tall as the window and as
    // wide as its portrait shape, centred.
    const float scale = std::min(size.w / 1080.f, size.h / 1920.f);
    EXPECT_NEAR(play->w, 640 * scale, 2) << "Play at the layout's scale";
    EXPECT_NEAR(play->x + play->w / 2, size.w / 2.f, 2) << "Play in the middle";

    // A finger on Play's centre: the menu goes and the run starts.
    std::ofstream(data.File(tag + ".txt"))
        << "0.5 touch " << play->x + play->w / 2 << " " << play->y + play->h / 2 << " down\n0.55 touch "
        << play->x + play->w / 2 << " " << play->y + play->h / 2 << " up\n";
    const Session run = Shoot("--frames 200 --screenshot " + (kept / ("run-" + tag + ".png")).string() +
                              " --input-script " + data.File(tag + ".txt") + common);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(DrewText(run.out, "Level : 1")) << "the run's caption\n" << run.out;
    EXPECT_FALSE(DrewText(run.out, "PLAY") || DrewText(run.out, "Play")) << "the menu closed\n" << run.out;
    const std::vector<Button> onRun = Buttons(run.out);
    EXPECT_FALSE(onRun.empty()) << run.out;
    ExpectInside(onRun, size.w, size.h, "the run");
  }
}

}  // namespace
