/*
 * Escapes, checks and trims URL text byte by byte, without splitting it into a parsed form. Encode
 * and EncodePath write escapes, while StaysBelow decodes them first, so that a hidden ".." is
 * judged like a plain one. IsHttp looks at the form of an address only.
 */
#include "eng/web/Url.h"

#include <cctype>

namespace eng {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// '?', '#', '%' and the backslash are missing on purpose of the path: EncodePath escapes them, so
// they cannot begin a query or fragment.
bool PathChar(unsigned char c) {
  if (Unreserved(c)) return true;
  switch (c) {
    case '/':
    case ':':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=': return true;
    default: return false;
  }
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The byte 0xE9 becomes "%E9": the high half, 14, gives 'E' and the low half gives '9'.
void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// prefix must be in lower case, as only text is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Valid only for characters that pass IsHexDigit; 'b' gives 1 + 10 = 11.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The path with every %XX escape decoded once; a '%' not followed by two hex digits stays.
std::string Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string Url::Encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) out += ch;
    else AppendEscaped(out, c);
  }
  return out;
}

std::string Url::EncodePath(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // An escape already present is kept, so "a%20b" stays as it is, while the lone '%' in "100%"
    // becomes "%25".
    bool escape = c == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
    if (PathChar(c) || escape) out += text[i];
    else AppendEscaped(out, c);
  }
  return out;
}

bool Url::StaysBelow(std::string_view path) {
  const std::string plain = Unescaped(path);
  if (!plain.empty() && (plain.front() == '/' || plain.front() == '\\')) return false;
  size_t segmentStart = 0;
  // Runs one step past the end, where a pretend '/' closes the last segment. "a/%2e%2e" decodes to
  // "a/..", and at i = 4 the segment ".." is found and refused. An empty path passes.
  for (size_t i = 0; i <= plain.size(); ++i) {
    const bool end = i == plain.size();
    const unsigned char c = end ? '/' : static_cast<unsigned char>(plain[i]);
    if (c < 0x20 || c == 0x7f || c == '?' || c == '#') return false;
    if (c != '/' && c != '\\') continue;
    const std::string_view segment = std::string_view(plain).substr(segmentStart, i - segmentStart);
    if (segment == "." || segment == "..") return false;
    segmentStart = i + 1;
  }
  return true;
}

bool Url::IsHttp(std::string_view url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "http://")) hostStart = 7;
  else if (StartsWithNoCase(url, "https://")) hostStart = 8;
  else return false;
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view authority =
      url.substr(hostStart, hostEnd == std::string_view::npos ? url.npos : hostEnd - hostStart);
  // A user part ("user@host") is allowed by the syntax but never needed here; a host must remain.
  size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

std::string Url::TrimTrailingSlashes(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return std::string(url);
}

}  // namespace eng
