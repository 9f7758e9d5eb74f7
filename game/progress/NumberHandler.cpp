#include "game/progress/NumberHandler.h"

#include <cstdint>

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/progress/NumberFormat.h"

namespace game {

std::array<BigInteger, 3> NumberHandler::m_Quintillion;
std::array<BigInteger, 3> NumberHandler::m_Sextillion;
std::array<BigInteger, 3> NumberHandler::m_Septillion;
std::array<BigInteger, 3> NumberHandler::m_Octillion;
std::array<BigInteger, 3> NumberHandler::m_Nonillion;

namespace {

// Suffix of 10^(3g), index g - 1.
constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc"};
// Rows 2 to 16 end at the fixed powers 10^4 to 10^18; rows 17 to 31 at the configured bounds.
constexpr int kFirstConfiguredRow = 17;
constexpr int kLastBoundedRow = 31;

BigInteger Pow10(unsigned long exponent) { return BigInteger::Pow10(exponent); }

std::string WithMinus(bool negative, std::string digits) {
  return negative ? NumberFormat::Current().minusSign + digits : digits;
}

// Plain decimal, no grouping.
std::string Plain(const BigInteger& num) { return WithMinus(num.Sign() < 0, num.Abs().ToString()); }

// The custom format with `groups` scaling commas and `places` optional decimals: the exact value
// divided by 1000 per comma, rounded with halves away from zero, trailing zeros of the fraction
// dropped (and the separator with them). The format's integer part is the optional digit "#", so
// an integer part of zero writes no digit (".05Dc", "Dc"); within the table's bounds it is never
// zero, and only a number of decillions before the thresholds are filled meets it.
std::string Scaled(const BigInteger& num, int groups, int places, const char* suffix) {
  const BigInteger divisor = Pow10(static_cast<unsigned long>(3 * groups - places));
  BigInteger rounded = (num.Abs() + divisor / 2) / divisor;  // the divisor is 1 or even
  const BigInteger unit = Pow10(static_cast<unsigned long>(places));
  const BigInteger whole = rounded / unit;
  std::string fraction = (rounded % unit).ToString();
  fraction.insert(0, static_cast<size_t>(places) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = whole.Sign() == 0 ? std::string() : whole.ToString();
  if (!fraction.empty()) text += NumberFormat::Current().decimalSeparator + fraction;
  return WithMinus(num.Sign() < 0 && rounded.Sign() != 0, text) + suffix;
}

// Digits in groups of three.
std::string Grouped(int num) {
  const auto magnitude = static_cast<uint64_t>(num < 0 ? -static_cast<int64_t>(num) : num);
  const std::string digits = std::to_string(magnitude);
  const std::string& separator = NumberFormat::Current().groupSeparator;
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return WithMinus(num < 0, text);
}

// Upper bound of a row of the table, rows 2 to 31.
const BigInteger& RowBound(int row) {
  static const std::array<BigInteger, kFirstConfiguredRow - 2> fixedBounds = [] {
    std::array<BigInteger, kFirstConfiguredRow - 2> bounds;
    for (size_t i = 0; i < bounds.size(); ++i) bounds[i] = Pow10(i + 4);
    return bounds;
  }();
  if (row < kFirstConfiguredRow) return fixedBounds[static_cast<size_t>(row - 2)];

  static const std::array<std::array<BigInteger, 3>*, 5> tables = {
      &NumberHandler::m_Quintillion, &NumberHandler::m_Sextillion, &NumberHandler::m_Septillion,
      &NumberHandler::m_Octillion, &NumberHandler::m_Nonillion};
  const int index = row - kFirstConfiguredRow;
  return (*tables[static_cast<size_t>(index / 3)])[static_cast<size_t>(index % 3)];
}

// A decimal integer with an optional sign and blanks around it.
bool ParseInteger(const std::string& text, BigInteger& out) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return false;
  std::string digits = text.substr(begin, end - begin + 1);
  bool negative = false;
  if (digits[0] == '-' || digits[0] == '+') {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  out = BigInteger(digits);
  if (negative) out = -out;
  return true;
}

}  // namespace

void NumberHandler::Awake() {
  const std::array<std::pair<const char*, const std::vector<std::string>*>, 5> groups = {{
      {"rngQuintillion", &rngQuintillion},
      {"rngSextillion", &rngSextillion},
      {"rngSeptillion", &rngSeptillion},
      {"rngOctillion", &rngOctillion},
      {"rngNonillion", &rngNonillion},
  }};
  const std::array<std::array<BigInteger, 3>*, 5> tables = {&m_Quintillion, &m_Sextillion, &m_Septillion, &m_Octillion,
                                                            &m_Nonillion};
  // The first bad entry stops the filling: the bounds after it keep their old values.
  for (size_t k = 0; k < 3; ++k) {
    for (size_t g = 0; g < groups.size(); ++g) {
      const auto& [field, texts] = groups[g];
      BigInteger value;
      if (k >= texts->size() || !ParseInteger((*texts)[k], value)) {
        eng::Log::Error(std::string("NumberHandler: ") + field + " entry " + std::to_string(k) +
                            (k >= texts->size() ? " is missing" : " \"" + (*texts)[k] + "\" is not a whole number") +
                            "; the bounds from there on are left as they were",
                        &gameObject());
        return;
      }
      (*tables[g])[k] = value;
    }
  }
}

void NumberHandler::ResetThresholds() {
  for (auto* table : {&m_Quintillion, &m_Sextillion, &m_Septillion, &m_Octillion, &m_Nonillion})
    table->fill(BigInteger(0));
}

std::string NumberHandler::GetString(const BigInteger& num) {
  if (num < 1000) return Plain(num);
  for (int row = 2; row <= kLastBoundedRow; ++row) {
    if (num < RowBound(row)) return Scaled(num, (row + 1) / 3, 3 - (row - 2) % 3, kSuffixes[(row + 1) / 3 - 1]);
  }
  return Scaled(num, 11, 2, "Dc");
}

std::string NumberHandler::GetString(const std::string& _bigNum, int length) {
  // Characters, not bytes: a group separator may take several bytes.
  int64_t characters = 0;
  for (unsigned char c : _bigNum)
    if ((c & 0xC0) != 0x80) ++characters;
  return characters <= length ? _bigNum : std::string();
}

std::string NumberHandler::FormatNumber(int num) {
  if (num >= 100000) return FormatNumber(num / 1000) + "K";
  if (num < 10000) return Grouped(num);
  // num / 1000 has three decimals, well inside the 15 significant digits the double is shown
  // with, so rounding the exact quotient to one decimal, halves away from zero, gives the same.
  const int tenths = (num + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += NumberFormat::Current().decimalSeparator + std::to_string(tenths % 10);
  return text + "K";
}

BigInteger NumberHandler::NewNumber(int _doubleNum, int base10, bool isMul) {
  BigInteger result;
  if (isMul) {
    // Wraps like 32-bit arithmetic instead of overflowing.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(_doubleNum) * static_cast<uint32_t>(base10));
    result = static_cast<long>(product);
  } else if (base10 < 0) {
    eng::Log::Error("NumberHandler: NewNumber(" + std::to_string(_doubleNum) + ", " + std::to_string(base10) +
                    ") asks for a negative power of ten; the result is 0");
    result = 0;
  } else {
    result = BigInteger(static_cast<long>(_doubleNum)) * Pow10(static_cast<unsigned long>(base10));
  }
  eng::Log::Info(Plain(result));
  return result;
}

}  // namespace game
