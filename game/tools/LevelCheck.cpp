/*
 * Checks level definitions at three depths: the text alone, a summary against the catalogue of
 * templates, and a level built and baked in a headless engine. RunLevelTool puts each file through
 * the text check first and boots one shared LevelCheck only for info and verify. The text check
 * parses with the game's reader, then scans the same text again so that DefinitionLint can name
 * lines and columns. Verify measures start positions as soon as the scene is built, waits for the
 * navigation mesh, then asks it for paths. The findings decide the exit status.
 */
#include "game/tools/LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/CraneProp.h"
#include "game/characters/EscapeHelicopter.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/LiftBackTruckProp.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/TruckProp.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"

namespace game {
namespace {

using eng::Quaternion;
using eng::Vector3;

Finding MakeFinding(FindingLevel level, std::string text, int line = 0, int column = 0) {
  return Finding{level, std::move(text), line, column};
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The buffer's size bounds the write, so a huge value is cut short and cannot overrun it.
std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f m", static_cast<double>(v));
  return buf;
}

std::string Point(Vector3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

// Gives nothing for a directory or a file that does not open. An empty file gives an empty string,
// which still goes on to the reader.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code ignored;
  // A directory can open as a stream on some systems and would then pass for an empty file. The
  // error-code form does not throw; if the query fails, the open below decides.
  if (std::filesystem::is_directory(path, ignored)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// ---- a well-formed document again, with where each value and member name stands ---------------

struct PlacedNode {
  enum class Kind { Null, Scalar, Array, Object };
  Kind kind = Kind::Null;
  std::string raw;  // a scalar's token as written, a string with its quotation marks
  // In an object, entry i of keys, keyPlaces and children belongs to the same member. An array
  // fills children only.
  std::vector<std::string> keys;
  std::vector<std::pair<int, int>> keyPlaces;
  std::vector<PlacedNode> children;
  // Where the value itself starts, counted from 1. The place of a member's name is in keyPlaces.
  int line = 0;
  int column = 0;

  // The last member of that name, as the game's reader takes it.
  const PlacedNode* Member(std::string_view name) const {
    // The test comes before the decrement, so the unsigned index stops after 0, and an object
    // without members never enters the body.
    for (std::size_t i = keys.size(); i-- > 0;)
      if (keys[i] == name) return &children[i];
    return nullptr;
  }
};

// Only ever given text the game's reader accepted, so it never reports errors; containers deeper
// than any member of a definition are skipped without recursion.
class PlacingScanner {
 public:
  // Keeps only a view, so the text must outlive the scanner. The nodes copy what they keep and may
  // outlive both.
  explicit PlacingScanner(std::string_view text) : s_(text) {}

  // Blanks in front of the root are skipped first, so that its recorded place is that of the
  // value.
  PlacedNode Document() {
    SkipBlanks();
    return Value(0);
  }

 private:
  // The deepest values the rules read are numbers such as the x in TrackPiece[0].POS: root 0, list
  // 1, entry 2, POS 3, x 4. A container at depth 6 becomes a node without children, which bounds
  // the recursion however deep the text nests.
  static constexpr int kKeptDepth = 6;

  bool AtEnd() const { return i_ >= s_.size(); }
  // The NUL at the end matches no JSON character, so the scanning code may look ahead without its
  // own bounds check.
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  // The only place that moves i_, line_ and column_; moving i_ elsewhere would put each later
  // place off. Of the two bytes C3 A9 of an accented letter, the first raises the column and the
  // second does not.
  void Advance() {
    if (AtEnd()) return;
    const char c = s_[i_++];
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column_;  // columns count characters, not the bytes of one
    }
  }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) Advance();
  }

  // Gives the token as written, with both quotation marks and its escapes undecoded. The scan must
  // stand on the opening quote.
  std::string StringToken() {
    const std::size_t from = i_;
    Advance();  // opening quote
    while (!AtEnd() && Peek() != '"') {
      // Steps over the backslash, and the next Advance takes the character after it, so an escaped
      // quotation mark does not end the token.
      if (Peek() == '\\') Advance();
      Advance();
    }
    Advance();
    return std::string(s_.substr(from, i_ - from));
  }

  // Member names are compared decoded; a name with escapes is rare but must match all the same.
  static std::string Decode(std::string_view token) {
    std::string out;
    // Runs from index 1 to size - 2, which leaves out the two quotation marks.
    for (std::size_t k = 1; k + 1 < token.size(); ++k) {
      char c = token[k];
      if (c != '\\' || k + 2 >= token.size()) {
        out.push_back(c);
        continue;
      }
      c = token[++k];
      switch (c) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        // k stands on the u and the four hex digits follow it. The code is written out as UTF-8:
        // 0041 gives the single byte 41, 00E9 gives the two bytes C3 A9, and codes from 0800 up
        // give three bytes.
        case 'u': {
          unsigned code = 0;
          if (k + 4 < token.size()) std::from_chars(token.data() + k + 1, token.data() + k + 5, code, 16);
          // Leaves k on the last digit; the loop's own step moves past it.
          k += 4;
          if (code < 0x80) {
            out.push_back(static_cast<char>(code));
          } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
          } else {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
          }
          break;
        }
        // An escaped quotation mark, backslash or slash stands for itself.
        default: out.push_back(c);
      }
    }
    return out;
  }

  // Counts brackets instead of recursing, so deep nesting costs no stack. It must start on the
  // opening bracket: that makes depth 1, and the loop ends just past the bracket that brings it
  // back to 0.
  void SkipContainer() {
    int depth = 0;
    do {
      const char c = Peek();
      // Strings are taken whole, because a bracket inside one must not be counted. The continue
      // still goes through the loop's condition.
      if (c == '"') {
        StringToken();
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      Advance();
    } while (!AtEnd() && depth > 0);
  }

  // The caller must have skipped the blanks, since the place is noted before anything is read. On
  // return the scan stands right behind the value.
  PlacedNode Value(int depth) {
    PlacedNode node;
    node.line = line_;
    node.column = column_;
    const char c = Peek();
    if (c == '{' || c == '[') {
      node.kind = c == '{' ? PlacedNode::Kind::Object : PlacedNode::Kind::Array;
      // Kind and place are already set, so a container that is skipped can still be reported as
      // being of the wrong kind.
      if (depth >= kKeptDepth) {
        SkipContainer();
        return node;
      }
      const char close = c == '{' ? '}' : ']';
      Advance();
      SkipBlanks();
      while (!AtEnd() && Peek() != close) {
        if (node.kind == PlacedNode::Kind::Object) {
          // Taken before StringToken moves on, so a finding about the name points at its opening
          // quotation mark.
          const std::pair<int, int> place{line_, column_};
          node.keys.push_back(Decode(StringToken()));
          node.keyPlaces.push_back(place);
          SkipBlanks();
          Advance();  // colon
          SkipBlanks();
        }
        node.children.push_back(Value(depth + 1));
        SkipBlanks();
        if (Peek() == ',') {
          Advance();
          SkipBlanks();
        }
      }
      Advance();
      return node;
    }
    if (c == '"') {
      node.kind = PlacedNode::Kind::Scalar;
      node.raw = StringToken();
      return node;
    }
    // A token without quotation marks runs to the next separator or the end. Numbers, true and
    // false all become scalars; what they are worth is left to the game's reader.
    const std::size_t from = i_;
    while (!AtEnd() && Peek() != ',' && Peek() != ']' && Peek() != '}' && Peek() != ' ' && Peek() != '\t' &&
           Peek() != '\n' && Peek() != '\r')
      Advance();
    node.raw = std::string(s_.substr(from, i_ - from));
    node.kind = node.raw == "null" ? PlacedNode::Kind::Null : PlacedNode::Kind::Scalar;
    return node;
  }

  std::string_view s_;
  // Byte offset of the next character; line_ and column_ are the place of that same character.
  std::size_t i_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// ---- what the game makes of a scalar --------------------------------------------------------

// The game's own conversions, asked through its reader: whatever the reading rules are, the check
// reports exactly what the game will do.
int GameReadsInt(const std::string& raw) {
  // Pastes the token unchanged, quotation marks included, into a definition with one member;
  // HairID serves as the probe for each whole-number member. A refused document also gives 0, so 0
  // alone does not tell a real zero from an unreadable value.
  LevelDefinitionResult r = ParseLevelDefinition("{\"PlayerChar\": {\"HairID\": " + raw + "}}", "");
  return r ? r.definition->playerChar.hairId : 0;
}

// The same probe for fractions, through the x of a position.
float GameReadsFloat(const std::string& raw) {
  LevelDefinitionResult r = ParseLevelDefinition("{\"PlayerChar\": {\"POS\": {\"x\": " + raw + "}}}", "");
  return r ? r.definition->playerChar.position.x : 0.f;
}

// Whether the writer meant zero (0, -0.0, " 0e3 "): then reading 0 is no surprise.
bool WrittenAsZero(std::string raw) {
  // A quoted number is judged by its content, so the quotation marks come off first.
  if (raw.size() >= 2 && raw.front() == '"') {
    // Escapes are not decoded here: such a string counts as not written as zero and is reported if
    // it reads as 0.
    if (raw.find('\\') != std::string::npos) return false;
    raw = raw.substr(1, raw.size() - 2);
  }
  std::string_view s = raw;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // std::from_chars takes a minus sign but no leading plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 1;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up: 0e3 is zero, while 0m stops at the m and is not. Empty text
  // fails to convert and is not zero either.
  return result.ec == std::errc{} && result.ptr == s.data() + s.size() && value == 0;
}

// ---- the shape of a definition ----------------------------------------------------------------

enum class Want { Text, Int, Float, Xyz, Size, Yaw, Offset, List, Object, Unread };
// How a missing member is reported: not at all, as a warning, or as a failure. On a Float,
// Required also demands a value above 0.
enum class Need { Optional, Expected, Required };

// The views point at string literals, so copying a rule is harmless. whenMissing is printed for
// Expected and Required only, and is left empty for Optional.
struct Rule {
  std::string_view name;
  Want want;
  Need need;
  std::string_view whenMissing;  // what the game does without it
};

using Rules = std::vector<Rule>;

// The lint hands out the addresses of these tables, so they must stay at namespace scope. Missing
// members are reported at the start of their object, all in one place, and therefore appear in the
// order of the table.
const Rules kTrackRules = {{"TrackID", Want::Text, Need::Required, "the piece names no template and is left out"},
                           {"POS", Want::Xyz, Need::Expected, "it stands at the origin"}};
const Rules kPropRules = {{"PropID", Want::Text, Need::Required, "the prop names no template and is left out"},
                          {"POS", Want::Xyz, Need::Expected, "it stands at the origin"},
                          {"ROT", Want::Yaw, Need::Optional, ""}};
// A missing AiBehaviour is worth a warning because it changes the role: CrowdRole makes a follower
// or police of the value 1 only.
const Rules kCrowdRules = {{"AiID", Want::Text, Need::Required, "the member names no template and is left out"},
                           {"DetectRange", Want::Float, Need::Optional, ""},
                           {"AiBehaviour", Want::Int, Need::Expected, "it reads as 0: a bystander"},
                           {"HairID", Want::Int, Need::Optional, ""},
                           {"HatID", Want::Int, Need::Optional, ""},
                           {"POS", Want::Xyz, Need::Expected, "it stands at the origin"},
                           {"ROT", Want::Yaw, Need::Optional, ""}};
const Rules kCameraManRules = {{"CamID", Want::Text, Need::Required, "the camera man names no template and is left out"},
                               {"HairID", Want::Int, Need::Optional, ""},
                               {"HatID", Want::Int, Need::Optional, ""},
                               {"POS", Want::Xyz, Need::Expected, "he stands at the origin"},
                               {"ROT", Want::Yaw, Need::Optional, ""},
                               {"OFF", Want::Offset, Need::Optional, ""}};
const Rules kGirlRules = {{"GirlID", Want::Text, Need::Required, "there is no carried character"},
                          {"HairID", Want::Int, Need::Optional, ""},
                          {"POS", Want::Xyz, Need::Expected, "she stands at the origin"},
                          {"ROT", Want::Yaw, Need::Optional, ""}};
const Rules kPlayerRules = {{"playerID", Want::Text, Need::Required, "there is no player"},
                            {"HairID", Want::Int, Need::Optional, ""},
                            {"POS", Want::Xyz, Need::Expected, "he starts at the origin"},
                            {"ROT", Want::Yaw, Need::Optional, ""}};
const Rules kNavRules = {{"SIZE", Want::Size, Need::Required, "the navigation box is empty: nothing can be walked on"},
                         {"CENTER", Want::Xyz, Need::Expected, "the box is centred on the level's origin"}};
// Shared by each POS and by the navigation box's CENTER.
const Rules kXyzRules = {{"x", Want::Float, Need::Expected, "it reads as 0"},
                         {"y", Want::Float, Need::Expected, "it reads as 0"},
                         {"z", Want::Float, Need::Expected, "it reads as 0"}};
// The same three names as a position, but Required: a missing side is a failure, and so is one
// written as 0 or below.
const Rules kSizeRules = {{"x", Want::Float, Need::Required, "it reads as 0: the box is empty"},
                          {"y", Want::Float, Need::Required, "it reads as 0: the box is empty"},
                          {"z", Want::Float, Need::Required, "it reads as 0: the box is empty"}};
// The headings' "x" and "z" and the offset's "y" are allowed and never read.
const Rules kYawRules = {{"y", Want::Float, Need::Optional, ""}, {"x", Want::Unread, Need::Optional, ""},
                         {"z", Want::Unread, Need::Optional, ""}};
const Rules kOffsetRules = {{"x", Want::Float, Need::Optional, ""}, {"z", Want::Float, Need::Optional, ""},
                            {"y", Want::Unread, Need::Optional, ""}};

struct ListRule {
  std::string_view name;
  const Rules* entry;
};

// Walks the placed nodes along the rule tables: Root starts Members on the top object, Members
// hands each value present to Value, and Value returns to Members for entries and nested objects.
// The tables, not the document, bound that recursion. Findings go straight into the caller's list,
// which must outlive the lint.
class DefinitionLint {
 public:
  explicit DefinitionLint(std::vector<Finding>& out) : out_(out) {}

  void Root(const PlacedNode& root) {
    if (root.kind != PlacedNode::Kind::Object) {
      Error(root, "the document is not a JSON object: the game reads nothing from it");
      return;
    }
    static const Rules kRoot = {{"level_id", Want::Text, Need::Expected, "the level has no identifier"},
                                {"TrackPiece", Want::List, Need::Required, "the course has no track"},
                                {"TrackProp", Want::List, Need::Optional, ""},
                                {"AiChar", Want::List, Need::Optional, ""},
                                {"CamChar", Want::List, Need::Optional, ""},
                                {"GirlChar", Want::Object, Need::Required, "there is no carried character"},
                                {"PlayerChar", Want::Object, Need::Required, "there is no player"},
                                {"NavBaker", Want::Object, Need::Required,
                                 "the navigation box is empty: nothing can be walked on"}};
    Members(root, kRoot, "the level");
  }

 private:
  // Serves the elements of a list and the single objects alike. The names must match those in
  // kRoot: a List or Object member without a table here has its contents passed over unchecked.
  static const Rules* EntryRules(std::string_view member) {
    if (member == "TrackPiece") return &kTrackRules;
    if (member == "TrackProp") return &kPropRules;
    if (member == "AiChar") return &kCrowdRules;
    if (member == "CamChar") return &kCameraManRules;
    if (member == "GirlChar") return &kGirlRules;
    if (member == "PlayerChar") return &kPlayerRules;
    if (member == "NavBaker") return &kNavRules;
    return nullptr;
  }

  // Null for kinds whose table does not follow from the kind alone; for Want::Object it depends on
  // the member's name, through EntryRules.
  static const Rules* ObjectRules(Want want) {
    switch (want) {
      case Want::Xyz: return &kXyzRules;
      case Want::Size: return &kSizeRules;
      case Want::Yaw: return &kYawRules;
      case Want::Offset: return &kOffsetRules;
      default: return nullptr;
    }
  }

  void Error(const PlacedNode& at, std::string text) {
    out_.push_back(MakeFinding(FindingLevel::Failure, std::move(text), at.line, at.column));
  }
  void Warn(int line, int column, std::string text) {
    out_.push_back(MakeFinding(FindingLevel::Warning, std::move(text), line, column));
  }

  // The cast matters: std::tolower is undefined for a negative char, which bytes above 7F can be.
  static std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }

  // owner is the path so far and opens each message: the POS of the third track piece is checked
  // with the owner TrackPiece[2] "POS".
  void Members(const PlacedNode& object, const Rules& rules, const std::string& owner) {
    // Ignored and repeated names first: they explain most "missing" members that follow.
    for (std::size_t k = 0; k < object.keys.size(); ++k) {
      const std::string& key = object.keys[k];
      const auto [line, column] = object.keyPlaces[k];
      auto known = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return r.name == key; });
      if (known == rules.end()) {
        std::string text = owner + " has " + Quoted(key) + ", which the game ignores";
        for (const Rule& r : rules)
          if (Lower(r.name) == Lower(key)) text += " (names are case-sensitive: did you mean " + Quoted(r.name) + "?)";
        Warn(line, column, text);
        continue;
      }
      // Both the game's reader and Member take the last of several equal names, so each one but
      // the last is warned about. With POS written three times, the first two are reported and
      // only the third has its value checked.
      const bool later = std::find(object.keys.begin() + static_cast<std::ptrdiff_t>(k) + 1, object.keys.end(), key) !=
                         object.keys.end();
      if (later) Warn(line, column, owner + " has " + Quoted(key) + " again further on; this one is ignored");
    }
    for (const Rule& rule : rules) {
      const PlacedNode* value = object.Member(rule.name);
      const std::string what = owner + " " + Quoted(rule.name);
      if (value == nullptr) {
        // A missing member has no place of its own, so the start of the object that lacks it is
        // given.
        if (rule.need == Need::Required) Error(object, owner + " has no " + Quoted(rule.name) + ": " + std::string(rule.whenMissing));
        if (rule.need == Need::Expected)
          Warn(object.line, object.column, owner + " has no " + Quoted(rule.name) + ": " + std::string(rule.whenMissing));
        continue;
      }
      Value(*value, rule, what);
    }
  }

  // rule.want says what should be there, value.kind what is. A value of the wrong kind gives one
  // finding and is not looked into any further.
  void Value(const PlacedNode& value, const Rule& rule, const std::string& what) {
    using Kind = PlacedNode::Kind;
    switch (rule.want) {
      case Want::Unread:
        return;
      case Want::Text:
        // A bare number or true is accepted as a text; null, a list or an object is not.
        if (value.kind != Kind::Scalar) Error(value, what + " is not a text: it reads as absent, so no template is found");
        return;
      case Want::Int:
      case Want::Float: {
        if (value.kind != Kind::Scalar) {
          Error(value, what + " is " + (value.kind == Kind::Null ? "null" : "not a number") + ": it reads as 0");
          return;
        }
        // The game gives 0 both for a real zero and for something it cannot read, so both tests
        // are needed. 0.0 passes; a token that comes back as 0 without spelling zero is reported.
        const bool readsZero = rule.want == Want::Int ? GameReadsInt(value.raw) == 0 : GameReadsFloat(value.raw) == 0.f;
        if (readsZero && !WrittenAsZero(value.raw)) {
          Error(value, what + " is " + value.raw + ", which the game does not read as " +
                           (rule.want == Want::Int ? "a whole number" : "a number") + ": it reads as 0");
        } else if (rule.want == Want::Float && rule.need == Need::Required && GameReadsFloat(value.raw) <= 0.f) {
          // Only the sides of the navigation box are Floats that are Required. A side of 0.5
          // passes; 0 and -3 are reported here.
          Error(value, what + " is " + value.raw + ": the box is empty");
        }
        return;
      }
      case Want::List: {
        if (value.kind != Kind::Array) {
          Error(value, what + " is not a list: it reads as empty");
          return;
        }
        const Rules* entry = EntryRules(rule.name);
        for (std::size_t i = 0; i < value.children.size(); ++i) {
          const PlacedNode& element = value.children[i];
          // Counts each element of the written list from 0, wrong ones included, so the number
          // agrees with the one EntryLabel gives the same entry.
          const std::string owner = std::string(rule.name) + "[" + std::to_string(i) + "]";
          if (element.kind != Kind::Object) {
            Error(element, owner + " is not an object: it reads as an entry without members and is left out");
            continue;
          }
          if (entry) Members(element, *entry, owner);
        }
        return;
      }
      case Want::Object:
      case Want::Xyz:
      case Want::Size:
      case Want::Yaw:
      case Want::Offset: {
        if (value.kind != Kind::Object) {
          Error(value, what + " is not an object: everything in it reads as 0 or absent");
          return;
        }
        // The table of a named object hangs on its name, that of a position, size, heading or
        // offset on its kind. A named object also drops the owner from its messages and goes by
        // its bare name, such as PlayerChar.
        const Rules* members = rule.want == Want::Object ? EntryRules(rule.name) : ObjectRules(rule.want);
        if (members) Members(value, *members, rule.want == Want::Object ? std::string(rule.name) : what);
        return;
      }
    }
  }

  std::vector<Finding>& out_;
};

// ---- collider shapes in the world ---------------------------------------------------------------

// A box, or a capsule around the segment a-b (a sphere when a == b).
struct WorldShape {
  // Decides which fields count: rotation and half describe a box, a, b and radius the others.
  // center, minY and maxY are set for both.
  bool box = false;
  Vector3 center;
  Quaternion rotation;
  Vector3 half;
  Vector3 a, b;
  float radius = 0;
  float minY = 0, maxY = 0;
};

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The world-axis half extents of a turned box.
Vector3 AxisAlignedHalf(const WorldShape& s) {
  // Each world extent adds up what the three turned half axes contribute to it. Half extents (1,
  // 0.5, 2) turned by 90 degrees about the vertical become (2, 0.5, 1).
  const Vector3 ax = s.rotation * Vector3::Right(), ay = s.rotation * Vector3::Up(), az = s.rotation * Vector3::Forward();
  const Vector3 h = s.half;
  return Abs(ax) * h.x + Abs(ay) * h.y + Abs(az) * h.z;
}

// Gives nothing for a collider that is no box, sphere or capsule; SolidShapes then leaves it out
// of the measuring.
std::optional<WorldShape> ShapeOf(const eng::Collider& collider) {
  const eng::Transform& t = collider.transform();
  // A mirrored object has a negative scale, but an extent must not be negative.
  const Vector3 scale = Abs(t.lossyScale());
  WorldShape s;
  s.rotation = t.rotation();
  s.center = t.TransformPoint(collider.center());
  if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&collider)) {
    s.box = true;
    s.half = Abs(Vector3::Scale(box->size(), scale)) * 0.5f;
    const Vector3 ext = AxisAlignedHalf(s);
    s.minY = s.center.y - ext.y;
    s.maxY = s.center.y + ext.y;
    return s;
  }
  if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(&collider)) {
    // A sphere stays a sphere under uneven scaling and grows by the largest factor: radius 0.5 at
    // scale (1, 2, 1) becomes 1.
    s.radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    s.a = s.b = s.center;
  } else if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(&collider)) {
    // 0, 1 and 2 stand for the x, y and z axis; the clamp brings other values to the nearest of
    // these.
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    // The radius grows by the larger of the two scales across the axis, the height by the scale
    // along it.
    const float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    s.radius = capsule->radius() * across;
    // The height includes both round caps. Height 2 and radius 0.5 leave half a segment of 0.5 on
    // each side of the centre; when the caps use up the height, the segment shrinks to a point and
    // the shape is a sphere.
    const float halfSegment = std::max(0.f, capsule->height() * along * 0.5f - s.radius);
    const Vector3 local = axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
    const Vector3 dir = s.rotation * local;
    s.a = s.center - dir * halfSegment;
    s.b = s.center + dir * halfSegment;
  } else {
    return std::nullopt;
  }
  s.minY = std::min(s.a.y, s.b.y) - s.radius;
  s.maxY = std::max(s.a.y, s.b.y) + s.radius;
  return s;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  // A sphere or a flattened upright capsule arrives as a segment without length; the division
  // below would be by 0.
  if (len2 <= 1e-12f) return a;
  return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.f, 1.f);
}

// Closest distance between segments p1-q1 and p2-q2.
float SegmentDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  // Looks for s on the first segment and t on the second, both from 0 to 1, where the two points
  // are nearest. s is solved as for endless lines and clamped, then t follows from s; when t has
  // to be clamped, s is solved again for that end.
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  // Spheres come in as points, so a or e may be 0. Two points need no parameters, and the branches
  // below divide only by a length that is not 0.
  if (a <= 1e-12f && e <= 1e-12f) return (p1 - p2).Magnitude();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
      // For parallel segments denom is 0 and no single s is best, so the search starts from 0 and
      // t does the rest.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).Magnitude();
}

// Distance from a point to a box (0 inside), and how deep inside it is.
float PointBoxDistance(Vector3 p, const WorldShape& box, float* depth = nullptr) {
  // In the box's own frame, clamping each coordinate to its half extent gives the nearest point of
  // the box. With half extents of 1, the local point (3, 0, 0) is clamped to (1, 0, 0) and lies 2
  // away.
  const Vector3 local = box.rotation.Inverse() * (p - box.center);
  const Vector3 h = box.half;
  const Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
  const float d = (local - clamped).Magnitude();
  // Inside, the depth is the way to the nearest face: half extents of 1 and the local point (0.7,
  // 0, 0) give min(0.3, 1, 1) = 0.3.
  if (depth) *depth = d > 0 ? 0 : std::min({h.x - std::fabs(local.x), h.y - std::fabs(local.y), h.z - std::fabs(local.z)});
  return d;
}

// How far two shapes reach into each other; zero or less when apart.
float Penetration(const WorldShape& s, const WorldShape& o) {
  // Three cases by shape: two boxes, two rounded shapes, and one of each. The result may be
  // negative, so a caller that wants a depth must take 0 as its floor.
  if (s.box && o.box) {
    // Separating axes: two boxes are apart when their shadows are apart on a face normal of either
    // box or on the cross product of an edge of each, up to 3 + 3 + 9 axes. The smallest overlap
    // among them is the depth.
    const Vector3 axesS[3] = {s.rotation * Vector3::Right(), s.rotation * Vector3::Up(), s.rotation * Vector3::Forward()};
    const Vector3 axesO[3] = {o.rotation * Vector3::Right(), o.rotation * Vector3::Up(), o.rotation * Vector3::Forward()};
    std::vector<Vector3> axes(axesS, axesS + 3);
    axes.insert(axes.end(), axesO, axesO + 3);
    for (const Vector3& u : axesS)
      for (const Vector3& v : axesO) {
        const Vector3 c = Vector3::Cross(u, v);
        // Nearly parallel edges have a cross product close to 0, which gives no usable direction;
        // the face normals cover that case.
        if (c.Magnitude() > 1e-4f) axes.push_back(c.Normalized());
      }
    const Vector3 between = o.center - s.center;
    float least = std::numeric_limits<float>::infinity();
    for (const Vector3& axis : axes) {
      auto reach = [&](const Vector3 (&frame)[3], Vector3 h) {
        return std::fabs(Vector3::Dot(frame[0], axis)) * h.x + std::fabs(Vector3::Dot(frame[1], axis)) * h.y +
               std::fabs(Vector3::Dot(frame[2], axis)) * h.z;
      };
      // Sum of the two half shadows minus the distance of the centres along the axis. Unit cubes
      // with centres 0.8 apart in x overlap by 0.5 + 0.5 - 0.8 = 0.2; at 1.5 apart the result is
      // -0.5.
      least = std::min(least, reach(axesS, s.half) + reach(axesO, o.half) - std::fabs(Vector3::Dot(between, axis)));
    }
    return least;
  }
  // Radii of 0.3 and 0.5 around axes 0.6 apart reach 0.2 into each other.
  if (!s.box && !o.box) return s.radius + o.radius - SegmentDistance(s.a, s.b, o.a, o.b);
  const WorldShape& box = s.box ? s : o;
  const WorldShape& capsule = s.box ? o : s;
  // The distance to a convex box along a segment is convex: a ternary search finds its least.
  float lo = 0, hi = 1;
  auto at = [&](float t) { return PointBoxDistance(capsule.a + (capsule.b - capsule.a) * t, box); };
  // Each round keeps two thirds of the span, so sixty rounds are ample for float precision.
  for (int i = 0; i < 60; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) hi = m2;
    else lo = m1;
  }
  // The search ends at the edge of any stretch inside the box, where the distance is not quite 0.
  const float d = at((lo + hi) * 0.5f);
  // The axis stays outside the box, so only the round hull can reach in: radius 0.3 at distance
  // 0.1 gives 0.2.
  if (d > 1e-3f) return capsule.radius - d;
  float deepest = 0;
  // The axis itself runs into the box. Seventeen points, both ends included, are tried for the
  // deepest one: on a segment of 1.6 m that is one each 0.1 m.
  for (int i = 0; i <= 16; ++i) {
    float depth = 0;
    PointBoxDistance(capsule.a + (capsule.b - capsule.a) * (static_cast<float>(i) / 16.f), box, &depth);
    deepest = std::max(deepest, depth);
  }
  // The hull reaches its radius further than the axis: 0.3 plus a depth of 0.2 gives 0.5.
  return capsule.radius + deepest;
}

// Seen from above: the distance from the point (x, z) to the shape's outline, 0 inside.
float GroundDistance(Vector3 p, const WorldShape& shape) {
  if (shape.box) {
    // The point is moved to the height of the box's centre, so that only the offset on the ground
    // is left. For a box turned about the vertical, this is the distance to its outline.
    Vector3 local = shape.rotation.Inverse() * (Vector3{p.x, shape.center.y, p.z} - shape.center);
    const float dx = std::max(0.f, std::fabs(local.x) - shape.half.x);
    const float dz = std::max(0.f, std::fabs(local.z) - shape.half.z);
    return std::sqrt(dx * dx + dz * dz);
  }
  const Vector3 flat{p.x, 0, p.z};
  // Flattened to the ground, an upright capsule shrinks to a point and its outline to a circle; a
  // lying one keeps its length.
  const Vector3 c = ClosestOnSegment(flat, {shape.a.x, 0, shape.a.z}, {shape.b.x, 0, shape.b.z});
  return std::max(0.f, (flat - c).Magnitude() - shape.radius);
}

// A template never wakes, so its colliders count when they are merely enabled.
std::vector<WorldShape> SolidShapes(const eng::GameObject& root, int onlyLayer = -1) {
  // A negative onlyLayer admits each layer. Triggers are left out because they take up no room.
  // The shapes are copies of the present state and do not follow an object that moves later.
  std::vector<WorldShape> out;
  for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>()) {
    if (c->isTrigger() || !(root.isTemplate() ? c->enabled() : c->isActiveAndEnabled())) continue;
    if (onlyLayer >= 0 && c->gameObject().layer() != onlyLayer) continue;
    if (std::optional<WorldShape> s = ShapeOf(*c)) out.push_back(*s);
  }
  return out;
}

// ---- a built level's entries ----------------------------------------------------------------

enum class Role { Track, Prop, Crowd, CameraMan, Girl, Player };

// One object of the built level with its label in the definition. start and solids are taken when
// PlacedEntries runs and stay as they were then; root is a plain pointer into the scene and holds
// nothing alive.
struct Placed {
  std::string label;
  Role role = Role::Track;
  // Has a meaning for Role::Prop only.
  PropKind propKind = PropKind::Static;
  eng::GameObject* root = nullptr;
  Vector3 start;
  std::vector<WorldShape> solids;
};

// The behaviour is looked at before the identifier: police needs both the value 1 and kPoliceId,
// and a police template with another value is a bystander.
std::string CrowdRole(const CrowdEntry& e) {
  if (e.aiBehaviour == 1) return e.aiID.value_or("") == AICharacterControl::kPoliceId ? "police" : "follower";
  return "bystander";
}

// Index 3 and the identifier crate in the list TrackProp give TrackProp[3] "crate"; without an
// identifier the quoted part is left out.
std::string EntryLabel(std::string_view list, std::size_t index, const std::optional<std::string>& id) {
  return std::string(list) + "[" + std::to_string(index) + "]" + (id ? " " + Quoted(*id) : std::string());
}

template <class T>
eng::GameObject* ObjectOf(const eng::Ref<T>& ref) {
  // An empty Ref gives null, which the add step of PlacedEntries passes over.
  return ref ? &ref->gameObject() : nullptr;
}

// The builder leaves out entries whose template is unknown, so the k-th built copy is the k-th
// entry with a known template.
std::vector<Placed> PlacedEntries(const LevelDefinition& def, const LevelManager& level, const CatalogueFacts& facts) {
  // Must run right after the scene is built, while the lists still match the definition and nobody
  // has moved.
  std::vector<Placed> out;
  auto add = [&](std::string label, Role role, eng::GameObject* go, PropKind kind = PropKind::Static) {
    // A copy that is gone gives no entry, but k has already moved past it, so the labels that
    // follow still fit.
    if (!go) return;
    Placed p;
    p.label = std::move(label);
    p.role = role;
    p.propKind = kind;
    p.root = go;
    p.start = go->transform().position();
    p.solids = SolidShapes(*go);
    out.push_back(std::move(p));
  };
  // i counts the entries as written, k the copies built. With the entries A, unknown, B the built
  // list is A, B, and B is found at i = 2, k = 1. k starts again at 0 for each list.
  std::size_t k = 0;
  for (std::size_t i = 0; i < def.trackPieces.size(); ++i)
    if (facts.tracks.count(def.trackPieces[i].trackID.value_or("")) && k < level.trackPieceList.size())
      add(EntryLabel("TrackPiece", i, def.trackPieces[i].trackID), Role::Track, ObjectOf(level.trackPieceList[k++]));
  k = 0;
  for (std::size_t i = 0; i < def.trackProps.size(); ++i) {
    auto kind = facts.props.find(def.trackProps[i].propId.value_or(""));
    if (kind == facts.props.end() || k >= level.trackPropList.size()) continue;
    add(EntryLabel("TrackProp", i, def.trackProps[i].propId), Role::Prop, ObjectOf(level.trackPropList[k++]), kind->second);
  }
  k = 0;
  for (std::size_t i = 0; i < def.aiChars.size(); ++i)
    if (facts.crowd.count(def.aiChars[i].aiID.value_or("")) && k < level.aiList.size())
      add(EntryLabel("AiChar", i, def.aiChars[i].aiID) + " (" + CrowdRole(def.aiChars[i]) + ")", Role::Crowd,
          ObjectOf(level.aiList[k++]));
  k = 0;
  for (std::size_t i = 0; i < def.camChars.size(); ++i)
    if (facts.cameraMen.count(def.camChars[i].camID.value_or("")) && k < level.camList.size())
      add(EntryLabel("CamChar", i, def.camChars[i].camID) + " (camera man)", Role::CameraMan, ObjectOf(level.camList[k++]));
  add("GirlChar " + Quoted(def.girlChar.girlId.value_or("")), Role::Girl, ObjectOf(level.girlControl));
  add("PlayerChar " + Quoted(def.playerChar.playerId.value_or("")), Role::Player, ObjectOf(level.playerControl));
  return out;
}

// The zone a runner steps into to escape: the helicopter's narrowest trigger apart from the
// approach zone that starts the lift-off.
std::optional<WorldShape> BoardingZone(const EscapeHelicopter& heli) {
  // Gives nothing when the helicopter has no other trigger of a known shape; Verify then measures
  // to the pad itself.
  std::optional<WorldShape> best;
  float bestArea = std::numeric_limits<float>::infinity();
  for (eng::Collider* c : heli.gameObject().GetComponentsInChildren<eng::Collider>()) {
    if (!c->isTrigger() || c == heli.initCollider.get()) continue;
    std::optional<WorldShape> s = ShapeOf(*c);
    if (!s) continue;
    // A rounded trigger is ranked by the square around its radius. The products of half extents
    // are only compared with each other, so the factor of 4 to the full area does not matter.
    const Vector3 ext = s->box ? AxisAlignedHalf(*s) : Vector3{s->radius, 0, s->radius};
    if (ext.x * ext.z < bestArea) {
      bestArea = ext.x * ext.z;
      best = s;
    }
  }
  return best;
}

// Bystanders count as well: the whole crowd and the camera men are measured, whatever CrowdRole
// calls them.
bool IsChaser(Role r) { return r == Role::Crowd || r == Role::CameraMan; }

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// ---- check ------------------------------------------------------------------------------------

bool CheckReport::ok() const {
  // Warnings do not count: a report with nothing but warnings is ok, one without a definition is
  // not.
  return definition.has_value() &&
         std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return f.level == FindingLevel::Failure; });
}

// When the reader refuses the text, its one error is the whole report; the scanner may only see
// text that was accepted.
CheckReport CheckDefinitionText(std::string_view text, const std::string& file) {
  CheckReport report;
  report.file = file;
  LevelDefinitionResult read = ParseLevelDefinition(text, file);
  if (!read) {
    // The reader names the file and the place in its text; the place goes in front instead.
    std::string message = read.error;
    const std::string prefix =
        file + ": line " + std::to_string(read.errorLine) + ", column " + std::to_string(read.errorColumn) + ": ";
    // Searching back from position 0 can match only at the start, so this is a starts-with test. A
    // message in another form is kept whole.
    if (message.rfind(prefix, 0) == 0) message = message.substr(prefix.size());
    report.findings.push_back(MakeFinding(FindingLevel::Failure, message, read.errorLine, read.errorColumn));
    return report;
  }
  report.definition = std::move(read.definition);
  DefinitionLint(report.findings).Root(PlacingScanner(text).Document());
  // The lint reports an object's names, then its members, which is not the order of the text. The
  // sort is stable, so findings at the same place, such as several missing members of one object,
  // keep their order.
  std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return report;
}

// An unreadable file gives a failure without a place and no definition, so ok() is false for it.
CheckReport CheckDefinitionFile(const std::string& path) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    CheckReport report;
    report.file = path;
    report.findings.push_back(MakeFinding(FindingLevel::Failure, "the file cannot be read"));
    return report;
  }
  return CheckDefinitionText(*text, path);
}

// The form FILE:LINE:COLUMN: message is the one the help text promises; failures carry no mark,
// warnings do.
void PrintCheck(const CheckReport& report, std::ostream& out) {
  for (const Finding& f : report.findings) {
    out << report.file;
    if (f.line > 0) out << ':' << f.line << ':' << f.column;
    out << ": " << (f.level == FindingLevel::Warning ? "warning: " : "") << f.text << '\n';
  }
  // Follows the warnings, if there are some, so a file can have both warnings and an ok line.
  if (report.ok()) out << report.file << ": ok\n";
}

// ---- catalogue --------------------------------------------------------------------------------

CatalogueFacts CatalogueFacts::FromDictionary(const ObjectDictionary& dictionary) {
  // Empty slots in the dictionary's lists are skipped. Where two templates share an identifier,
  // the first one's facts stay, as neither emplace nor insert replaces an entry.
  CatalogueFacts facts;
  for (const TrackPiece* piece : dictionary.trackArray) {
    if (!piece) continue;
    // The floor is the piece's widest collider seen from above; rails and end walls are narrow.
    const Vector3 origin = piece->transform().position();
    // A piece without a solid box keeps this value's defaults and is still listed as known.
    TrackFloor floor;
    // Below any area, so that the first box is taken whatever its size. Later ones must be
    // strictly wider.
    float widest = -1;
    for (const WorldShape& s : SolidShapes(piece->gameObject())) {
      if (!s.box) continue;
      const Vector3 ext = AxisAlignedHalf(s);
      if (ext.x * ext.z <= widest) continue;
      widest = ext.x * ext.z;
      // Kept relative to the piece, since a level puts it elsewhere: an origin at z 10 and a floor
      // from 10 to 20 give start 0 and end 10.
      floor.start = s.center.z - ext.z - origin.z;
      floor.end = s.center.z + ext.z - origin.z;
    }
    facts.tracks.emplace(piece->trackID, floor);
  }
  for (const TrackProps* prop : dictionary.propArray) {
    if (!prop) continue;
    const eng::GameObject& go = prop->gameObject();
    // The components are tried in this order and the first one found decides; a prop with none of
    // them stays Static.
    PropKind kind = PropKind::Static;
    if (go.GetComponent<EscapeHelicopter>()) kind = PropKind::Helicopter;
    else if (go.GetComponent<TruckProp>()) kind = PropKind::Truck;
    else if (go.GetComponent<LiftBackTruckProp>()) kind = PropKind::LiftBackTruck;
    else if (go.GetComponent<CraneProp>()) kind = PropKind::Crane;
    facts.props.emplace(prop->propId, kind);
  }
  for (const AICharacterControl* c : dictionary.aiCharArray)
    if (c) facts.crowd.insert(c->aiID);
  for (const CameraManControl* c : dictionary.camCharArray)
    if (c) facts.cameraMen.insert(c->camID);
  for (const GirlCharacter* c : dictionary.girlCharArray)
    if (c) facts.girls.insert(c->girlId);
  for (const PlayerControl* c : dictionary.playerCharArray)
    if (c) facts.players.insert(c->playerId);
  return facts;
}

// ---- info -------------------------------------------------------------------------------------

LevelInfo SummariseLevel(const LevelDefinition& def, const CatalogueFacts& facts, const std::string& file) {
  // Works from the definition and the catalogue alone and builds nothing. Its findings are all
  // warnings, so they do not touch the exit status.
  LevelInfo info;
  info.file = file;
  info.levelId = def.levelID.value_or("");
  auto unknown = [&](const std::string& label, const std::optional<std::string>& id, std::string_view kind) {
    info.warnings.push_back(MakeFinding(FindingLevel::Warning, label + " names " + (id ? Quoted(*id) : "no template") +
                                                                   (id ? ", which is no " + std::string(kind) + " template" : "") +
                                                                   ": the game leaves it out"));
  };

  // Counts the pieces as written, unknown ones included; the course length below uses the known
  // ones.
  info.trackPieces = static_cast<int>(def.trackPieces.size());
  struct Span {
    float from, to;
    std::string label;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < def.trackPieces.size(); ++i) {
    const TrackPieceEntry& e = def.trackPieces[i];
    auto it = facts.tracks.find(e.trackID.value_or(""));
    const std::string label = EntryLabel("TrackPiece", i, e.trackID);
    if (it == facts.tracks.end() || !e.trackID) {
      unknown(label, e.trackID, "track");
      continue;
    }
    // The floor's relative ends moved to the entry's place: z 20 with a floor from -5 to 5 covers
    // 15 to 25.
    spans.push_back({e.position.z + it->second.start, e.position.z + it->second.end, label});
  }
  // The sweep below needs the spans in order of their start.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  if (!spans.empty()) {
    // reach is the farthest end so far and last the piece it belongs to. A short piece lying
    // within a longer one must not pull reach back.
    float reach = spans.front().to;
    std::string last = spans.front().label;
    for (const Span& s : spans) {
      // Seams of up to 5 cm are let through. With spans 0 to 10, 2 to 4 and 10.5 to 20, reach is
      // still 10 at the third, and a hole of 0.50 m is reported.
      if (s.from > reach + 0.05f) {
        info.warnings.push_back(MakeFinding(FindingLevel::Warning, "the course has a hole of " + Metres(s.from - reach) +
                                                                       " between " + last + " and " + s.label));
      }
      if (s.to > reach) {
        reach = s.to;
        last = s.label;
      }
    }
    // From the first start to the farthest end, holes included: 20 m in the case above.
    info.courseLength = reach - spans.front().from;
  }

  for (std::size_t i = 0; i < def.aiChars.size(); ++i) {
    const CrowdEntry& e = def.aiChars[i];
    const std::string label = EntryLabel("AiChar", i, e.aiID);
    if (!e.aiID || !facts.crowd.count(*e.aiID)) {
      unknown(label, e.aiID, "crowd");
      continue;
    }
    // Such a member is still counted below, among the bystanders, since CrowdRole looks for 1
    // only.
    if (e.aiBehaviour != 0 && e.aiBehaviour != 1)
      info.warnings.push_back(MakeFinding(FindingLevel::Warning, label + " has \"AiBehaviour\" " + std::to_string(e.aiBehaviour) +
                                                                     ", neither 0 nor 1: it stands like a bystander"));
    // The conditional below yields the counter itself, not a copy, so the addition lands in the
    // chosen one.
    const std::string role = CrowdRole(e);
    (role == "police" ? info.police : role == "follower" ? info.followers : info.bystanders) += 1;
  }
  for (std::size_t i = 0; i < def.camChars.size(); ++i) {
    const CameraManEntry& e = def.camChars[i];
    if (e.camID && facts.cameraMen.count(*e.camID)) ++info.cameraMen;
    else unknown(EntryLabel("CamChar", i, e.camID), e.camID, "camera-man");
  }
  for (std::size_t i = 0; i < def.trackProps.size(); ++i) {
    const PropEntry& e = def.trackProps[i];
    auto it = facts.props.find(e.propId.value_or(""));
    if (!e.propId || it == facts.props.end()) {
      unknown(EntryLabel("TrackProp", i, e.propId), e.propId, "prop");
      continue;
    }
    // Covers each prop with a known template; the moving obstacles and the helicopter are part of
    // this number too.
    ++info.props;
    switch (it->second) {
      case PropKind::Truck: ++info.trucks; break;
      case PropKind::LiftBackTruck: ++info.liftBackTrucks; break;
      case PropKind::Crane: ++info.cranes; break;
      case PropKind::Helicopter:
        // The position as the definition gives it, from the first helicopter in the list.
        if (!info.helicopter) info.helicopter = e.position;
        else info.warnings.push_back(MakeFinding(FindingLevel::Warning, EntryLabel("TrackProp", i, e.propId) +
                                                                            " is a second helicopter: the first one is the goal"));
        break;
      case PropKind::Static: break;
    }
  }
  if (!info.helicopter) info.warnings.push_back(MakeFinding(FindingLevel::Warning, "there is no helicopter: the level cannot be won"));
  if (!def.girlChar.girlId || !facts.girls.count(*def.girlChar.girlId))
    unknown("GirlChar", def.girlChar.girlId, "carried-character");
  if (!def.playerChar.playerId || !facts.players.count(*def.playerChar.playerId))
    unknown("PlayerChar", def.playerChar.playerId, "player");
  return info;
}

void PrintInfo(const LevelInfo& info, std::ostream& out) {
  auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  char length[32];
  std::snprintf(length, sizeof length, "%.1f m", static_cast<double>(info.courseLength));
  out << info.file << '\n';
  out << "  id: " << (info.levelId.empty() ? "(none)" : info.levelId) << '\n';
  out << "  course: " << length << ", " << count(info.trackPieces, "track piece", "track pieces") << '\n';
  out << "  chasers: " << count(info.followers, "follower", "followers") << ", " << info.police << " police, "
      << count(info.bystanders, "bystander", "bystanders") << ", " << count(info.cameraMen, "camera man", "camera men")
      << '\n';
  out << "  props: " << info.props << "; moving obstacles: " << count(info.trucks, "truck", "trucks") << ", "
      << count(info.liftBackTrucks, "lift-back truck", "lift-back trucks") << ", " << count(info.cranes, "crane", "cranes")
      << '\n';
  out << "  helicopter: " << (info.helicopter ? Point(*info.helicopter) : std::string("none")) << '\n';
  for (const Finding& f : info.warnings) out << "  warning: " << f.text << '\n';
}

// ---- verify -----------------------------------------------------------------------------------

int VerifyReport::failures() const {
  // This number alone makes PrintVerify say playable and RunLevelTool leave the exit status at 0;
  // warnings do neither harm.
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.level == FindingLevel::Failure; }));
}

int VerifyReport::warnings() const {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.level == FindingLevel::Warning; }));
}

void PrintVerify(const VerifyReport& report, std::ostream& out) {
  out << report.file << '\n';
  for (const Finding& f : report.findings) {
    const char* mark = f.level == FindingLevel::Failure ? "FAIL" : f.level == FindingLevel::Warning ? "warning" : "ok";
    out << "  " << mark << ": " << f.text << '\n';
  }
  if (!report.chasers.empty()) out << "  chasers, from the player's start:\n";
  for (const ChaserStart& c : report.chasers) {
    out << "    " << c.who << " at " << Point(c.position) << ": " << Metres(c.straightDistance) << " away, "
        << (c.pathDistance ? Metres(*c.pathDistance) + " over the mesh" : std::string("no path over the mesh"));
    // The gap is negative when the body reaches past the prop's outline; it is printed as 0.
    if (c.gapToStaticProp) out << "; " << Metres(std::max(0.f, *c.gapToStaticProp)) << " beside " << c.gapProp;
    out << '\n';
  }
  out << report.file << ": " << (report.failures() == 0 ? "playable" : "NOT playable") << " (" << report.failures()
      << " failures, " << report.warnings() << " warnings)\n";
}

// Only keeps the starter; nothing runs before Boot.
LevelCheck::LevelCheck(GameStarter start) : start_(std::move(start)) {}

// Without a boot there is nothing to undo. The engine is told to quit and destroyed before the
// event brokers, which are reached through a static call and not through the engine, are cleared.
LevelCheck::~LevelCheck() {
  if (!engine_) return;
  engine_->Quit();
  engine_.reset();
  EventBroker::ClearAll();
}

// The work is done once: engine_ is set even when the boot fails, so later calls just repeat the
// first outcome. Verify may therefore call it for each file.
bool LevelCheck::Boot() {
  if (engine_) return bootError_.empty();
  eng::EngineConfig config;  // headless: the virtual clock, one seed, every run the same
  engine_ = std::make_unique<eng::Engine>(config);
  // Must exist before the game starts, so that the errors of a failed boot can be quoted in
  // bootError_.
  eng::LogCapture log;
  start_(*engine_);
  auto ready = [] {
    LevelManager* level = LevelManager::Instance();
    return GamePlayManager::Instance() && level && level->isReady;
  };
  // At most 900 frames; readiness is tested before each one, so the loop stops as soon as the
  // first level is ready.
  for (int i = 0; i < 900 && !ready(); ++i) engine_->Frame();
  ObjectDictionary* dictionary = ObjectDictionary::Instance();
  // Verify borrows slot 0 of levelDefArray, so an empty array counts as a failed boot.
  if (!ready() || !dictionary || GamePlayManager::Instance()->levelDefArray.empty()) {
    bootError_ = "the game did not boot to its first level";
    for (const eng::LogRecord& r : log.Records())
      if (r.level == eng::LogLevel::Error) bootError_ += "; " + r.text;
    return false;
  }
  facts_ = CatalogueFacts::FromDictionary(*dictionary);
  return true;
}

// The order of the steps matters: overlaps and gaps are measured on the scene as first built, the
// mesh and paths only once the level is ready. A step that cannot go on adds a failure and returns
// what was found so far.
VerifyReport LevelCheck::Verify(const std::string& text, const std::string& file) {
  VerifyReport report;
  report.file = file;
  auto note = [&](FindingLevel level, std::string what) { report.findings.push_back(MakeFinding(level, std::move(what))); };
  if (!Boot()) {
    note(FindingLevel::Failure, bootError_);
    return report;
  }
  LevelDefinitionResult read = ParseLevelDefinition(text, file);
  if (!read) {
    note(FindingLevel::Failure, read.error);
    return report;
  }
  const LevelDefinition& def = *read.definition;

  // The level goes in as the first level's definition and is requested like any level; the
  // shipped text is put back at once (the scene is built from the parsed request).
  GamePlayManager* gm = GamePlayManager::Instance();
  // The level still running. This Ref has to come up empty before Instance() is taken for the new
  // level; otherwise the old one would be measured.
  eng::Ref<LevelManager> previous(LevelManager::Instance());
  // Opened after the boot, so only what is logged from this request on can become a finding.
  eng::LogCapture log;
  const std::string shipped = gm->levelDefArray[0];
  gm->levelDefArray[0] = text;
  const bool requested = gm->InitializeLevel(false, 0);
  gm->levelDefArray[0] = shipped;
  if (!requested) {
    note(FindingLevel::Failure, "the game refused the level");
    return report;
  }
  eng::Ref<LevelManager> level;
  // Steps one frame at a time and stops at the first that shows the new manager, so that the
  // positions are still those of the definition.
  for (int i = 0; i < 10 && !level; ++i) {
    engine_->Frame();
    if (!previous && LevelManager::Instance()) level = eng::Ref<LevelManager>(LevelManager::Instance());
  }
  if (!level) {
    note(FindingLevel::Failure, "the level scene was not built");
    return report;
  }

  // Start positions, taken before the first physics step and before the crowd is put on the mesh.
  const std::vector<Placed> placed = PlacedEntries(def, *level, facts_);
  // Chasers first: of a chaser and a prop that overlap, the chaser is the one standing inside.
  std::vector<std::size_t> subjects;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (pass == 0 ? IsChaser(placed[i].role) : placed[i].role == Role::Prop) subjects.push_back(i);
  // Each subject is set against everything placed, track and characters included, not only against
  // other subjects.
  int inside = 0;
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    const Placed& subject = placed[subjects[k]];
    for (std::size_t o = 0; o < placed.size(); ++o) {
      // Each pair once: a subject is only set against those not yet taken as subjects.
      const auto taken = std::find(subjects.begin(), subjects.begin() + static_cast<std::ptrdiff_t>(k) + 1, o);
      // The range searched includes the subject itself. With subjects 4 and 6, the second round
      // skips both: 6 is itself, and the pair 4 and 6 was measured in the first.
      if (taken != subjects.begin() + static_cast<std::ptrdiff_t>(k) + 1) continue;
      const Placed& other = placed[o];
      // Starts at 0, so the negative results of shapes that are apart drop out and the worst pair
      // of shapes remains.
      float deepest = 0;
      for (const WorldShape& a : subject.solids)
        for (const WorldShape& b : other.solids) deepest = std::max(deepest, Penetration(a, b));
      // Something standing on the floor touches the track's collider; the tolerance keeps such
      // contact from counting as being inside.
      if (deepest > kInsideTolerance) {
        ++inside;
        note(FindingLevel::Failure, subject.label + " starts inside " + other.label + " (" + Metres(deepest) + " deep)");
      }
    }
  }
  if (inside == 0) note(FindingLevel::Note, "no chaser or prop starts inside another collider");

  // Both point into placed, which is const and therefore never moves its elements.
  const Placed* player = nullptr;
  const Placed* girl = nullptr;
  for (const Placed& p : placed) {
    if (p.role == Role::Player) player = &p;
    if (p.role == Role::Girl) girl = &p;
  }
  for (const Placed& chaser : placed) {
    if (!IsChaser(chaser.role) || chaser.solids.empty()) continue;
    ChaserStart start;
    start.who = chaser.label;
    start.position = chaser.start;
    // The first solid collider stands for the whole body. Chasers without one were passed over
    // above and do not appear in the report.
    const WorldShape& body = chaser.solids.front();
    // GroundDistance ignores height, so for an upright capsule either end of the axis serves as
    // well as its centre.
    const Vector3 axis = body.box ? body.center : body.a;
    for (const Placed& prop : placed) {
      if (prop.role != Role::Prop || prop.propKind != PropKind::Static) continue;
      // Asks for the shapes again, limited to the crash layer; prop.solids holds those of each
      // layer.
      for (const WorldShape& block : SolidShapes(*prop.root, PlayerControl::kCrashLayer)) {
        if (block.maxY < body.minY || block.minY > body.maxY) continue;  // above the head or below the feet
        // From the chaser's hull to the prop's outline: an axis 0.9 m away with a radius of 0.3
        // leaves 0.6 m. For a box body the distance counts from its centre.
        const float gap = GroundDistance(axis, block) - (body.box ? 0.f : body.radius);
        // Keeps the nearest prop within kNextToDistance; the report stays without a gap when there
        // is none.
        if (gap < kNextToDistance && (!start.gapToStaticProp || gap < *start.gapToStaticProp)) {
          start.gapToStaticProp = gap;
          start.gapProp = prop.label;
        }
      }
    }
    // Only a warning: a narrow passage does not make the level unplayable.
    if (start.gapToStaticProp && *start.gapToStaticProp < kNarrowGap) {
      note(FindingLevel::Warning, chaser.label + " leaves only " + Metres(std::max(0.f, *start.gapToStaticProp)) +
                                      " beside " + start.gapProp + " (a runner needs " + Metres(kNarrowGap) + ")");
    }
    if (player) start.straightDistance = Horizontal(chaser.start, player->start);
    report.chasers.push_back(start);
  }
  EscapeHelicopter* heli = level->propParent ? EscapeHelicopter::FindUnder(*level->propParent) : nullptr;
  // Copied now because the frames that follow may move or remove the helicopter. After them only
  // such values are used, like the start positions in placed; the pointers into the scene are not
  // followed again.
  const std::optional<Vector3> heliAt = heli ? std::optional<Vector3>(heli->transform().position()) : std::nullopt;
  const std::optional<WorldShape> boarding = heli ? BoardingZone(*heli) : std::nullopt;

  // The start-up routine bakes the mesh and puts everyone in place, as when the game loads it.
  for (int i = 0; i < 600 && level && !level->isReady; ++i) engine_->Frame();
  // The Ref is tested too, since the level may have gone while the frames ran.
  if (!level || !level->isReady) {
    note(FindingLevel::Failure, "the level never reported ready");
    return report;
  }
  for (const eng::LogRecord& r : log.Records()) {
    // The prefix is 8 characters long, so "Unknown crate" names the template crate. This test
    // comes first and holds at each log level; other lines count only when they are warnings or
    // errors.
    if (r.text.rfind("Unknown ", 0) == 0) note(FindingLevel::Failure, "the game has no template for \"" + r.text.substr(8) + "\": the entry is left out");
    else if (r.level != eng::LogLevel::Info) note(r.level == eng::LogLevel::Error ? FindingLevel::Failure : FindingLevel::Warning, "the game logged: " + r.text);
  }
  // The checks go on without whoever is missing; those that need them are skipped further down.
  if (!player) note(FindingLevel::Failure, "there is no player");
  if (!girl) note(FindingLevel::Failure, "there is no carried character");
  if (!heliAt) note(FindingLevel::Failure, "there is no helicopter");

  // Fetched after the last frame has run, when the level has reported ready and its mesh is baked.
  const eng::NavMesh& mesh = eng::NavigationSystem::Get().mesh();
  if (mesh.IsEmpty()) {
    note(FindingLevel::Failure, "the navigation mesh is empty: nothing in the \"NavBaker\" box can be walked on");
    return report;
  }
  // Only the horizontal distance is judged. A mesh point found farther off than kOnMeshTolerance
  // still fails, but its distance goes into the message.
  auto onMesh = [&](const std::string& what, Vector3 at) {
    std::optional<Vector3> nearest = mesh.FindNearest(at, {3, 2, 3});
    if (nearest && Horizontal(*nearest, at) <= kOnMeshTolerance) {
      note(FindingLevel::Note, what + " at " + Point(at) + " is on the mesh");
      return true;
    }
    note(FindingLevel::Failure, what + " at " + Point(at) + " is off the mesh" +
                                    (nearest ? " (the mesh begins " + Metres(Horizontal(*nearest, at)) + " away)" : std::string()));
    return false;
  };
  // Only a complete path has a length to give. A partial one is a failure that tells where the way
  // ends and how far that is from the goal.
  auto path = [&](const std::string& from, Vector3 a, const std::string& to, Vector3 b) -> std::optional<float> {
    eng::NavPath p = mesh.FindPath(a, b);
    if (p.status == eng::NavPathStatus::Complete) {
      note(FindingLevel::Note, "path from " + from + " to " + to + ": " + Metres(p.Length()));
      return p.Length();
    }
    std::string why = "no path from " + from + " to " + to;
    if (p.status == eng::NavPathStatus::Partial && !p.corners.empty())
      why += ": the way ends " + Metres(Horizontal(p.corners.back(), b)) + " short, at " + Point(p.corners.back());
    note(FindingLevel::Failure, why);
    return std::nullopt;
  };

  // Stays empty without a helicopter or without ground within 50 below it; the pad checks and the
  // path to the pad are then left out.
  std::optional<Vector3> pad;
  if (heliAt) {
    // The ground under the cabin: the first static surface a ray down from it meets.
    for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(*heliAt, {0, -1, 0}, 50.f))
      if (!hit.rigidbody) {
        pad = hit.point;
        break;
      }
    if (!pad) note(FindingLevel::Failure, "there is nothing under the helicopter to stand on");
  }
  const bool startOk = player && onMesh("the player's start", player->start);
  const bool girlOk = girl && onMesh("the carried character", girl->start);
  // The runner escapes by stepping into the boarding zone, so the pad is on the mesh when the
  // mesh reaches into that zone; the ground right under the cabin matters to those who walk up
  // to him afterwards.
  std::optional<Vector3> padReached;
  if (pad) {
    // Widens the search by the size of the zone: half extents of 4 and 2 are searched 7 and 5 to
    // the sides.
    const Vector3 reach = boarding ? AxisAlignedHalf(*boarding) : Vector3{};
    std::optional<Vector3> nearest = mesh.FindNearest(*pad, {reach.x + 3, 2, reach.z + 3});
    // Infinity when no mesh was found, so the comparison below fails without a case of its own.
    // With a zone, a mesh point inside it is at distance 0.
    const float off = !nearest ? std::numeric_limits<float>::infinity()
                               : boarding ? GroundDistance(*nearest, *boarding) : Horizontal(*nearest, *pad);
    if (off <= kOnMeshTolerance) {
      // The point on the mesh, not the pad, becomes the goal of the path below, because the pad
      // itself may lie off the mesh.
      padReached = nearest;
      note(FindingLevel::Note, "the helicopter pad at " + Point(*pad) + " is on the mesh" +
                                   (boarding ? " (the mesh reaches its boarding zone)" : ""));
    } else {
      note(FindingLevel::Failure, "the helicopter pad at " + Point(*pad) + " is off the mesh" +
                                      (nearest ? " (the mesh ends " + Metres(off) + " short of it)" : std::string()));
    }
    // A second search, this time for the ground right under the cabin. A miss is only a warning,
    // as the run itself can still be finished.
    std::optional<Vector3> under = mesh.FindNearest(*pad, {3, 2, 3});
    if (padReached && (!under || Horizontal(*under, *pad) > kOnMeshTolerance)) {
      note(FindingLevel::Warning, "the ground right under the helicopter is off the mesh" +
                                      (under ? " (it begins " + Metres(Horizontal(*under, *pad)) + " away)" : std::string()) +
                                      ": chasers and camera men cannot walk to where the player escapes");
    }
  }
  // Paths are asked only between places known to be on the mesh, so an end that lies off it is
  // reported once and not again as a missing path.
  if (startOk && girlOk) report.startToGirl = path("the player's start", player->start, "the carried character", girl->start);
  if (girlOk && padReached) report.girlToPad = path("the carried character", girl->start, "the helicopter pad", *padReached);
  if (report.startToGirl && report.girlToPad)
    note(FindingLevel::Note, "the run is " + Metres(*report.startToGirl + *report.girlToPad) + " over the mesh");

  if (player) {
    // For information only: a chaser without a complete path adds no finding, and PrintVerify
    // prints "no path over the mesh" for it.
    for (ChaserStart& c : report.chasers) {
      eng::NavPath p = mesh.FindPath(player->start, c.position);
      if (p.status == eng::NavPathStatus::Complete) c.pathDistance = p.Length();
    }
  }
  return report;
}

// ---- the command line -------------------------------------------------------------------------

namespace {

// Goes to the error stream with exit status 2 on bad usage, and after kHelp on request. Both texts
// must be kept in step with the commands RunLevelTool accepts.
constexpr const char* kUsage =
    "usage: brackwin-level check FILE...\n"
    "       brackwin-level info FILE...\n"
    "       brackwin-level verify FILE...\n"
    "       brackwin-level --help\n";

constexpr const char* kHelp =
    "brackwin-level: checks level definitions (JSON) for level designers.\n"
    "\n"
    "  check FILE...   read each file as the game reads it; prints FILE: ok, or each error as\n"
    "                  FILE:LINE:COLUMN: message (warnings are marked). Also flags values the game\n"
    "                  would read as 0 or ignore.\n"
    "  info FILE...    a summary per level: id, course length, track pieces, chasers by kind,\n"
    "                  props, moving obstacles, the helicopter, unknown templates.\n"
    "  verify FILE...  builds each level headless as the game does, bakes its navigation mesh and\n"
    "                  checks it can be played: the start, the carried character and the\n"
    "                  helicopter pad on the mesh and joined by a path, nothing starting inside\n"
    "                  another collider, room beside chasers next to crash props, and each\n"
    "                  chaser's distance from the player's start.\n"
    "\n"
    "Exit status: 0 when every file is good, 1 when one fails, 2 on bad usage.\n"
    "Use -- before a file name that begins with '-'.\n";

}  // namespace

// Sorts the arguments, then takes the files one by one. A bad file sets the status to 1 but the
// rest are still handled; bad usage returns 2 before a file is opened.
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const LevelCheck::GameStarter& start) {
  std::vector<std::string> words;
  // Set by the first "--"; from then on each argument is a plain word. "check -- -a.json" gives
  // the command check and the file -a.json. A lone "-" is a word as well.
  bool optionsEnd = false;
  for (const std::string& a : args) {
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (a == "--help" || a == "-h")) {
      out << kHelp << '\n' << kUsage;
      return 0;
    } else if (!optionsEnd && a.size() > 1 && a.front() == '-') {
      err << "brackwin-level: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) {
    err << "brackwin-level: no command given\n" << kUsage;
    return 2;
  }
  const std::string command = words.front();
  // Safe to start at the second word, because an empty list has already returned above; a command
  // without files leaves this empty.
  const std::vector<std::string> files(words.begin() + 1, words.end());
  if (command != "check" && command != "info" && command != "verify") {
    err << "brackwin-level: unknown command " << command << "\n" << kUsage;
    return 2;
  }
  if (files.empty()) {
    err << "brackwin-level: " << command << " needs at least one FILE\n" << kUsage;
    return 2;
  }

  // The game's own log lines would drown the findings; verify reports the ones that matter.
  eng::Log::SetEcho(false);
  // One game serves all files and is made at first need, so check never starts an engine.
  std::unique_ptr<LevelCheck> game;
  auto booted = [&]() -> LevelCheck* {
    if (!game) game = std::make_unique<LevelCheck>(start);
    // Boots on the first call only; after that it just repeats the outcome.
    if (!game->Boot()) {
      err << "brackwin-level: " << game->bootError() << '\n';
      return nullptr;
    }
    return game.get();
  };

  int rc = 0;
  for (const std::string& file : files) {
    std::optional<std::string> text = ReadWholeFile(file);
    // For an unreadable file, CheckDefinitionFile supplies the report with the failure. The text
    // is kept, because Verify needs it again.
    CheckReport checked = text ? CheckDefinitionText(*text, file) : CheckDefinitionFile(file);
    if (command == "check") {
      PrintCheck(checked, out);
      if (!checked.ok()) rc = 1;
      continue;
    }
    // info and verify both need a definition that was read; without one the findings are printed
    // as check would print them.
    if (!checked.definition) {
      PrintCheck(checked, out);
      rc = 1;
      continue;
    }
    LevelCheck* session = booted();
    // A failed boot would meet each further file too, so the run ends here; what was printed
    // before stands.
    if (!session) return 1;
    // Findings of the text check are not printed here and leave the status alone; the summary
    // brings its own warnings.
    if (command == "info") {
      PrintInfo(SummariseLevel(*checked.definition, session->facts(), file), out);
      continue;
    }
    // What the check finds wrong is wrong in the built level too; it is said first.
    if (!checked.ok()) {
      // A definition that was read can still be built, so the failures are printed and verify goes
      // on.
      PrintCheck(checked, out);
      rc = 1;
    }
    // Takes the text, not the parsed definition, because the game is given the level as text and
    // reads it itself.
    VerifyReport report = session->Verify(*text, file);
    PrintVerify(report, out);
    if (report.failures() > 0) rc = 1;
  }
  return rc;
}

}  // namespace game
