/*
 * Wraps GMP integers as ordinary values. Each constructor creates the library's record inside rep_
 * and initialises it, and the destructor clears it, so an object holds a valid number all its
 * life, even after being moved from. Arithmetic writes into a fresh result and leaves its operands
 * unchanged.
 */
#include "game/progress/BigInteger.h"

#include <gmp.h>

#include <new>
#include <stdexcept>

namespace game {
namespace {

// Stops the build where the record would not fit rep_. With 4-byte ints and 8-byte pointers, two
// ints and a pointer fill the 16 bytes exactly.
static_assert(sizeof(__mpz_struct) <= 16 && alignof(__mpz_struct) <= alignof(void*),
              "BigInteger keeps the library's number record in place");

// The record was created by placement new in a byte array, so the cast pointer needs std::launder
// before it may be used to reach the record.
mpz_ptr Z(unsigned char* rep) { return std::launder(reinterpret_cast<mpz_ptr>(rep)); }
mpz_srcptr Z(const unsigned char* rep) { return std::launder(reinterpret_cast<mpz_srcptr>(rep)); }

}  // namespace

BigInteger::BigInteger() { mpz_init(new (rep_) __mpz_struct); }
BigInteger::BigInteger(long value) { mpz_init_set_si(new (rep_) __mpz_struct, value); }

BigInteger::BigInteger(long long value) {
  // The library takes longs, which may be 32 bits: the magnitude goes in 32 bits at a time.
  mpz_ptr z = new (rep_) __mpz_struct;
  const bool negative = value < 0;
  // Negating as unsigned also covers the smallest value: -2^63 gives the magnitude 2^63, which a
  // long long cannot hold.
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // For 5000000000 the upper half is 1 and the lower half 705032704, and 1 * 2^32 + 705032704
  // restores the value.
  mpz_init_set_ui(z, static_cast<unsigned long>(magnitude >> 32));
  mpz_mul_2exp(z, z, 32);
  mpz_add_ui(z, z, static_cast<unsigned long>(magnitude & 0xffffffffULL));
  if (negative) mpz_neg(z, z);
}

BigInteger::BigInteger(const std::string& decimal) {
  mpz_ptr z = new (rep_) __mpz_struct;
  mpz_init(z);
  // mpz_set_str would let white space through, so the text is checked first. "12-3", "-" and "1
  // 000" are refused, while "-007" becomes -7.
  const bool digits = !decimal.empty() && decimal.find_first_not_of("-0123456789") == std::string::npos &&
                      decimal.find('-', 1) == std::string::npos && decimal != "-";
  if (!digits || mpz_set_str(z, decimal.c_str(), 10) != 0) {
    // The destructor does not run for an object whose constructor throws, so the number is freed
    // here.
    mpz_clear(z);
    throw std::invalid_argument("BigInteger: \"" + decimal + "\" is not a whole number");
  }
}

BigInteger::BigInteger(const BigInteger& other) { mpz_init_set(new (rep_) __mpz_struct, Z(other.rep_)); }
// Starting from 0 and swapping leaves the source at 0.
BigInteger::BigInteger(BigInteger&& other) noexcept : BigInteger() { mpz_swap(Z(rep_), Z(other.rep_)); }

BigInteger& BigInteger::operator=(const BigInteger& other) {
  mpz_set(Z(rep_), Z(other.rep_));
  return *this;
}

// The source receives this object's former number, not 0, and frees it when it is destroyed.
BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
  mpz_swap(Z(rep_), Z(other.rep_));
  return *this;
}

BigInteger::~BigInteger() { mpz_clear(Z(rep_)); }

BigInteger BigInteger::Pow10(unsigned long exponent) {
  BigInteger p;
  mpz_ui_pow_ui(Z(p.rep_), 10, exponent);
  return p;
}

int BigInteger::Sign() const { return mpz_sgn(Z(rep_)); }

BigInteger BigInteger::Abs() const {
  BigInteger r;
  mpz_abs(Z(r.rep_), Z(rep_));
  return r;
}

std::string BigInteger::ToString() const {
  // The size leaves out the sign and may be one digit too high, and the 2 makes room for a minus
  // and the closing zero: -42 needs four characters. The resize then cuts the text at that zero.
  std::string text(mpz_sizeinbase(Z(rep_), 10) + 2, '\0');
  mpz_get_str(text.data(), 10, Z(rep_));
  text.resize(text.find('\0'));
  return text;
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  mpz_add(Z(r.rep_), Z(a.rep_), Z(b.rep_));
  return r;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  mpz_sub(Z(r.rep_), Z(a.rep_), Z(b.rep_));
  return r;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  mpz_mul(Z(r.rep_), Z(a.rep_), Z(b.rep_));
  return r;
}

// The divisor must not be 0, for here and in the remainder GMP raises its own division error and
// not a C++ exception. -7 / 2 gives -3, and -7 % 2 gives -1.
BigInteger operator/(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  mpz_tdiv_q(Z(r.rep_), Z(a.rep_), Z(b.rep_));
  return r;
}

BigInteger operator%(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  mpz_tdiv_r(Z(r.rep_), Z(a.rep_), Z(b.rep_));
  return r;
}

BigInteger BigInteger::operator-() const {
  BigInteger r;
  mpz_neg(Z(r.rep_), Z(rep_));
  return r;
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
  // GMP promises only the sign of this result, not -1 or 1, so it is compared with 0.
  const int c = mpz_cmp(Z(a.rep_), Z(b.rep_));
  return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace game
