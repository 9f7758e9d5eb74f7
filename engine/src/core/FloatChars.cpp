/*
 * Converts floats to and from text without depending on the locale-free float functions of libc++.
 * With other standard libraries the calls go straight to std::from_chars and std::to_chars; with
 * libc++ they go to the fallback below, built on strtof, strtod and snprintf. When reading, the
 * fallback first measures the longest valid number and then converts exactly that piece. When
 * writing, it searches for the shortest digits that read back as the same value.
 */
#include "eng/core/FloatChars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {

#if !defined(_LIBCPP_VERSION)

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }

#else

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return float_chars_detail::FromChars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return float_chars_detail::FromChars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return float_chars_detail::ToChars(first, last, value);
}

#endif

namespace float_chars_detail {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Setting bit 0x20 turns an ASCII capital into its small letter, so word must be given in small
// letters.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// The end of the longest prefix that is a number in the standard's decimal pattern (or inf, nan),
// or null when there is none.
const char* NumberEnd(const char* first, const char* last, std::chars_format format) {
  const char* p = first;
  // Only a minus is accepted as a leading sign; "+1" finds no digits and yields null.
  if (p != last && *p == '-') ++p;
  // The longer word is tried first, otherwise "infinity" would end after "inf".
  if (StartsWithNoCase(p, last, "infinity")) return p + 8;
  if (StartsWithNoCase(p, last, "inf")) return p + 3;
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (Digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      // Without the closing bracket the bracketed part is not taken: "nan(ab" ends right after
      // "nan".
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* digits = p;
  while (p != last && Digit(*p)) ++p;
  // Digits on either side of the point are enough: "5." and ".5" are numbers, "." and "-." are
  // not.
  bool any = p != digits;
  if (p != last && *p == '.') {
    const char* frac = ++p;
    while (p != last && Digit(*p)) ++p;
    any = any || p != frac;
  }
  if (!any) return nullptr;
  const bool scientific = (static_cast<int>(format) & static_cast<int>(std::chars_format::scientific)) != 0;
  const bool fixed = (static_cast<int>(format) & static_cast<int>(std::chars_format::fixed)) != 0;
  if (scientific && p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exp = q;
    while (q != last && Digit(*q)) ++q;
    // The exponent is taken only if it has digits. In general format "1e+" therefore ends after
    // the 1 and leaves "e+" unread.
    if (q != exp) p = q;
    else if (!fixed) return nullptr;  // scientific alone needs its exponent
  } else if (scientific && !fixed) {
    return nullptr;
  }
  return p;
}

// Writes value only on success; each error return leaves the caller's value as it was.
template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format format) {
  const char* end = NumberEnd(first, last, format);
  if (!end) return {first, std::errc::invalid_argument};
  // Cutting the text at NumberEnd also keeps strtod from its wider grammar: "0x1F" is cut to "0",
  // so it is not read as hexadecimal.
  const std::string text(first, end);  // strtod reads up to a terminator
  // strtof and strtod set errno on a range error but do not clear it, so an old ERANGE would look
  // like a new one.
  errno = 0;
  char* stop = nullptr;
  // A float goes through strtof, since reading it as a double and narrowing would round twice.
  const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                         : static_cast<T>(std::strtod(text.c_str(), &stop));
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // The end pointer still moves past the number, so a caller can tell "1e400" from text that is no
  // number.
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return Parse(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return Parse(first, last, value, format);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
  char best[128];
  if (std::isnan(value)) std::snprintf(best, sizeof best, "%s", std::signbit(value) ? "-nan" : "nan");
  else if (std::isinf(value)) std::snprintf(best, sizeof best, "%s", value < 0 ? "-inf" : "inf");
  else {
    // The fewest significant digits that read back as the same float, then the shorter of the
    // plain and the scientific spelling (the plain one on a tie).
    int digits = 1;
    char sci[64];
    // Tries 1 to 8 digits. If none reads back equal, digits ends at 9, which is enough for any
    // float, and the print after the loop writes that last form.
    for (; digits < 9; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      if (std::strtof(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    // Trailing zeros of the mantissa go; the exponent keeps at least two digits, as printf has it.
    std::string s = sci;
    const size_t e = s.find('e');
    std::string mantissa = s.substr(0, e), exponent = s.substr(e);
    // Only digits after a point may be stripped; without this test the mantissa "0" of zero would
    // lose its only digit.
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    const std::string scientific = mantissa + exponent;
    const int exp10 = std::atoi(exponent.c_str() + 1);
    // Keeps the same significant digits in plain form. 1500 has digits 2 and exp10 3, so the count
    // is clamped to 0 and gives "1500", shorter than "1.5e+03"; 0.1 has digits 1 and exp10 -1,
    // giving one decimal.
    const int decimals = std::max(0, digits - 1 - exp10);
    char plain[96];
    std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
    std::snprintf(best, sizeof best, "%s", std::strlen(plain) <= scientific.size() ? plain : scientific.c_str());
  }
  const size_t n = std::strlen(best);
  // Nothing is written when the text does not fit, and no terminator is added when it does.
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, best, n);
  return {first + n, std::errc()};
}

}  // namespace float_chars_detail
}  // namespace eng
