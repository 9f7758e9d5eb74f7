/*
 * Turns queued key changes into per-frame state: held keys, and keys that went down or up. Calls
 * and a timed script only add to the queue, and OnInput clears the down and up flags, adds the
 * script steps that are due and applies everything, so a press shows from the next OnInput on. The
 * static functions go through the current Engine; without one, queries return false and presses
 * are dropped.
 */
#include "eng/input/Keyboard.h"

#include <algorithm>
#include <cctype>

#include "eng/input/ScriptLines.h"

namespace eng {
namespace {

// Must stay in the order of the Key values, since Name and Parse use the position as the key.
constexpr const char* kNames[Keyboard::kKeyCount] = {
    "a",     "b",     "c",      "d",         "e",   "f",    "g",     "h",  "i",    "j",      "k",     "l",
    "m",     "n",     "o",      "p",         "q",   "r",    "s",     "t",  "u",    "v",      "w",     "x",
    "y",     "z",     "0",      "1",         "2",   "3",    "4",     "5",  "6",    "7",      "8",     "9",
    "space", "enter", "escape", "backspace", "tab", "left", "right", "up", "down", "lshift", "rshift"};

constexpr const char* kLineForm = "expected \"time key down|up\"";

}  // namespace

Keyboard* Keyboard::Current() {
  Engine* e = Engine::TryGet();
  return e ? &e->GetOrAddSystem<Keyboard>() : nullptr;
}

bool Keyboard::GetKey(Key key) {
  Keyboard* k = Current();
  return k && k->Held(key);
}

bool Keyboard::GetKeyDown(Key key) {
  Keyboard* k = Current();
  return k && k->WentDown(key);
}

bool Keyboard::GetKeyUp(Key key) {
  Keyboard* k = Current();
  return k && k->CameUp(key);
}

void Keyboard::Press(Key key) {
  if (Keyboard* k = Current()) k->QueuePress(key);
}

void Keyboard::Release(Key key) {
  if (Keyboard* k = Current()) k->QueueRelease(key);
}

// Both changes land in the same OnInput, so for a key that was up GetKeyDown and GetKeyUp are both
// true in that frame while GetKey stays false.
void Keyboard::Tap(Key key) {
  if (Keyboard* k = Current()) {
    k->QueuePress(key);
    k->QueueRelease(key);
  }
}

const char* Keyboard::Name(Key key) { return Valid(key) ? kNames[Index(key)] : "none"; }

std::optional<Key> Keyboard::Parse(std::string_view name) {
  std::string lower(name);
  // The unsigned char parameter matters, as tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (int i = 0; i < kKeyCount; ++i)
    if (lower == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

bool Keyboard::Held(Key key) const { return Valid(key) && held_[Index(key)]; }
bool Keyboard::WentDown(Key key) const { return Valid(key) && down_[Index(key)]; }
bool Keyboard::CameUp(Key key) const { return Valid(key) && up_[Index(key)]; }

void Keyboard::QueuePress(Key key) {
  if (Valid(key)) queue_.push_back({key, true});
}

void Keyboard::QueueRelease(Key key) {
  if (Valid(key)) queue_.push_back({key, false});
}

void Keyboard::ReleaseAll() {
  // Keys that aren't held are included too, and Apply ignores those.
  for (int i = 0; i < kKeyCount; ++i) queue_.push_back({static_cast<Key>(i), false});
}

void Keyboard::PlayScript(std::vector<ScriptKey> keys) {
  // Stable, so a down and an up with equal times keep the order they were given in.
  std::stable_sort(keys.begin(), keys.end(), [](const ScriptKey& a, const ScriptKey& b) { return a.time < b.time; });
  script_ = std::move(keys);
  scriptNext_ = 0;
  // A negative start means the script's clock hasn't begun; the next OnInput sets it.
  scriptStart_ = -1;
}

// All or nothing: out is replaced only after every line has parsed, and error may be null.
bool Keyboard::ParseScript(std::string_view text, std::vector<ScriptKey>& out, std::string* error) {
  const ScriptLines lines = ReadScriptLines(text);
  if (!lines.ok()) {
    if (error) *error = lines.error;
    return false;
  }
  std::vector<ScriptKey> keys;
  for (const ScriptLine& line : lines.lines) {
    const std::vector<std::string_view>& w = line.words;
    ScriptKey step;
    std::optional<Key> key;
    // The word count is tested first because the later tests index into w. A line such as "0.5
    // space down" passes; the key name may be in any case, but down and up must be lowercase.
    if (w.size() != 3 || !ReadScriptTime(w[0], step.time) || !(key = Parse(w[1])) || (w[2] != "down" && w[2] != "up")) {
      if (error) *error = ScriptLineError(line.number, kLineForm);
      return false;
    }
    step.key = *key;
    step.down = w[2] == "down";
    keys.push_back(step);
  }
  out = std::move(keys);
  return true;
}

void Keyboard::Apply(const Change& c) {
  const size_t i = Index(c.key);
  // A repeated press of a held key changes nothing, so it doesn't raise down_ again.
  if (c.down == held_[i]) return;
  held_[i] = c.down;
  (c.down ? down_ : up_)[i] = true;
}

void Keyboard::OnInput() {
  down_.fill(false);
  up_.fill(false);
  if (scriptNext_ < script_.size()) {
    const double now = Engine::Get().time().unscaledTime;
    if (scriptStart_ < 0) scriptStart_ = now;
    const double elapsed = now - scriptStart_;
    // Takes every step that is due, so a long frame catches up. With a start at 12, a step at 0.5
    // is queued once the clock reaches 12.5.
    while (scriptNext_ < script_.size() && script_[scriptNext_].time <= elapsed) {
      const ScriptKey& k = script_[scriptNext_++];
      queue_.push_back({k.key, k.down});
    }
  }
  // Moved out first: a reader reacting to a key may queue the next change for the next frame.
  std::vector<Change> changes = std::move(queue_);
  queue_.clear();
  for (const Change& c : changes) Apply(c);
}

}  // namespace eng
