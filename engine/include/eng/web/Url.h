#pragma once
// Small helpers for building web addresses: percent-encoding of a value or a path, and the check
// that an address is one the web layer fetches (http or https with a host).
#include <string>
#include <string_view>

namespace eng {

class Url {
 public:
  // Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX: safe as one path segment
  // or query value.
  static std::string Encode(std::string_view text);
  // Keeps what a path may hold as it is ('/', existing %XX escapes, sub-delimiters, ':' and '@')
  // and encodes the rest, '?' and '#' included, so the text stays inside the path.
  static std::string EncodePath(std::string_view text);
  // True when `path`, appended to a base address ending in '/', stays below that base: it is not
  // absolute, has no "." or ".." segment and no '?' or '#', and holds no control character; each
  // of these also when written with %XX escapes ("%2e%2e", "%2F", "%3F"), and a backslash counts as '/'
  // (some servers take it for one). The empty path is the base itself.
  static bool StaysBelow(std::string_view path);
  // "http://host..." or "https://host..." (scheme in any case) with a non-empty host, made of
  // printable ASCII only (no blanks, no control characters: encode first).
  static bool IsHttp(std::string_view url);
  // The address without trailing '/' characters, so a path can be appended with its own '/'.
  static std::string TrimTrailingSlashes(std::string_view url);
};

}  // namespace eng
