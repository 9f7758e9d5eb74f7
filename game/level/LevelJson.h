#pragma once
// A JSON document held the way level definitions are read: every scalar keeps its own text
// (a string's decoded characters, a number exactly as it was spelt), and conversion to numbers
// happens only when a member is read. Only well-formed documents produce a tree.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelJsonNode {
  enum class Kind { Null, Scalar, Array, Object };

  // Where something is written: 1-based line and column (in characters, as an editor shows them)
  // and the bytes of its token in the text (a string's with its quotation marks, a container's
  // opening bracket alone).
  struct Place {
    int line = 0;
    int column = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
  };

  Kind kind = Kind::Null;
  Place place;
  // Scalar: a string's decoded text, a number's own spelling, or "true"/"false".
  std::string text;
  // Object: member names, parallel to `children`.
  std::vector<std::string> keys;
  // Object: where each member name is written, parallel to `keys`.
  std::vector<Place> keyPlaces;
  // Array elements or object member values, in document order.
  std::vector<LevelJsonNode> children;

  // The member called exactly `name`; of duplicate names the last one counts, as it would in a
  // map filled in document order. Null when absent or when this node is not an object.
  const LevelJsonNode* Member(std::string_view name) const;
  // Where that member's name is written; absent as the member is.
  std::optional<Place> MemberPlace(std::string_view name) const;
};

// Containers nested deeper than this are kept as empty containers of their kind: no member of a
// level definition lies deeper (root, list, entry, position), and keeping nothing below that
// bounds memory and recursion whatever the input's nesting.
inline constexpr std::size_t kLevelJsonKeptDepth = 4;

struct LevelJsonParse {
  std::optional<LevelJsonNode> root;  // present exactly when the text is well-formed
  int line = 0;                       // when rejected: where reading stopped, 1-based
  int column = 0;                     // when rejected: 1-based, in characters of that line
  std::string message;                // when rejected: what the reader found wrong
};

LevelJsonParse ParseLevelJson(std::string_view text);

}  // namespace game
