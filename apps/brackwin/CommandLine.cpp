/*
 * Turns the program's arguments into Options, or into one error text that says what the refused
 * flag wants. ParseCommandLine walks the list once from left to right, and a flag that needs a
 * value also takes the argument after it. The first bad flag ends the walk, so a caller gets
 * either full options or an error. Rules between flags are checked after the walk, which makes the
 * order of the flags irrelevant to them. A value flag given twice keeps its last value.
 */
#include "apps/brackwin/CommandLine.h"

#include <charconv>
#include <type_traits>

#include "eng/core/FloatChars.h"
#include "game/screens/ScreenOpener.h"

namespace app {
namespace {

// Reads the whole text as one number or refuses it: an empty text, a tail left over ("12x") and a
// value too large for T all give false. The end pointer must reach the end of the text, because
// from_chars by itself is content with a number at the front. Leading blanks and a plus sign are
// refused too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  std::from_chars_result r;
  // The choice is made at compile time for T, so a float never reaches the integer call below;
  // both fill the same result type.
  if constexpr (std::is_floating_point_v<T>) r = eng::FloatFromChars(text.data(), text.data() + text.size(), out);
  else r = std::from_chars(text.data(), text.data() + text.size(), out);
  auto [end, ec] = r;
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The names of the openable screens come from the same source that ParseCommandLine checks
// against, so the two agree. The defaults named in the text are typed by hand: a change to one in
// Options (seed 1, 12 runs, 540x960) has to be made in this text as well.
std::string HelpText() {
  return "Usage: brackwin [options]\n"
         "\n"
         "  --headless           run without a window or an audio device\n"
         "  --frames N           run N frames, then quit (default: until told to quit)\n"
         "  --seed N             seed of the random numbers (default 1)\n"
         "  --data-dir DIR       where stored settings, the log and the events go\n"
         "                       (default $XDG_DATA_HOME/brackwin or ~/.local/share/brackwin)\n"
         "  --content DIR        the game's content folder (default: ../share/brackwin from\n"
         "                       the program's own folder, as installed)\n"
         "  --print-settings     print every stored key as KEY, TYPE and VALUE, then exit\n"
         "  --autoplay           the reference bot plays (with --headless: a bot run)\n"
         "  --runs N             runs the bot plays before quitting (default 12)\n"
         "  --autoplay-home      after a win the bot presses Home, then Play (default: Next)\n"
         "  --ads ANSWER         what the ad service answers: grant, close, fail or none\n"
         "  --input-script FILE  play the actions of FILE (\"T ACTION ARGS\" a line)\n"
         "  --record FILE        write the run's seed, settings and every input by frame to FILE,\n"
         "                       with a check of the simulation once a second\n"
         "  --replay FILE        play a recording back headless; stops at the first frame whose\n"
         "                       check differs (exit 1); a file that does not read: exit 2\n"
         "  --open-screen NAME   once the menu is up, open a screen no flow opens; NAME is\n"
         "                       " +
         game::OpenableScreenList() +
         "\n"
         "                       (welcome-back shows a sample offline amount)\n"
         "  --screenshot FILE    render --frames frames (default 120) with the virtual clock in\n"
         "                       the window, write the last one to FILE as PNG, then quit\n"
         "  --screenshot-each-level DIR\n"
         "                       with the virtual clock in the window, save a picture of each\n"
         "                       level's chase (a second after the grab) and of the menu after a\n"
         "                       game over in DIR, printing \"drawn world: WHAT DRAWS TRIANGLES\"\n"
         "                       for each (the world's draws, the UI left out)\n"
         "  --print-drawn-texts  at the end, print the UI texts drawn in the last frame\n"
         "                       (\"drawn text: TEXT\" a line)\n"
         "  --uncap              do not wait for the display's refresh (no vsync)\n"
         "  --window-size WxH    the window's size at start, in points (default 540x960)\n"
         "  --print-buttons      at the end, print each button a finger can reach in the last\n"
         "                       frame (\"button: NAME X Y W H\", pixels from the bottom-left)\n"
         "  --fullscreen         start fullscreen (F11 toggles it)\n"
         "  --stats              log frames per second, draw time, the passes' times and the\n"
         "                       render scale once a second\n"
         "  --render-scale X     draw the 3D scene at X (0.25 to 1) of the window's size and\n"
         "                       stretch it over the window (default: adapts to hold the\n"
         "                       display's rate; 1 for --screenshot)\n"
         "  --version            the program's name and version, and the commit it was built from\n"
         "  --help               this text\n"
         "\n"
         "Without --headless the game opens its window: touches and the mouse press buttons and\n"
         "steer the joystick, arrows or WASD steer too, F11 toggles fullscreen and F12 saves a\n"
         "screenshot in the data folder.\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the flag's value and moves the loop's own index past it. With
    // {"--seed", "7"} it reads index 1 at i = 0 and leaves i at 1, so the loop goes on at 2. It
    // gives false at the end of the list and does not look at the value: "--record --stats"
    // records to a file called "--stats".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // The walk goes on after this, so a bad flag later in the list still gives an error and not
      // the help.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--print-settings") {
      o.printSettings = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return {std::nullopt, "--data-dir needs a folder"};
      o.dataDir = v;
    } else if (a == "--content") {
      if (!value(v) || v.empty()) return {std::nullopt, "--content needs a folder"};
      o.contentDir = v;
    } else if (a == "--seed") {
      // The seed is unsigned, so from_chars refuses a minus sign and no range test is needed.
      if (!value(v) || !ParseNumber(v, o.seed)) return {std::nullopt, "--seed needs a whole number from 0 up"};
    } else if (a == "--frames") {
      // The default of -1 means no limit and cannot be typed in: it parses, then fails the test
      // below 0. A plain 0 is accepted.
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
        return {std::nullopt, "--frames needs a whole number from 0 up"};
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--runs") {
      if (!value(v) || !ParseNumber(v, o.runs) || o.runs < 1)
        return {std::nullopt, "--runs needs a whole number from 1 up"};
    } else if (a == "--ads") {
      if (!value(v) || (v != "grant" && v != "close" && v != "fail" && v != "none"))
        return {std::nullopt, "--ads needs grant, close, fail or none"};
      o.ads = v;
    } else if (a == "--input-script") {
      if (!value(v) || v.empty()) return {std::nullopt, "--input-script needs a file"};
      o.inputScript = v;
    } else if (a == "--open-screen") {
      // The error lists the valid names, so a mistyped one can be put right from the message.
      if (!value(v) || !game::IsOpenableScreen(v))
        return {std::nullopt, "--open-screen needs " + game::OpenableScreenList()};
      o.openScreen = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return {std::nullopt, "--screenshot needs a file"};
      o.screenshot = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return {std::nullopt, "--record needs a file"};
      o.record = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return {std::nullopt, "--replay needs a file"};
      o.replay = v;
    } else if (a == "--autoplay-home") {
      o.autoplayHome = true;
    } else if (a == "--screenshot-each-level") {
      if (!value(v) || v.empty()) return {std::nullopt, "--screenshot-each-level needs a folder"};
      o.screenshotEachLevel = v;
    } else if (a == "--print-drawn-texts") {
      o.printDrawnTexts = true;
    } else if (a == "--uncap") {
      o.uncap = true;
    } else if (a == "--window-size") {
      // Splits at the first 'x': "800x600" gives 800 and 600. A missing value and a value without
      // an 'x' both end as npos, which has to be tested before substr uses it. "800x" leaves an
      // empty height and "1x2x3" leaves "2x3", and ParseNumber refuses both.
      const size_t x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
          !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > 16384 || o.windowHeight > 16384)
        return {std::nullopt, "--window-size needs WIDTHxHEIGHT, each from 64 to 16384"};
    } else if (a == "--print-buttons") {
      o.printButtons = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--render-scale") {
      float scale = 0;
      // Written as "not inside the range" so that NaN, for which every comparison is false, is
      // refused too. The number goes through a local because renderScale stays unset unless the
      // flag is given.
      if (!value(v) || !ParseNumber(v, scale) || !(scale >= 0.25f && scale <= 1.f))
        return {std::nullopt, "--render-scale needs a number from 0.25 to 1"};
      o.renderScale = scale;
    } else {
      // Words without dashes land here as well, since the program takes no plain arguments.
      return {std::nullopt, "unknown option " + a};
    }
  }
  // A replay gets its input from the recording, so a second source of input, a second recording or
  // a picture is refused.
  if (o.replay && (o.record || o.autoplay || o.inputScript || o.screenshot || o.screenshotEachLevel || o.openScreen))
    return {std::nullopt, "--replay plays a recording headless by itself; drop the other flags that play"};
  // Set only after the check above, so a replay with --screenshot is told about the replay and not
  // about a --headless nobody typed.
  if (o.replay) o.headless = true;
  if (o.screenshot && o.headless) return {std::nullopt, "--screenshot draws in the window; drop --headless"};
  if (o.screenshotEachLevel && o.headless)
    return {std::nullopt, "--screenshot-each-level draws in the window; drop --headless"};
  return {o, {}};
}

}  // namespace app
