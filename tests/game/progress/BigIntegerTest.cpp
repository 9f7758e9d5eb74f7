// The amounts' number type: exact beyond 64 bits, C++'s rounding for division, texts that are not
// whole numbers refused.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/progress/BigInteger.h"

using game::BigInteger;

TEST(BigInteger, StaysExactPastSixtyFourBits) {
  // This is 2^63 - 1, the largest signed 64-bit value, so adding 1 already leaves that range.
  const BigInteger max(9223372036854775807L);
  EXPECT_EQ((max + 1).ToString(), "9223372036854775808");
  EXPECT_EQ((max * max).ToString(), "85070591730234615847396907784232501249");
  // 64-bit values whatever the width of long.
  EXPECT_EQ(BigInteger(std::numeric_limits<long long>::min()).ToString(), "-9223372036854775808");
  // The value is 3 * 2^32 + 7; a constructor that went through 32 bits would keep just the 7.
  EXPECT_EQ(BigInteger(4294967296LL * 3 + 7).ToString(), "12884901895");
  EXPECT_EQ(BigInteger::Pow10(33).ToString(), "1" + std::string(33, '0'));
  EXPECT_EQ(BigInteger("-123456789012345678901234567890").Abs().ToString(), "123456789012345678901234567890");
  EXPECT_EQ((BigInteger::Pow10(30) - BigInteger::Pow10(30)).Sign(), 0);
  EXPECT_LT(BigInteger::Pow10(20), BigInteger::Pow10(21));
  EXPECT_GT(BigInteger(-1), BigInteger("-100000000000000000000"));
}

// The built-in operators supply the expected values. For -7 / 2 they give -3 with remainder -1,
// where rounding down would give -4 and 1.
TEST(BigInteger, DividesTowardsZeroAsIntegersDo) {
  struct Case {
    long a, b;
  };
  for (Case c : {Case{7, 2}, Case{-7, 2}, Case{7, -2}, Case{-7, -2}, Case{6, 3}}) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), BigInteger(c.a / c.b));
    EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), BigInteger(c.a % c.b));
  }
}

TEST(BigInteger, TextsThatAreNotWholeNumbersAreRefused) {
  for (const char* bad : {"", "-", "12a", "1.5", " 12", "+12", "1-2", "--1"})
    EXPECT_THROW(BigInteger{std::string(bad)}, std::invalid_argument) << '"' << bad << '"';
  // There is no negative zero: the sign is dropped, so the number's Sign() is 0 like any other
  // zero.
  EXPECT_EQ(BigInteger("-0").Sign(), 0);
  EXPECT_EQ(BigInteger("007").ToString(), "7");
}

TEST(BigInteger, CopiesAndMovesKeepTheirValue) {
  BigInteger a = BigInteger::Pow10(40);
  // The copy is taken before the move, so it must hold its own value and not depend on what
  // happens to a.
  BigInteger b = a;
  BigInteger c = std::move(a);
  EXPECT_EQ(b, c);
  a = b;  // a moved-from number takes a new value
  EXPECT_EQ(a, c);
  // Negating b must leave c alone, or the sum below would not be zero.
  b = -b;
  EXPECT_EQ((b + c).Sign(), 0);
}
