#pragma once
// Whole numbers of any size: the credits and the prices, which outgrow 64 bits late in the game.
// Values with the arithmetic and comparisons the amounts need; the library behind them (GMP)
// stays inside BigInteger.cpp.
#include <compare>
#include <string>

namespace game {

class BigInteger {
 public:
  BigInteger();            // 0
  BigInteger(long value);  // NOLINT(google-explicit-constructor): amounts mix with plain integers
  BigInteger(int value) : BigInteger(static_cast<long>(value)) {}  // NOLINT(google-explicit-constructor)
  // Every 64-bit value, also where long has 32 bits (WebAssembly).
  BigInteger(long long value);  // NOLINT(google-explicit-constructor)
  // Decimal digits with an optional leading minus; anything else throws std::invalid_argument.
  explicit BigInteger(const std::string& decimal);
  explicit BigInteger(const char* decimal) : BigInteger(std::string(decimal)) {}
  BigInteger(const BigInteger& other);
  BigInteger(BigInteger&& other) noexcept;
  BigInteger& operator=(const BigInteger& other);
  BigInteger& operator=(BigInteger&& other) noexcept;
  ~BigInteger();

  static BigInteger Pow10(unsigned long exponent);

  // -1, 0 or 1.
  int Sign() const;
  BigInteger Abs() const;
  // Decimal digits, a minus first when negative.
  std::string ToString() const;

  friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
  // Truncated towards zero, as C++ divides integers; the remainder takes the dividend's sign.
  friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator%(const BigInteger& a, const BigInteger& b);
  BigInteger operator-() const;

  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);
  friend bool operator==(const BigInteger& a, const BigInteger& b) { return (a <=> b) == 0; }

 private:
  // The library's number record (three machine words), kept in place: no allocation of our own.
  alignas(void*) unsigned char rep_[16];
};

}  // namespace game
