// Reading a definition as the game reads it, and finding the places where the game would quietly
// read something else than was written.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "apps/leveltool/LevelCheckDetail.h"
#include "eng/core/FloatChars.h"
#include "game/level/LevelJson.h"

namespace game {
namespace {

using levelcheck::MakeFinding;
using levelcheck::Quoted;

using Node = LevelJsonNode;

// ---- what the game makes of a scalar --------------------------------------------------------

// The game's own conversions, asked through its reader: whatever the reading rules are, the check
// reports exactly what the game will do.
int GameReadsInt(const std::string& raw) {
  // The raw text goes unchanged into a tiny definition, so it must be a complete JSON scalar, a
  // string with its quotation marks: 7 becomes {"PlayerChar": {"HairID": 7}}. If the reader
  // rejects the result, the answer is 0, the same as for a value it cannot convert.
  LevelDefinitionResult r = ParseLevelDefinition("{\"PlayerChar\": {\"HairID\": " + raw + "}}", "");
  return r ? r.definition->playerChar.hairId : 0;
}

// The same probe for fractional members, through the x of the player's position.
float GameReadsFloat(const std::string& raw) {
  LevelDefinitionResult r = ParseLevelDefinition("{\"PlayerChar\": {\"POS\": {\"x\": " + raw + "}}}", "");
  return r ? r.definition->playerChar.position.x : 0.f;
}

// Whether the writer meant zero (0, -0.0, " 0e3 "): then reading 0 is no surprise.
bool WrittenAsZero(std::string raw) {
  // A quoted number is judged by what stands between its quotation marks. Escapes are not decoded
  // here, so a string containing a backslash never counts as a written zero.
  if (raw.size() >= 2 && raw.front() == '"') {
    if (raw.find('\\') != std::string::npos) return false;
    raw = raw.substr(1, raw.size() - 2);
  }
  std::string_view s = raw;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // The value starts at 1, so text that does not parse cannot pass for a zero.
  double value = 1;
  const auto result = eng::FloatFromChars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up: "0 m" begins with a zero but is not one.
  return result.ec == std::errc{} && result.ptr == s.data() + s.size() && value == 0;
}

// ---- the shape of a definition ----------------------------------------------------------------

enum class Want { Text, Int, Float, Xyz, Size, Yaw, Offset, List, Object, Unread };
// How loudly a missing member is reported: Optional not at all, Expected as a warning, Required as
// an error. On a Float, Required also demands a value above zero.
enum class Need { Optional, Expected, Required };

// One member the game knows. The name must match the spelling in the file exactly, including case.
// The last text is printed only for Expected and Required members, so Optional ones leave it
// empty. The views point at string literals, which live as long as the program.
struct Rule {
  std::string_view name;
  Want want;
  Need need;
  std::string_view whenMissing;  // what the game does without it
};

using Rules = std::vector<Rule>;

const Rules kTrackRules = {{"TrackID", Want::Text, Need::Required, "the piece names no template and is left out"},
                           {"POS", Want::Xyz, Need::Expected, "it stands at the origin"}};
const Rules kPropRules = {{"PropID", Want::Text, Need::Required, "the prop names no template and is left out"},
                          {"POS", Want::Xyz, Need::Expected, "it stands at the origin"},
                          {"ROT", Want::Yaw, Need::Optional, ""}};
const Rules kCrowdRules = {{"AiID", Want::Text, Need::Required, "the member names no template and is left out"},
                           {"DetectRange", Want::Float, Need::Optional, ""},
                           {"AiBehaviour", Want::Int, Need::Expected, "it reads as 0: a bystander"},
                           {"HairID", Want::Int, Need::Optional, ""},
                           {"HatID", Want::Int, Need::Optional, ""},
                           {"POS", Want::Xyz, Need::Expected, "it stands at the origin"},
                           {"ROT", Want::Yaw, Need::Optional, ""}};
const Rules kCameraManRules = {
    {"CamID", Want::Text, Need::Required, "the camera man names no template and is left out"},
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
// Without a size there is no box at all, which is an error; without a centre the box still exists,
// which is only a warning.
const Rules kNavRules = {{"SIZE", Want::Size, Need::Required, "the navigation box is empty: nothing can be walked on"},
                         {"CENTER", Want::Xyz, Need::Expected, "the box is centred on the level's origin"}};
const Rules kXyzRules = {{"x", Want::Float, Need::Expected, "it reads as 0"},
                         {"y", Want::Float, Need::Expected, "it reads as 0"},
                         {"z", Want::Float, Need::Expected, "it reads as 0"}};
// Required here does more than in the other tables: an axis written as 0 or as a negative number
// is an error too, not just a missing one.
const Rules kSizeRules = {{"x", Want::Float, Need::Required, "it reads as 0: the box is empty"},
                          {"y", Want::Float, Need::Required, "it reads as 0: the box is empty"},
                          {"z", Want::Float, Need::Required, "it reads as 0: the box is empty"}};
// The headings' "x" and "z" and the offset's "y" are allowed and never read.
const Rules kYawRules = {{"y", Want::Float, Need::Optional, ""},
                         {"x", Want::Unread, Need::Optional, ""},
                         {"z", Want::Unread, Need::Optional, ""}};
const Rules kOffsetRules = {{"x", Want::Float, Need::Optional, ""},
                            {"z", Want::Float, Need::Optional, ""},
                            {"y", Want::Unread, Need::Optional, ""}};

struct ListRule {
  std::string_view name;
  const Rules* entry;
};

// Walks the parsed tree against the rule tables. Root starts with the top-level members, Members
// compares one object's names with its table, and Value checks one value and goes back to Members
// for nested objects and list entries. A wrong value does not stop the walk, so one run reports
// every place it finds. Findings are added in the order of the walk; the caller sorts them.
class DefinitionLint {
 public:
  // The text must be the one the tree was parsed from, since the places in the nodes are offsets
  // into it.
  DefinitionLint(std::string_view text, std::vector<Finding>& out) : text_(text), out_(out) {}

  void Root(const Node& root) {
    if (root.kind != Node::Kind::Object) {
      Error(root, "the document is not a JSON object: the game reads nothing from it");
      return;
    }
    // The list and object members named here need a table of the same name in EntryRules,
    // otherwise their contents go unchecked. A list that is present but empty satisfies Required.
    static const Rules kRoot = {
        {"level_id", Want::Text, Need::Expected, "the level has no identifier"},
        {"TrackPiece", Want::List, Need::Required, "the course has no track"},
        {"TrackProp", Want::List, Need::Optional, ""},
        {"AiChar", Want::List, Need::Optional, ""},
        {"CamChar", Want::List, Need::Optional, ""},
        {"GirlChar", Want::Object, Need::Required, "there is no carried character"},
        {"PlayerChar", Want::Object, Need::Required, "there is no player"},
        {"NavBaker", Want::Object, Need::Required, "the navigation box is empty: nothing can be walked on"}};
    Members(root, kRoot, "the level");
  }

 private:
  // Serves the entries of a list and the single objects alike, chosen by the top-level member's
  // name.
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

  // The tables for nested values, chosen by their type because the same shape occurs under several
  // names: POS and CENTER share one.
  static const Rules* ObjectRules(Want want) {
    switch (want) {
      case Want::Xyz: return &kXyzRules;
      case Want::Size: return &kSizeRules;
      case Want::Yaw: return &kYawRules;
      case Want::Offset: return &kOffsetRules;
      default: return nullptr;
    }
  }

  void Error(const Node& at, std::string text) {
    out_.push_back(MakeFinding(FindingLevel::Failure, std::move(text), at.place.line, at.place.column));
  }
  // A scalar as it is written, a string with its quotation marks.
  std::string Raw(const Node& scalar) const {
    // The source text is preferred over the parsed value because the quotation marks matter to the
    // conversions and to the zero test. The parsed value serves only when the place does not fit
    // the text.
    const Node::Place& at = scalar.place;
    return at.offset + at.length <= text_.size() ? std::string(text_.substr(at.offset, at.length)) : scalar.text;
  }
  // Takes a line and column instead of a node because a member name has a place of its own, apart
  // from its value's.
  void Warn(int line, int column, std::string text) {
    out_.push_back(MakeFinding(FindingLevel::Warning, std::move(text), line, column));
  }

  // The cast matters: tolower is undefined for negative values, which bytes outside ASCII would
  // give where char is signed.
  static std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }

  void Members(const Node& object, const Rules& rules, const std::string& owner) {
    // Ignored and repeated names first: they explain most "missing" members that follow.
    for (std::size_t k = 0; k < object.keys.size(); ++k) {
      const std::string& key = object.keys[k];
      // The names and their places are parallel lists, so both are read with the same index.
      const auto [line, column, offset, length] = object.keyPlaces[k];
      // The comparison is exact. A piece with "trackid" gets a warning with the hint "TrackID"
      // here, and then the error for the missing "TrackID" below.
      auto known = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return r.name == key; });
      if (known == rules.end()) {
        std::string text = owner + " has " + Quoted(key) + ", which the game ignores";
        for (const Rule& r : rules)
          if (Lower(r.name) == Lower(key)) text += " (names are case-sensitive: did you mean " + Quoted(r.name) + "?)";
        Warn(line, column, text);
        continue;
      }
      // Looks only at the names after this one. Of three copies, the first two are each reported
      // and the last is not.
      const bool later = std::find(object.keys.begin() + static_cast<std::ptrdiff_t>(k) + 1, object.keys.end(), key) !=
                         object.keys.end();
      if (later) Warn(line, column, owner + " has " + Quoted(key) + " again further on; this one is ignored");
    }
    for (const Rule& rule : rules) {
      // A missing member has no place of its own, so it is reported at the object that should hold
      // it. A member that is present but null is not missing; Value judges it.
      const Node* value = object.Member(rule.name);
      const std::string what = owner + " " + Quoted(rule.name);
      if (value == nullptr) {
        std::string missing = owner + " has no " + Quoted(rule.name) + ": " + std::string(rule.whenMissing);
        if (rule.need == Need::Required) {
          Error(object, std::move(missing));
        } else if (rule.need == Need::Expected) {
          Warn(object.place.line, object.place.column, std::move(missing));
        }
        continue;
      }
      Value(*value, rule, what);
    }
  }

  void Value(const Node& value, const Rule& rule, const std::string& what) {
    using Kind = Node::Kind;
    switch (rule.want) {
      case Want::Unread: return;
      case Want::Text:
        // An unquoted number is a scalar as well and passes; null, lists and objects are reported.
        if (value.kind != Kind::Scalar)
          Error(value, what + " is not a text: it reads as absent, so no template is found");
        return;
      case Want::Int:
      case Want::Float: {
        if (value.kind != Kind::Scalar) {
          Error(value, what + " is " + (value.kind == Kind::Null ? "null" : "not a number") + ": it reads as 0");
          return;
        }
        const bool whole = rule.want == Want::Int;
        const std::string raw = Raw(value);
        // The whole number becomes a float only to be compared with zero; rounding a large one
        // does no harm, since no whole number other than 0 turns into 0.
        const float read = whole ? static_cast<float>(GameReadsInt(raw)) : GameReadsFloat(raw);
        // A zero is suspicious only if something else was written. A HairID of 1.0 reads as 0 and
        // is an error, while 0 or 0.0 is what the writer meant and passes.
        if (read == 0.f && !WrittenAsZero(raw)) {
          Error(value, what + " is " + raw + ", which the game does not read as " +
                           (whole ? "a whole number" : "a number") + ": it reads as 0");
        } else if (!whole && rule.need == Need::Required && read <= 0.f) {
          // Only the axes of the box size are both Float and Required, which is why the message
          // can speak of the box. A written 0 arrives here, as does -3.
          Error(value, what + " is " + raw + ": the box is empty");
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
          const Node& element = value.children[i];
          const std::string owner = std::string(rule.name) + "[" + std::to_string(i) + "]";
          // A wrong element is reported and passed over, but the numbering goes on, so later
          // entries keep the index they have in the file.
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
        // A top-level object starts its label afresh, while a nested one extends the label so far.
        // A bad width of the navigation box is thus reported as NavBaker "SIZE" "x".
        const Rules* members = rule.want == Want::Object ? EntryRules(rule.name) : ObjectRules(rule.want);
        if (members) Members(value, *members, rule.want == Want::Object ? std::string(rule.name) : what);
        return;
      }
    }
  }

  // Neither the text nor the list of findings is owned; both must outlive the walk.
  std::string_view text_;
  std::vector<Finding>& out_;
};

}  // namespace

// ---- check ------------------------------------------------------------------------------------

bool CheckReport::ok() const {
  // Both conditions are needed: a definition the game accepts can still carry errors from the
  // walk. Warnings do not count.
  return definition.has_value() && levelcheck::CountFindings(findings, FindingLevel::Failure) == 0;
}

CheckReport CheckDefinitionText(std::string_view text, const std::string& file) {
  // Two stages: the game's own reader decides whether the text is accepted at all, and only then
  // does the walk look for values that would be misread. A rejected text therefore yields a single
  // finding and no definition.
  CheckReport report;
  report.file = file;
  LevelDefinitionResult read = ParseLevelDefinition(text, file);
  if (!read) {
    // The reader names the file and the place in its text; the place goes in front instead.
    std::string message = read.error;
    const std::string prefix =
        file + ": line " + std::to_string(read.errorLine) + ", column " + std::to_string(read.errorColumn) + ": ";
    // The prefix is cut only when the message really begins with it; a message worded differently
    // is kept whole.
    if (message.rfind(prefix, 0) == 0) message = message.substr(prefix.size());
    report.findings.push_back(MakeFinding(FindingLevel::Failure, message, read.errorLine, read.errorColumn));
    return report;
  }
  report.definition = std::move(read.definition);
  // The game's reader again, for the tree with the place of every value and member name.
  const LevelJsonParse parse = ParseLevelJson(text);
  // The walk needs the tree with its places, which the finished definition no longer has.
  if (parse.root) DefinitionLint(text, report.findings).Root(*parse.root);
  // Puts the findings in file order, as the walk reports an object's names before its values. The
  // sort is stable, so several missing members of one object, which all share its place, stay in
  // the order of the rules.
  std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return report;
}

CheckReport CheckDefinitionFile(const std::string& path) {
  // From here on the path doubles as the file name in the report. An unreadable file keeps line
  // and column 0, meaning no place.
  std::optional<std::string> text = ReadLevelDefinitionText(path);
  if (!text) {
    CheckReport report;
    report.file = path;
    report.findings.push_back(MakeFinding(FindingLevel::Failure, "the file cannot be read"));
    return report;
  }
  return CheckDefinitionText(*text, path);
}

}  // namespace game
