#include "game/level/LevelJson.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "eng/core/FloatChars.h"

namespace game {

const LevelJsonNode* LevelJsonNode::Member(std::string_view name) const {
  if (kind != Kind::Object) return nullptr;
  for (std::size_t i = keys.size(); i-- > 0;) {
    if (keys[i] == name) return &children[i];
  }
  return nullptr;
}

std::optional<LevelJsonNode::Place> LevelJsonNode::MemberPlace(std::string_view name) const {
  if (kind != Kind::Object) return std::nullopt;
  for (std::size_t i = keys.size(); i-- > 0;) {
    if (keys[i] == name && i < keyPlaces.size()) return keyPlaces[i];
  }
  return std::nullopt;
}

namespace {

using Json = nlohmann::json;
using Kind = LevelJsonNode::Kind;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumberChar(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Whether `s` is exactly one number of the JSON grammar.
bool IsJsonNumber(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto digits = [&] {
    const std::size_t from = i;
    while (i < n && IsDigit(s[i])) ++i;
    return i > from;
  };
  if (i < n && s[i] == '-') ++i;
  if (i < n && s[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < n && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == n;
}

bool OutsideDoubleRange(std::string_view s) {
  double value = 0;
  const auto result = eng::FloatFromChars(s.data(), s.data() + s.size(), value);
  return result.ec == std::errc::result_out_of_range;
}

using Place = LevelJsonNode::Place;

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// Where every value and member name of the text starts, in document order: in a well-formed
// document these are exactly the reader's events, so the tree takes its places from this list.
// The JSON reader refuses numbers beyond double range although they are well-formed; those are
// masked in a copy of the text by a finite number of the same length, which keeps every later byte
// position (and so every error position) unchanged, while their spelling is still read from the
// text itself.
struct TokenScan {
  std::vector<Place> places;
  std::string masked;
  bool anyMasked = false;
};

TokenScan ScanTokens(std::string_view text) {
  TokenScan scan;
  const std::size_t n = text.size();
  std::size_t i = 0;
  int line = 1;
  int column = 1;  // of text[i]; columns ignore a leading byte-order mark
  if (text.starts_with("\xEF\xBB\xBF")) i = 3;
  auto advance = [&] {
    const char c = text[i++];
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  };
  while (i < n) {
    const char c = text[i];
    Place place{line, column, i, 1};
    if (c == '"') {
      advance();
      while (i < n && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < n) advance();
        advance();
      }
      if (i < n) advance();
    } else if (c == '-' || IsDigit(c)) {
      while (i < n && IsNumberChar(text[i])) advance();
      const std::string_view token = text.substr(place.offset, i - place.offset);
      if (token.size() >= 3 && IsJsonNumber(token) && OutsideDoubleRange(token)) {
        if (!scan.anyMasked) scan.masked.assign(text);
        scan.anyMasked = true;
        scan.masked[place.offset] = '0';
        scan.masked[place.offset + 1] = '.';
        std::fill(scan.masked.begin() + static_cast<std::ptrdiff_t>(place.offset + 2),
                  scan.masked.begin() + static_cast<std::ptrdiff_t>(i), '0');
      }
    } else if (IsLetter(c)) {
      while (i < n && IsLetter(text[i])) advance();
    } else if (c == '{' || c == '[') {
      advance();
    } else {
      advance();
      continue;
    }
    place.length = i - place.offset;
    scan.places.push_back(place);
  }
  return scan;
}

class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(std::string_view text, std::vector<Place> places) : text_(text), places_(std::move(places)) {}

  bool null() override { return AddScalar(Kind::Null, NextPlace(), {}); }
  bool boolean(bool value) override { return AddScalar(Kind::Scalar, NextPlace(), value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return AddNumber(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return AddNumber(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& spelling) override { return AddNumber(spelling); }
  bool string(string_t& value) override { return AddScalar(Kind::Scalar, NextPlace(), std::move(value)); }
  bool binary(binary_t&) override { return true; }  // never produced from JSON text

  bool start_object(std::size_t) override { return Open(Kind::Object); }
  bool key(string_t& name) override {
    const Place place = NextPlace();
    if (skipped_ == 0) {
      frames_.back().pendingKey = std::move(name);
      frames_.back().pendingKeyPlace = place;
    }
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Kind::Array); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const Json::exception& error) override {
    errorByte_ = position;
    errorText_ = error.what();
    return false;
  }

  std::optional<LevelJsonNode>& Root() { return root_; }
  std::size_t ErrorByte() const { return errorByte_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  struct Frame {
    LevelJsonNode node;
    std::string pendingKey;
    Place pendingKeyPlace;
  };

  // Every event uses up its place, those inside skipped containers too, so this runs before the
  // skip test.
  Place NextPlace() { return nextPlace_ < places_.size() ? places_[nextPlace_++] : Place{}; }

  void Attach(LevelJsonNode node) {
    if (frames_.empty()) {
      root_ = std::move(node);
      return;
    }
    Frame& parent = frames_.back();
    if (parent.node.kind == Kind::Object) {
      parent.node.keys.push_back(std::move(parent.pendingKey));
      parent.node.keyPlaces.push_back(parent.pendingKeyPlace);
    }
    parent.node.children.push_back(std::move(node));
  }

  // A number keeps its spelling in the text; the reader's own is there for a place gone astray.
  bool AddNumber(std::string fallback) {
    const Place place = NextPlace();
    if (place.length > 0 && place.offset + place.length <= text_.size())
      return AddScalar(Kind::Scalar, place, std::string(text_.substr(place.offset, place.length)));
    return AddScalar(Kind::Scalar, place, std::move(fallback));
  }

  bool AddScalar(Kind kind, Place place, std::string text) {
    if (skipped_ > 0) return true;
    LevelJsonNode node;
    node.kind = kind;
    node.place = place;
    node.text = std::move(text);
    Attach(std::move(node));
    return true;
  }

  bool Open(Kind kind) {
    const Place place = NextPlace();
    if (skipped_ > 0) {
      ++skipped_;
      return true;
    }
    LevelJsonNode node;
    node.kind = kind;
    node.place = place;
    if (frames_.size() >= kLevelJsonKeptDepth) {
      Attach(std::move(node));
      skipped_ = 1;
      return true;
    }
    frames_.push_back(Frame{std::move(node), {}, {}});
    return true;
  }

  bool Close() {
    if (skipped_ > 0) {
      --skipped_;
      return true;
    }
    LevelJsonNode node = std::move(frames_.back().node);
    frames_.pop_back();
    Attach(std::move(node));
    return true;
  }

  std::string_view text_;
  std::vector<Place> places_;
  std::size_t nextPlace_ = 0;
  std::vector<Frame> frames_;
  std::size_t skipped_ = 0;
  std::optional<LevelJsonNode> root_;
  std::size_t errorByte_ = 0;
  std::string errorText_;
};

// The reader's messages start with an exception tag and its own position; the caller gives the
// position in its own terms, so only the description is kept.
std::string Describe(std::string_view reason) {
  std::string text(reason);
  if (text.starts_with('[')) {
    const std::size_t close = text.find("] ");
    if (close != std::string::npos) text.erase(0, close + 2);
  }
  if (text.rfind("parse error", 0) == 0) {
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos) text.erase(0, colon + 2);
  }
  // The reader quotes what it read since its last text or number, which a run of literals can
  // make as long as the document; a log line needs only its start.
  constexpr std::size_t kMaxLength = 200;
  if (text.size() > kMaxLength) {
    std::size_t cut = kMaxLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text.empty() ? std::string("not a well-formed JSON document") : text;
}

int ClampToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// `byte` counts the characters read up to and including the offending one, so byte - 1 is its
// offset (the text's length when the text ended too early). Columns count characters, not UTF-8
// bytes, and ignore a leading byte-order mark, as an editor shows them.
void Locate(std::string_view text, std::size_t byte, int& line, int& column) {
  const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::size_t lines = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++lines;
      lineStart = i + 1;
    }
  }
  if (lines == 1 && offset >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") lineStart = 3;
  std::size_t characters = 1;
  for (std::size_t i = lineStart; i < offset; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  }
  line = ClampToInt(lines);
  column = ClampToInt(characters);
}

}  // namespace

LevelJsonParse ParseLevelJson(std::string_view text) {
  LevelJsonParse parse;
  TokenScan scan = ScanTokens(text);
  const std::string_view input = scan.anyMasked ? std::string_view(scan.masked) : text;
  TreeBuilder builder(text, std::move(scan.places));
  bool accepted = false;
  std::string failure;
  std::size_t failureByte = 0;
  try {
    accepted = Json::sax_parse(input.begin(), input.end(), &builder);
    failure = builder.ErrorText();
    failureByte = builder.ErrorByte();
  } catch (const std::exception& error) {
    accepted = false;
    failure = error.what();
  }
  if (accepted && builder.Root().has_value()) {
    parse.root = std::move(builder.Root());
    return parse;
  }
  Locate(text, failureByte, parse.line, parse.column);
  parse.message = Describe(failure);
  return parse;
}

}  // namespace game
