/*
 * Writes a run to a text file of one entry a line and reads such a file back for a replay.
 * ReplayRecorder is used in the order Open, WriteHeader, the calls for each frame, then Finish,
 * whose "end" line marks the recording as complete. ReadReplay checks the text line by line and
 * gathers the entries by frame number, and ReplayPlayer::Update applies the axes and actions of
 * the current frame. SimulationCheck boils the characters' positions down to one number that shows
 * where two runs part.
 */
#include "apps/brackwin/Replay.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "content/Content.h"
#include "eng/core/Engine.h"
#include "eng/core/FloatChars.h"
#include "eng/core/GameObject.h"
#include "eng/core/Transform.h"
#include "eng/input/VirtualAxes.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/level/LevelManager.h"
#include "game/screens/GameOverScreen.h"

namespace app {

namespace {

// The first line of a recording, compared whole by ReadReplay; a change to it makes existing
// recordings unreadable.
constexpr const char* kMagic = "brackwin-replay 1";
// The sources whose joystick values a recording keeps: the bot's and the input script's.
constexpr const char* kActionSources[] = {"bot", "script"};
constexpr const char* kAxisH = "PlayerHorizontal";
constexpr const char* kAxisV = "PlayerVertical";

constexpr uint64_t kFnvBasis = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Folds bytes into a running hash, so calls can be chained and their order counts. Recordings
// store the results, so another step or constant would make every stored check and content hash
// differ.
void Mix(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= kFnvPrime;
  }
}

// Mixes the raw bits and not rounded numbers, so a difference in the last bit of one coordinate
// already changes the check.
void MixPosition(uint64_t& h, const eng::Transform& t) {
  const eng::Vector3 p = t.position();
  Mix(h, &p.x, sizeof p.x);
  Mix(h, &p.y, sizeof p.y);
  Mix(h, &p.z, sizeof p.z);
}

// The size goes in before the bytes so that the border between two files counts: "ab" then "c"
// hashes differently from "a" then "bc". A file that does not open counts as an empty one.
void MixFile(uint64_t& h, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const uint64_t size = bytes.size();
  Mix(h, &size, sizeof size);
  Mix(h, bytes.data(), bytes.size());
}

// Padded with zeros to 16 digits: 255 becomes 00000000000000ff.
std::string Hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Nine significant digits are enough to get the very same float back, which a replay needs to
// repeat the run exactly: 0.1f is written as 0.100000001.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Blanks, '%' and control bytes as %XX, so every field is one word; an empty text is "%".
std::string Escape(const std::string& s) {
  if (s.empty()) return "%";
  std::string out;
  for (unsigned char c : s) {
    // "a b%" becomes "a%20b%25". The bytes are taken as unsigned, so those of UTF-8 letters lie
    // above these limits and pass unchanged.
    if (c <= 0x20 || c == '%' || c == 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Undoes Escape. On false, out may hold the part read so far, so callers must drop it.
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  if (s == "%") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Two digits have to follow the '%': in "%2" the index is 0 and the size 2, so it is refused.
    if (i + 2 >= s.size()) return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16);
    // The end test catches "%2G", where from_chars stops happily after one digit.
    if (ec != std::errc() || end != s.data() + i + 3) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

// The whole word has to be the number. Hashes are read with base 16 and carry no "0x", since
// from_chars would stop at the 'x'.
template <class T>
bool ParseInt(const std::string& s, T& out, int base = 10) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return ec == std::errc() && end == s.data() + s.size();
}

// Infinity and NaN are refused at this one place. The range tests in ReadReplay depend on it:
// fabs(x) > 1 is false for NaN and would let it through.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  auto [end, ec] = eng::FloatFromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

const char* PhaseName(eng::PointerPhase p) {
  switch (p) {
    case eng::PointerPhase::Down: return "down";
    case eng::PointerPhase::Move: return "move";
    case eng::PointerPhase::Up: return "up";
    case eng::PointerPhase::Cancel: return "cancel";
  }
  return "cancel";
}

// Writes the words that ReadEvent takes apart again, in the same order and number. A new kind or
// field has to go into both. Free text passes through Escape because ReadEvent counts words, and a
// blank inside a key would shift the fields after it.
std::string EventText(const eng::WindowEvent& e) {
  using K = eng::WindowEvent::Kind;
  switch (e.kind) {
    case K::Quit: return "quit";
    case K::Pointer:
      return "pointer " + std::to_string(e.pointerId) + " " + Num(e.position.x) + " " + Num(e.position.y) + " " +
             PhaseName(e.phase);
    case K::KeyDown: return "keydown " + Escape(e.key) + (e.repeat ? " 1" : " 0");
    case K::KeyUp: return "keyup " + Escape(e.key);
    case K::Text: return "text " + Escape(e.text);
    case K::FocusLost: return "focuslost";
    case K::FocusGained: return "focusgained";
    case K::Resized: return "resized " + std::to_string(e.size.width) + " " + std::to_string(e.size.height);
    case K::Hidden: return "hidden";
    case K::Shown: return "shown";
  }
  return "quit";
}

// Names and typed text are escaped; the values of key, touch and ad go out bare, as ReadAction
// accepts only a few fixed words for them.
std::string ActionText(const game::InputAction& a) {
  using K = game::InputAction::Kind;
  switch (a.kind) {
    case K::Click: return "click " + Escape(a.name);
    case K::Key: return "key " + Escape(a.name) + " " + a.value;
    case K::Text: return "text " + Escape(a.name) + " " + Escape(a.value);
    case K::Touch: return "touch " + Num(a.x) + " " + Num(a.y) + " " + a.value;
    case K::Ad: return "ad " + a.value;
    case K::Stick: return "stick " + Num(a.x) + " " + Num(a.y);
    case K::Quit: return "quit";
  }
  return "quit";
}

// Runs of blanks count as one separator, so an empty field would vanish. That is why Escape writes
// a lone "%" for it.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Reads the event whose kind stands at word `at`, which is 3 in "frame 7 event quit". The word
// count must match the kind exactly. On false, e may be partly filled.
bool ReadEvent(const std::vector<std::string>& w, size_t at, eng::WindowEvent& e) {
  using K = eng::WindowEvent::Kind;
  // Unsigned, so `at` must not lie beyond the size. ReadReplay makes sure of that: a frame line
  // has at least three words, and "frame 7 event" gives 0.
  const size_t n = w.size() - at;
  if (n == 0) return false;
  const std::string& kind = w[at];
  if (kind == "pointer" && n == 5) {
    e.kind = K::Pointer;
    const std::string& phase = w[at + 4];
    // An unknown word becomes Cancel for the moment; the return below then refuses it.
    e.phase = phase == "down"   ? eng::PointerPhase::Down
              : phase == "move" ? eng::PointerPhase::Move
              : phase == "up"   ? eng::PointerPhase::Up
                                : eng::PointerPhase::Cancel;
    return ParseInt(w[at + 1], e.pointerId) && ParseFloat(w[at + 2], e.position.x) &&
           ParseFloat(w[at + 3], e.position.y) &&
           (phase == "down" || phase == "move" || phase == "up" || phase == "cancel");
  }
  if (kind == "keydown" && n == 3) {
    e.kind = K::KeyDown;
    e.repeat = w[at + 2] == "1";
    return Unescape(w[at + 1], e.key) && (w[at + 2] == "0" || w[at + 2] == "1");
  }
  if (kind == "keyup" && n == 2) {
    e.kind = K::KeyUp;
    return Unescape(w[at + 1], e.key);
  }
  if (kind == "text" && n == 2) {
    e.kind = K::Text;
    return Unescape(w[at + 1], e.text);
  }
  if (kind == "resized" && n == 3) {
    e.kind = K::Resized;
    return ParseInt(w[at + 1], e.size.width) && ParseInt(w[at + 2], e.size.height);
  }
  // The kinds left carry no fields, so an extra word after them is an error.
  if (n != 1) return false;
  if (kind == "quit") e.kind = K::Quit;
  else if (kind == "focuslost") e.kind = K::FocusLost;
  else if (kind == "focusgained") e.kind = K::FocusGained;
  else if (kind == "hidden") e.kind = K::Hidden;
  else if (kind == "shown") e.kind = K::Shown;
  else return false;
  return true;
}

// The counterpart for "do" lines, with the same rules for `at`, the word count and a false result
// as ReadEvent.
bool ReadAction(const std::vector<std::string>& w, size_t at, game::InputAction& a) {
  using K = game::InputAction::Kind;
  const size_t n = w.size() - at;
  if (n == 0) return false;
  const std::string& kind = w[at];
  if (kind == "click" && n == 2) {
    a.kind = K::Click;
    return Unescape(w[at + 1], a.name);
  }
  if (kind == "key" && n == 3) {
    a.kind = K::Key;
    a.value = w[at + 2];
    return Unescape(w[at + 1], a.name) && (a.value == "down" || a.value == "up" || a.value == "tap");
  }
  if (kind == "text" && n == 3) {
    a.kind = K::Text;
    return Unescape(w[at + 1], a.name) && Unescape(w[at + 2], a.value);
  }
  if (kind == "touch" && n == 4) {
    a.kind = K::Touch;
    a.value = w[at + 3];
    return ParseFloat(w[at + 1], a.x) && ParseFloat(w[at + 2], a.y) &&
           (a.value == "down" || a.value == "move" || a.value == "up");
  }
  if (kind == "ad" && n == 2) {
    a.kind = K::Ad;
    a.value = w[at + 1];
    // "none" is an answer for the header's ads line only, not for a single action.
    return a.value == "grant" || a.value == "close" || a.value == "fail";
  }
  if (kind == "quit" && n == 1) {
    a.kind = K::Quit;
    return true;
  }
  return false;
}

}  // namespace

// Hashes the positions of the player, the girl and then the others in list order, so the same
// characters in another order give another number. Missing characters are skipped. Only positions
// count: two runs that differ in something else still agree until it moves somebody.
uint64_t SimulationCheck() {
  uint64_t h = kFnvBasis;
  game::LevelManager* level = game::LevelManager::Instance();
  // Without a level the result is the plain start value, so checks made outside a level agree with
  // each other.
  if (!level) return h;
  if (game::PlayerControl* p = level->playerControl.get()) MixPosition(h, p->transform());
  if (game::GirlCharacter* g = level->girlControl.get()) MixPosition(h, g->transform());
  for (const auto& ref : level->aiList)
    if (game::AICharacterControl* ai = ref.get()) MixPosition(h, ai->transform());
  return h;
}

// Covers the twelve level files, index 0 to 11, and then the build settings. The order is part of
// the hash.
uint64_t ContentHash(const std::filesystem::path& contentDir) {
  uint64_t h = kFnvBasis;
  for (int i = 0; i < 12; ++i) MixFile(h, content::LevelDefinitionPath(contentDir, i));
  MixFile(h, contentDir / "build_settings.json");
  return h;
}

// Hashes one level's file alone, so it stays the same when only other levels are edited. The index
// counts from 0.
uint64_t LevelHash(const std::filesystem::path& contentDir, int levelIndex) {
  uint64_t h = kFnvBasis;
  MixFile(h, content::LevelDefinitionPath(contentDir, levelIndex));
  return h;
}

// Writes *won only when the screen is shown, so callers set it beforehand. A null pointer asks
// just whether it is shown.
bool GameOverShown(bool* won) {
  game::GameOverScreen* over = game::GameOverScreen::Instance();
  if (!over || !over->isContentShown()) return false;
  if (won) *won = over->levelWinBase && over->levelWinBase->activeSelf();
  return true;
}

// Stops at the first line that does not read and returns its number with the reason; the file is
// filled in only when everything was accepted. Header lines may stand anywhere before "end", and
// one given twice keeps the later value, except that settings add up.
ReplayRead ReadReplay(const std::string& text) {
  ReplayRead result;
  ReplayFile file;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool ended = false;
  int64_t lastFrame = 0;
  auto fail = [&](const std::string& why) {
    result.error = "line " + std::to_string(lineNo) + ": " + why;
    return result;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Takes off the carriage return of a file saved with Windows line ends, which would otherwise
    // make the first line differ.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNo == 1) {
      if (line != kMagic) return fail("this is not a brackwin recording (it starts \"" + line.substr(0, 40) + "\")");
      continue;
    }
    // A tab is let through because Words splits at it like at a blank.
    for (unsigned char c : line)
      if (c < 0x20 && c != '\t') return fail("a control byte is not text");
    std::vector<std::string> w = Words(line);
    // Comes before the test for "end", so blank lines may still follow it.
    if (w.empty()) continue;
    if (ended) return fail("nothing may follow \"end\"");
    ReplayHeader& h = file.header;
    const std::string& key = w[0];
    if (key == "seed" && w.size() == 2) {
      if (!ParseInt(w[1], h.seed)) return fail("the seed is not a whole number");
    } else if (key == "clock" && w.size() == 2 && (w[1] == "virtual" || w[1] == "real")) {
      h.realClock = w[1] == "real";
    } else if (key == "screen" && w.size() == 3) {
      if (!ParseInt(w[1], h.screenWidth) || !ParseInt(w[2], h.screenHeight) || h.screenWidth <= 0 ||
          h.screenHeight <= 0 || h.screenWidth > 16384 || h.screenHeight > 16384)
        return fail("the screen size is not two whole numbers from 1 to 16384");
    } else if (key == "ads" && w.size() == 2 &&
               (w[1] == "grant" || w[1] == "close" || w[1] == "fail" || w[1] == "none")) {
      h.ads = w[1];
    } else if (key == "driver" && w.size() == 2 && (w[1] == "bot" || w[1] == "script" || w[1] == "none")) {
      h.driver = w[1];
    } else if (key == "content" && w.size() == 2) {
      if (!ParseInt(w[1], h.content, 16)) return fail("the content hash is not hexadecimal");
    } else if (key == "level" && w.size() == 3) {
      if (!ParseInt(w[1], h.level) || h.level < 1 || h.level > 12 || !ParseInt(w[2], h.levelHash, 16))
        return fail("the level wants a number from 1 to 12 and its hash");
    } else if (key == "setting" && w.size() == 4) {
      ReplayHeader::Setting s;
      s.type = w[2];
      // The value is kept as text and is not compared with its type at this point.
      if (!Unescape(w[1], s.key) || !Unescape(w[3], s.value) ||
          (s.type != "int" && s.type != "float" && s.type != "text"))
        return fail("a setting wants KEY int|float|text VALUE");
      h.settings.push_back(std::move(s));
    } else if (key == "frame" && w.size() >= 3) {
      int64_t frame = 0;
      if (!ParseInt(w[1], frame) || frame < 2) return fail("\"" + w[1] + "\" is not a frame number from 2 up");
      // An equal number is fine, as one frame may have many lines: after "frame 5 dt" comes "frame
      // 5 pad", but "frame 4" is refused.
      if (frame < lastFrame) return fail("frame " + w[1] + " goes back before the line above");
      // At 60 frames a second this limit is about 19 days of play.
      if (frame > 100'000'000) return fail("frame " + w[1] + " lies past any run");
      lastFrame = frame;
      // The first line of a frame makes its entry and later ones add to it. Events, axes and
      // actions pile up in file order, while dt, pad, size, check and over keep the last value.
      ReplayFrame& f = file.frames[frame];
      const std::string& what = w[2];
      if (what == "dt" && w.size() == 4) {
        float dt = 0;
        if (!ParseFloat(w[3], dt) || dt < 0) return fail("the frame length is not a number of seconds");
        f.dt = dt;
      } else if (what == "event") {
        eng::WindowEvent e;
        if (!ReadEvent(w, 3, e)) return fail("the window event does not read");
        f.events.push_back(std::move(e));
      } else if (what == "pad" && w.size() == 5) {
        float x = 0, y = 0;
        if (!ParseFloat(w[3], x) || !ParseFloat(w[4], y) || std::fabs(x) > 1 || std::fabs(y) > 1)
          return fail("the stick wants two numbers from -1 to 1");
        f.pad = std::make_pair(x, y);
      } else if (what == "size" && w.size() == 5) {
        int x = 0, y = 0;
        if (!ParseInt(w[3], x) || !ParseInt(w[4], y) || x <= 0 || y <= 0 || x > 16384 || y > 16384)
          return fail("the size wants two whole numbers from 1 to 16384");
        f.size = std::make_pair(x, y);
      } else if (what == "axes" && w.size() == 6) {
        ReplayFrame::Axes a;
        a.source = w[3];
        if ((a.source != "bot" && a.source != "script") || !ParseFloat(w[4], a.h) || !ParseFloat(w[5], a.v) ||
            std::fabs(a.h) > 1 || std::fabs(a.v) > 1)
          return fail("the axes want bot|script and two numbers from -1 to 1");
        f.axes.push_back(std::move(a));
      } else if (what == "do") {
        game::InputAction a;
        if (!ReadAction(w, 3, a)) return fail("the action does not read");
        a.line = lineNo;
        f.actions.push_back(std::move(a));
      } else if (what == "check" && w.size() == 4) {
        uint64_t v = 0;
        if (!ParseInt(w[3], v, 16)) return fail("the check value is not hexadecimal");
        f.check = v;
        f.checkLine = lineNo;
      } else if (what == "over" && w.size() == 4 && (w[3] == "won" || w[3] == "lost")) {
        f.overWon = w[3] == "won";
      } else {
        return fail("\"" + what + "\" is not a frame entry that reads");
      }
    } else if (key == "end" && w.size() == 2) {
      // With a last entry at frame 300, "end 300" is accepted and "end 299" is not. A recording
      // without frame lines still has to end at 1 or later.
      if (!ParseInt(w[1], file.end) || file.end < lastFrame || file.end < 1)
        return fail("the end is not a frame at or after the last one");
      ended = true;
    } else {
      return fail("\"" + line.substr(0, 40) + "\" does not read");
    }
  }
  if (lineNo == 0) return fail("the file is empty");
  if (!ended) {
    ++lineNo;
    return fail("the recording stops before its \"end\" (a run cut short?)");
  }
  // The screen line accepts nothing below 1, so 0 can only mean that there was none. The other
  // header lines may be missing.
  if (file.header.screenWidth == 0) {
    lineNo = 1;
    return fail("the recording names no screen size");
  }
  result.file = std::move(file);
  return result;
}

bool ReplayRecorder::Open(const std::filesystem::path& path, std::string& why) {
  // Opening empties a file that is already there. Binary mode keeps the line ends as written.
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// Write errors are not looked at line by line; the stream remembers them and Finish reports them.
void ReplayRecorder::Line(const std::string& text) { out_ << text << '\n'; }

// Must come before any frame is written, since ReadReplay wants the first line to be the magic
// one.
void ReplayRecorder::WriteHeader(const ReplayHeader& h) {
  Line(kMagic);
  Line("seed " + std::to_string(h.seed));
  Line(std::string("clock ") + (h.realClock ? "real" : "virtual"));
  Line("screen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight));
  Line("ads " + h.ads);
  Line("driver " + h.driver);
  Line("content " + Hex(h.content));
  Line("level " + std::to_string(h.level) + " " + Hex(h.levelHash));
  for (const ReplayHeader::Setting& s : h.settings)
    Line("setting " + Escape(s.key) + " " + s.type + " " + Escape(s.value));
  // The header already names this size, so BeforeFrame writes a "size" line only once the window
  // differs from it.
  lastWidth_ = h.screenWidth;
  lastHeight_ = h.screenHeight;
}

void ReplayRecorder::Event(int64_t frame, const eng::WindowEvent& e) {
  Line("frame " + std::to_string(frame) + " event " + EventText(e));
}

// The frame's length is written every time, the stick and the size only when they change: a stick
// held still for 60 frames makes one line. Frame numbers must not go down from call to call, or
// ReadReplay refuses the file.
void ReplayRecorder::BeforeFrame(int64_t frame, float dt, float padH, float padV, int width, int height) {
  const std::string f = "frame " + std::to_string(frame);
  Line(f + " dt " + Num(dt));
  if (padH != lastPadH_ || padV != lastPadV_) {
    Line(f + " pad " + Num(padH) + " " + Num(padV));
    lastPadH_ = padH;
    lastPadV_ = padV;
  }
  if (width != lastWidth_ || height != lastHeight_) {
    Line(f + " size " + std::to_string(width) + " " + std::to_string(height));
    lastWidth_ = width;
    lastHeight_ = height;
  }
}

void ReplayRecorder::Action(int64_t frame, const game::InputAction& a) {
  Line("frame " + std::to_string(frame) + " do " + ActionText(a));
}

// Notes what the frame led to: axis values that changed, a check when a new second began, and a
// game over as it appears.
void ReplayRecorder::AfterFrame(eng::Engine& engine) {
  const int64_t frame = engine.time().frameCount;
  const std::string f = "frame " + std::to_string(frame);
  if (eng::VirtualAxes* axes = eng::VirtualAxes::Current()) {
    for (const char* source : kActionSources) {
      const std::pair<float, float> now{axes->SourceValue(kAxisH, source), axes->SourceValue(kAxisV, source)};
      // A source starts at 0, 0, so one that has not moved writes nothing. On later frames the
      // call leaves the stored pair alone.
      auto [it, added] = axes_.try_emplace(source, 0.f, 0.f);
      if (now != it->second) {
        Line(f + " axes " + source + " " + Num(now.first) + " " + Num(now.second));
        it->second = now;
      }
    }
  }
  // With frames at 2.98 s and 3.01 s the check falls on the second. A long frame that jumps over
  // several seconds gets one check, not several.
  const auto second = static_cast<int64_t>(std::floor(engine.time().unscaledTime));
  if (second > lastSecond_) {
    lastSecond_ = second;
    Line(f + " check " + Hex(SimulationCheck()));
  }
  bool won = false;
  const bool shown = GameOverShown(&won);
  // Written only on the frame the screen appears. Once it is gone the flag drops, so the next game
  // over gets a line of its own.
  if (shown && !overShown_) Line(f + " over " + (won ? "won" : "lost"));
  overShown_ = shown;
}

// Without this call the recording has no "end" and ReadReplay refuses it. False means that some
// write since Open failed, for example on a full disk.
bool ReplayRecorder::Finish(int64_t frame) {
  Line("end " + std::to_string(frame));
  // Flushed before the stream is tested, as text still in the buffer could fail to reach the file.
  out_.flush();
  const bool ok = static_cast<bool>(out_);
  out_.close();
  return ok;
}

// Only axes and actions are applied here; the frame's other entries are left to the caller. A
// frame without an entry is normal, because the recorder writes axes only on a change.
void ReplayPlayer::Update() {
  if (!file) return;
  auto it = file->frames.find(eng::Engine::Get().time().frameCount);
  if (it == file->frames.end()) return;
  for (const ReplayFrame::Axes& a : it->second.axes) {
    // Each value is set under the source it was recorded from, so the bot's and the script's stay
    // apart.
    eng::VirtualAxes::Set(kAxisH, a.h, a.source);
    eng::VirtualAxes::Set(kAxisV, a.v, a.source);
  }
  // The axes are in place before the first action runs. Without a run function the actions are
  // skipped.
  if (run)
    for (const game::InputAction& a : it->second.actions) run(a);
}

}  // namespace app
