/*
 * Turns the JSON text of a level into a LevelDefinition, from memory or from a file.
 * ReadLevelDefinitionFile loads the text and hands it to ParseLevelDefinition, which checks the
 * size, parses, checks the list lengths and only then lets ReadDefinition build the result.
 * Oversized, malformed or overlong input is refused with a logged message and its place. Single
 * members are treated leniently instead: a missing or unusable one becomes an absent text, a zero
 * or an empty list, without any message.
 */
#include "game/level/LevelDefinition.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "eng/core/FloatChars.h"
#include "eng/core/Log.h"
#include "game/level/LevelJson.h"

namespace game {
namespace {

using Kind = LevelJsonNode::Kind;
using eng::Vector3;

constexpr std::string_view kTag = "LevelDefinition: ";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only an optional sign and decimal digits, within 32 bits; anything else is not an integer.
int TextToInt(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  const bool hasSign = !s.empty() && (s.front() == '+' || s.front() == '-');
  const std::string_view digits = hasSign ? s.substr(1) : s;
  // Covers empty text and a lone sign, and guarantees that s.front() below has a character to
  // read.
  if (digits.empty()) return 0;
  for (char c : digits) {
    // Also stops a second sign: without this check "+-5" would lose its plus and read as -5.
    if (!IsDigit(c)) return 0;
  }
  // std::from_chars accepts a leading minus but no plus.
  if (s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  // Digits alone do not ensure a fit: "2147483648" is one above the 32-bit maximum and reads as 0.
  if (result.ec != std::errc{} || result.ptr != s.data() + s.size()) return 0;
  return value;
}

// Plain decimal notation: sign, digits with an optional full-stop fraction (either side may be
// empty, not both), optional exponent. No NaN, infinity, hex or digit grouping.
bool IsDecimalNotation(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  // Accepts "5." and ".5", but not a lone "." or a bare exponent such as "e3".
  if (mantissaDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t from = i;
    while (i < n && IsDigit(s[i])) ++i;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused, "1e+3" passes.
    if (i == from) return false;
  }
  // Anything left over, such as the unit in "12px", makes the whole text invalid.
  return i == n;
}

// A value beyond float range is not a float either; reading 0 keeps it out of positions and sizes.
float TextToFloat(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  // Refuses empty text too, so s.front() on the next line is valid.
  if (!IsDecimalNotation(s)) return 0;
  if (s.front() == '+') s.remove_prefix(1);
  float value = 0;
  const auto result = eng::FloatFromChars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The notation check says nothing about size: "1e39" is well formed but above the float maximum
  // of about 3.4e38, so it reads as 0.
  if (result.ec != std::errc{} || result.ptr != s.data() + s.size() || !std::isfinite(value)) return 0;
  return value;
}

// One static node, because ObjectMember returns a reference that has to stay valid after the call.
const LevelJsonNode& EmptyNode() {
  static const LevelJsonNode empty;
  return empty;
}

// Texts are scalars; null, objects and arrays in their place read as missing.
const LevelJsonNode* ScalarMember(const LevelJsonNode& owner, std::string_view name) {
  const LevelJsonNode* member = owner.Member(name);
  return member != nullptr && member->kind == Kind::Scalar ? member : nullptr;
}

// Keeps a missing text apart from an empty one: the first gives nullopt, the second an empty
// string.
std::optional<std::string> ReadText(const LevelJsonNode& owner, std::string_view name) {
  const LevelJsonNode* member = ScalarMember(owner, name);
  if (member == nullptr) return std::nullopt;
  return member->text;
}

// A missing member, a malformed number and a written 0 all give 0, so callers cannot tell them
// apart.
int ReadInt(const LevelJsonNode& owner, std::string_view name) {
  const LevelJsonNode* member = ScalarMember(owner, name);
  return member != nullptr ? TextToInt(member->text) : 0;
}

float ReadFloat(const LevelJsonNode& owner, std::string_view name) {
  const LevelJsonNode* member = ScalarMember(owner, name);
  return member != nullptr ? TextToFloat(member->text) : 0.f;
}

// A member that is not an object reads as an object without members.
const LevelJsonNode& ObjectMember(const LevelJsonNode& owner, std::string_view name) {
  const LevelJsonNode* member = owner.Member(name);
  return member != nullptr && member->kind == Kind::Object ? *member : EmptyNode();
}

// Each coordinate falls back on its own: an object holding just an x of 2 gives (2, 0, 0).
Vector3 ReadXyz(const LevelJsonNode& owner, std::string_view name) {
  const LevelJsonNode& xyz = ObjectMember(owner, name);
  return {ReadFloat(xyz, "x"), ReadFloat(xyz, "y"), ReadFloat(xyz, "z")};
}

float ReadYaw(const LevelJsonNode& owner) { return ReadFloat(ObjectMember(owner, "ROT"), "y"); }

// The height is fixed at 0; a "y" inside "OFF" is ignored.
Vector3 ReadOffset(const LevelJsonNode& owner) {
  const LevelJsonNode& off = ObjectMember(owner, "OFF");
  return {ReadFloat(off, "x"), 0.f, ReadFloat(off, "z")};
}

// Elements that are not objects still take their place in the list, with every member missing,
// so entries keep the indices the document gives them.
template <typename Entry, typename ReadEntry>
std::vector<Entry> ReadList(const LevelJsonNode& owner, std::string_view name, ReadEntry readEntry) {
  std::vector<Entry> entries;
  const LevelJsonNode* list = owner.Member(name);
  // A missing list, an empty one and a value of another kind all come back as an empty vector.
  if (list == nullptr || list->kind != Kind::Array) return entries;
  entries.reserve(list->children.size());
  for (const LevelJsonNode& element : list->children) entries.push_back(readEntry(element));
  return entries;
}

// No "ROT" is read for track pieces, so a rotation given there has no effect.
TrackPieceEntry ReadTrackPiece(const LevelJsonNode& e) {
  TrackPieceEntry entry;
  entry.trackID = ReadText(e, "TrackID");
  entry.position = ReadXyz(e, "POS");
  return entry;
}

PropEntry ReadProp(const LevelJsonNode& e) {
  PropEntry entry;
  entry.propId = ReadText(e, "PropID");
  entry.position = ReadXyz(e, "POS");
  entry.yaw = ReadYaw(e);
  return entry;
}

CrowdEntry ReadCrowdMember(const LevelJsonNode& e) {
  CrowdEntry entry;
  entry.aiID = ReadText(e, "AiID");
  entry.detectRange = ReadFloat(e, "DetectRange");
  entry.aiBehaviour = ReadInt(e, "AiBehaviour");
  entry.hairId = ReadInt(e, "HairID");
  entry.hatId = ReadInt(e, "HatID");
  entry.position = ReadXyz(e, "POS");
  entry.yaw = ReadYaw(e);
  return entry;
}

CameraManEntry ReadCameraMan(const LevelJsonNode& e) {
  CameraManEntry entry;
  entry.camID = ReadText(e, "CamID");
  entry.hairId = ReadInt(e, "HairID");
  entry.hatId = ReadInt(e, "HatID");
  entry.position = ReadXyz(e, "POS");
  entry.yaw = ReadYaw(e);
  entry.offsetPos = ReadOffset(e);
  return entry;
}

CarriedCharacterEntry ReadCarriedCharacter(const LevelJsonNode& e) {
  CarriedCharacterEntry entry;
  entry.girlId = ReadText(e, "GirlID");
  entry.hairId = ReadInt(e, "HairID");
  entry.position = ReadXyz(e, "POS");
  entry.yaw = ReadYaw(e);
  return entry;
}

PlayerEntry ReadPlayer(const LevelJsonNode& e) {
  PlayerEntry entry;
  // This key begins with a small letter, unlike "PropID" or "CamID"; the text here is exactly what
  // is looked up.
  entry.playerId = ReadText(e, "playerID");
  entry.hairId = ReadInt(e, "HairID");
  entry.position = ReadXyz(e, "POS");
  entry.yaw = ReadYaw(e);
  return entry;
}

// Cannot fail and checks no limits, so ParseLevelDefinition must test the list lengths first. The
// girl and the player get an entry even when the document has none; a missing id is then the only
// sign of it.
LevelDefinition ReadDefinition(const LevelJsonNode& root) {
  LevelDefinition def;
  def.levelID = ReadText(root, "level_id");
  def.trackPieces = ReadList<TrackPieceEntry>(root, "TrackPiece", ReadTrackPiece);
  def.trackProps = ReadList<PropEntry>(root, "TrackProp", ReadProp);
  def.aiChars = ReadList<CrowdEntry>(root, "AiChar", ReadCrowdMember);
  def.camChars = ReadList<CameraManEntry>(root, "CamChar", ReadCameraMan);
  def.girlChar = ReadCarriedCharacter(ObjectMember(root, "GirlChar"));
  def.playerChar = ReadPlayer(ObjectMember(root, "PlayerChar"));
  const LevelJsonNode& nav = ObjectMember(root, "NavBaker");
  def.navBaker.size = ReadXyz(nav, "SIZE");
  def.navBaker.center = ReadXyz(nav, "CENTER");
  return def;
}

std::string Named(std::string_view levelName, std::string_view what) {
  std::string text;
  if (!levelName.empty()) {
    text.append(levelName);
    text.append(": ");
  }
  text.append(what);
  return text;
}

LevelDefinitionResult Reject(LevelDefinitionResult result, std::string_view levelName, int line, int column,
                             const std::string& what) {
  std::ostringstream where;
  where << "line " << line << ", column " << column << ": " << what;
  result.error = Named(levelName, where.str());
  result.errorLine = line;
  result.errorColumn = column;
  eng::Log::Error(std::string(kTag) + result.error);
  return result;
}

}  // namespace

LevelDefinitionResult ParseLevelDefinition(std::string_view text, std::string_view levelName) {
  LevelDefinitionResult result;
  if (text.size() > kMaxLevelDefinitionBytes)
    return Reject(std::move(result), levelName, 1, 1,
                  "the definition is " + std::to_string(text.size()) + " bytes long, more than the " +
                      std::to_string(kMaxLevelDefinitionBytes) + " a level may have");
  LevelJsonParse parse = ParseLevelJson(text);
  if (!parse.root.has_value()) {
    std::ostringstream where;
    where << "line " << parse.line << ", column " << parse.column << ": " << parse.message;
    result.error = Named(levelName, where.str());
    result.errorLine = parse.line;
    result.errorColumn = parse.column;
    eng::Log::Error(std::string(kTag) + result.error);
    return result;
  }
  // Any well-formed document is read; one that is not an object simply has none of the members.
  if (parse.root->kind != Kind::Object) {
    eng::Log::Warning(std::string(kTag) + Named(levelName, "the document is not a JSON object; nothing in it is read"));
  }
  // Runs before ReadDefinition so that no entries are built for a list that is too long. The first
  // one over its limit, in table order, is the one reported.
  for (const LevelCountLimit& limit : kLevelCountLimits) {
    const LevelJsonNode* list = parse.root->Member(limit.member);
    // A list with exactly the permitted number passes. Values that are not arrays are skipped,
    // since ReadList turns them into empty lists.
    if (!list || list->kind != Kind::Array || list->children.size() <= limit.most) continue;
    const LevelJsonNode::Place at = parse.root->MemberPlace(limit.member).value_or(LevelJsonNode::Place{1, 1});
    return Reject(std::move(result), levelName, at.line, at.column,
                  "\"" + std::string(limit.member) + "\" has " + std::to_string(list->children.size()) +
                      " entries, more than the " + std::to_string(limit.most) + " a level may have");
  }
  result.definition = ReadDefinition(*parse.root);
  return result;
}

std::optional<std::string> ReadLevelDefinitionText(const std::string& path) {
  // Only a regular file: a folder, a pipe or a device (/dev/zero, a FIFO nobody writes to) would
  // fail, block or never end.
  std::error_code ignored;
  std::ifstream file;
  // The error_code overload does not throw. For a missing path it returns false, the stream stays
  // closed and the next line answers nullopt.
  if (std::filesystem::is_regular_file(path, ignored)) file.open(path, std::ios::binary);
  if (!file.is_open() || !file) return std::nullopt;
  // Binary mode keeps the bytes as stored, without newline conversion. An empty file gives an
  // empty string, not nullopt.
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

LevelDefinitionResult ReadLevelDefinitionFile(const std::string& path) {
  const std::optional<std::string> text = ReadLevelDefinitionText(path);
  if (!text) {
    LevelDefinitionResult result;
    result.error = Named(path, "the file cannot be read");
    eng::Log::Error(std::string(kTag) + result.error);
    return result;
  }
  // The path takes the place of the level name, so messages about the content begin with it.
  return ParseLevelDefinition(*text, path);
}

}  // namespace game
