// The float parsing and formatting fallbacks (used where the C++ library lacks them) against the
// standard's rules, case by case, and against the standard library's own where it has them.
#include "eng/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

struct ParseCase {
  const char* text;
  size_t consumed;  // characters read; 0 with invalid_argument
  std::errc ec;
  double value;  // the value read (unchanged from 7 when out of range or invalid)
};

const std::vector<ParseCase> kParseCases = {
    {"1", 1, std::errc(), 1.0},
    {"-2.5", 4, std::errc(), -2.5},
    {"0.125e2", 7, std::errc(), 12.5},
    {"1E-3", 4, std::errc(), 0.001},
    {".5", 2, std::errc(), 0.5},
    {"5.", 2, std::errc(), 5.0},
    {"12abc", 2, std::errc(), 12.0},
    {"3e", 1, std::errc(), 3.0},  // an exponent without digits is not read
    {"3e+", 1, std::errc(), 3.0},
    {"0x10", 1, std::errc(), 0.0},  // no hexadecimal in the general format
    {"1,5", 1, std::errc(), 1.0},   // the "C" locale's point only
    {"+1", 0, std::errc::invalid_argument, 7.0},
    {" 1", 0, std::errc::invalid_argument, 7.0},
    {"", 0, std::errc::invalid_argument, 7.0},
    {".", 0, std::errc::invalid_argument, 7.0},
    {"-", 0, std::errc::invalid_argument, 7.0},
    {"e5", 0, std::errc::invalid_argument, 7.0},
    {"inf", 3, std::errc(), std::numeric_limits<double>::infinity()},
    {"-Infinity", 9, std::errc(), -std::numeric_limits<double>::infinity()},
    {"1e999", 5, std::errc::result_out_of_range, 7.0},
};

template <typename T>
void CheckParse(const ParseCase& c) {
  SCOPED_TRACE(std::string("\"") + c.text + "\" as " + (sizeof(T) == 4 ? "float" : "double"));
  const char* first = c.text;
  const char* last = first + std::strlen(first);
  T fallback = 7;
  auto r = eng::float_chars_detail::FromChars(first, last, fallback, std::chars_format::general);
  EXPECT_EQ(r.ec, c.ec);
  EXPECT_EQ(static_cast<size_t>(r.ptr - first), c.consumed);
  EXPECT_EQ(fallback, static_cast<T>(c.value));
  T through = 7;
  auto p = eng::FloatFromChars(first, last, through);
  EXPECT_EQ(p.ec, c.ec);
  EXPECT_EQ(static_cast<size_t>(p.ptr - first), c.consumed);
  EXPECT_EQ(through, static_cast<T>(c.value));
}

TEST(FloatCharsTest, ParsesAsTheStandardSays) {
  for (const ParseCase& c : kParseCases) {
    CheckParse<float>(c);
    CheckParse<double>(c);
  }
  // Out of a float's range but inside a double's.
  const char* big = "1e39";
  float f = 7;
  EXPECT_EQ(eng::float_chars_detail::FromChars(big, big + 4, f, std::chars_format::general).ec,
            std::errc::result_out_of_range);
  EXPECT_EQ(f, 7.f);
  // Not-a-number is read, with its optional tag.
  double n = 7;
  const char* nan = "nan(ind)x";
  auto r = eng::float_chars_detail::FromChars(nan, nan + 9, n, std::chars_format::general);
  EXPECT_EQ(r.ptr - nan, 8);
  EXPECT_TRUE(std::isnan(n));
}

TEST(FloatCharsTest, FormatsTheShortestTextThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.f, "0"},
      {-0.f, "-0"},
      {1.f, "1"},
      {100.f, "100"},
      {12.5f, "12.5"},
      {-2.25f, "-2.25"},
      {0.1f, "0.1"},
      {360.f, "360"},
      {1e10f, "1e+10"},
      {1e-5f, "1e-05"},
      {123456.7f, "123456.7"},
      {16777216.f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1.f / 3.f, "0.33333334"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char buf[64];
    auto r = eng::float_chars_detail::ToChars(buf, buf + sizeof buf, c.value);
    ASSERT_EQ(r.ec, std::errc());
    EXPECT_EQ(std::string(buf, r.ptr), c.text);
    auto p = eng::FloatToChars(buf, buf + sizeof buf, c.value);
    ASSERT_EQ(p.ec, std::errc());
    EXPECT_EQ(std::string(buf, p.ptr), c.text);
  }
  char small[3];
  EXPECT_EQ(eng::float_chars_detail::ToChars(small, small + sizeof small, 123.5f).ec, std::errc::value_too_large);
}

#if !defined(_LIBCPP_VERSION)
// Where the standard library has them, the fallbacks agree with it on a sweep of values.
TEST(FloatCharsTest, AgreesWithTheStandardLibrary) {
  for (int i = -2000; i <= 2000; ++i) {
    const float v = std::ldexp(1.f + static_cast<float>(i & 255) / 256.f, i / 30) * (i < 0 ? -1.f : 1.f);
    char a[64], b[64];
    auto ra = std::to_chars(a, a + sizeof a, v);
    auto rb = eng::float_chars_detail::ToChars(b, b + sizeof b, v);
    ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << v;
    float back = 0;
    auto pr = eng::float_chars_detail::FromChars(a, ra.ptr, back, std::chars_format::general);
    ASSERT_EQ(pr.ec, std::errc());
    ASSERT_EQ(back, v);
  }
}
#endif

}  // namespace
