/*
 * Checks how amounts are turned into short texts with suffixes, and which separators and signs
 * those texts use. The bounds between the suffix rows are static and are filled when a handler
 * component starts up, while the current number format is a second global setting. The main
 * fixture therefore resets both, creates a handler, and resets them again afterwards; the bounds
 * tests do the same by hand to see unfilled or partly filled tables. The last tests change the
 * environment's locale variables and read the format that results, putting the variables back at
 * the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/progress/NumberFormat.h"
#include "game/progress/NumberHandler.h"

using namespace game;

namespace {

BigInteger Pow10(unsigned long n) { return BigInteger::Pow10(n); }

// A handler with the build's bounds (10^19 to 10^33) has been created, and numbers use "." and ",".
struct NumberHandlerFixture : ::testing::Test {
  eng::Engine engine;
  // The format and bounds are reset first because both are static and could carry over from an
  // earlier test; adding the handler then fills the bounds that GetString compares with.
  void SetUp() override {
    eng::Log::SetEcho(false);
    NumberFormat::SetCurrent(NumberFormat{});
    NumberHandler::ResetThresholds();
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    eng::GameObject::Create("Numbers").AddComponent<NumberHandler>();
  }
  void TearDown() override {
    NumberHandler::ResetThresholds();
    NumberFormat::ResetCurrent();
    eng::Log::SetEcho(true);
  }
};

TEST_F(NumberHandlerFixture, KnownTextsOfEveryOperation) {
  struct Case {
    const char* call;
    std::function<std::string()> run;
    const char* expected;
  };
  // GetString and FormatNumber shorten differently: 12345 becomes "12.35K" in one and "12.3K" in
  // the other, and 12345678 gets "KK" from FormatNumber. NewNumber's flag chooses between a
  // product (3 * 4 = 12) and a power of ten (3 * 10^4 = 30000).
  const Case cases[] = {
      {"GetString(999)", [] { return NumberHandler::GetString(999); }, "999"},
      {"GetString(-5000)", [] { return NumberHandler::GetString(-5000); }, "-5000"},
      {"GetString(1000)", [] { return NumberHandler::GetString(1000); }, "1K"},
      {"GetString(1234)", [] { return NumberHandler::GetString(1234); }, "1.234K"},
      {"GetString(12345)", [] { return NumberHandler::GetString(12345); }, "12.35K"},
      {"GetString(99999)", [] { return NumberHandler::GetString(99999); }, "100K"},
      {"GetString(999999)", [] { return NumberHandler::GetString(999999); }, "1000K"},
      {"GetString(1500000)", [] { return NumberHandler::GetString(1500000); }, "1.5M"},
      {"GetString(10^9)", [] { return NumberHandler::GetString(Pow10(9)); }, "1B"},
      {"GetString(10^18)", [] { return NumberHandler::GetString(Pow10(18)); }, "1Qi"},
      {"FormatNumber(0)", [] { return NumberHandler::FormatNumber(0); }, "0"},
      {"FormatNumber(9999)", [] { return NumberHandler::FormatNumber(9999); }, "9,999"},
      {"FormatNumber(10000)", [] { return NumberHandler::FormatNumber(10000); }, "10K"},
      {"FormatNumber(12345)", [] { return NumberHandler::FormatNumber(12345); }, "12.3K"},
      {"FormatNumber(12350)", [] { return NumberHandler::FormatNumber(12350); }, "12.4K"},
      {"FormatNumber(99999)", [] { return NumberHandler::FormatNumber(99999); }, "100K"},
      {"FormatNumber(100000)", [] { return NumberHandler::FormatNumber(100000); }, "100K"},
      {"FormatNumber(123456)", [] { return NumberHandler::FormatNumber(123456); }, "123K"},
      {"FormatNumber(9999999)", [] { return NumberHandler::FormatNumber(9999999); }, "9,999K"},
      {"FormatNumber(12345678)", [] { return NumberHandler::FormatNumber(12345678); }, "12.3KK"},
      {"FormatNumber(INT_MAX)", [] { return NumberHandler::FormatNumber(INT_MAX); }, "2,147KK"},
      {"FormatNumber(-100000)", [] { return NumberHandler::FormatNumber(-100000); }, "-100,000"},
      {"GetString(\"12345\", 5)", [] { return NumberHandler::GetString(std::string("12345"), 5); }, "12345"},
      {"GetString(\"123456\", 5)", [] { return NumberHandler::GetString(std::string("123456"), 5); }, ""},
      {"NewNumber(3, 4, false)", [] { return NumberHandler::NewNumber(3, 4, false).ToString(); }, "30000"},
      {"NewNumber(3, 4, true)", [] { return NumberHandler::NewNumber(3, 4, true).ToString(); }, "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;
}

// Entry i stands for 10^(3 * (i + 1)): "K" for 10^3 up to "No" for 10^30. "Dc" for 10^33 is left
// out because its row follows other rules.
constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No"};

TEST_F(NumberHandlerFixture, EverySuffixKeepsThreeTwoAndOneDecimals) {
  for (unsigned g = 1; g <= 10; ++g) {
    const std::string s = kSuffixes[g - 1];
    // For g = 1 this is 1, so 1234 gives "1.234K"; for g = 2 it is 1000, so 1234000 gives
    // "1.234M".
    const BigInteger unit = Pow10(3 * g - 3);  // a thousandth of the suffix's unit
    EXPECT_EQ(NumberHandler::GetString(1000 * unit), "1" + s);
    EXPECT_EQ(NumberHandler::GetString(1234 * unit), "1.234" + s);
    EXPECT_EQ(NumberHandler::GetString(12345 * unit), "12.35" + s);
    // Three digits before the separator leave one after it: 123.456 rounds to 123.5.
    EXPECT_EQ(NumberHandler::GetString(123456 * unit), "123.5" + s);
    EXPECT_EQ(NumberHandler::GetString(1200 * unit), "1.2" + s) << "trailing zeros go";
    // The value is 10.001, which two decimals round to 10.00, and then the zeros and the separator
    // are dropped.
    EXPECT_EQ(NumberHandler::GetString(10001 * unit), "10" + s) << "the separator goes with the last zero";
  }
  // The last row keeps two decimals at every size, so 1.234 becomes 1.23 here where the smaller
  // suffixes show 1.234.
  EXPECT_EQ(NumberHandler::GetString(1234 * Pow10(30)), "1.23Dc");
  EXPECT_EQ(NumberHandler::GetString(12345 * Pow10(30)), "12.35Dc");
  EXPECT_EQ(NumberHandler::GetString(123456 * Pow10(30)), "123.46Dc");
  // 10^40 divided by 10^33 is 10^7, written without group separators.
  EXPECT_EQ(NumberHandler::GetString(Pow10(40)), "10000000Dc") << "the last row has no upper bound";
}

TEST_F(NumberHandlerFixture, RoundingIsExactAndHalvesGoAwayFromZero) {
  struct Case {
    BigInteger num;
    const char* text;
  };
  // 1234500 is 1.2345M, exactly halfway, and goes up to 1.235; one less stays at 1.234. Binary
  // floating point can't hold most such halves exactly, so the rounding has to work on the whole
  // number.
  const Case cases[] = {
      {1234500, "1.235M"},
      {1234499, "1.234M"},
      {12344, "12.34K"},
      {123450, "123.5K"},
      {123449, "123.4K"},
      {10005, "10.01K"},
      // One below a bound far beyond double precision still rounds from the exact value.
      {BigInteger("1234499999999999999999999"), "1.234Sp"},
      {BigInteger("1234500000000000000000000"), "1.235Sp"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberHandler::GetString(c.num), c.text) << c.num.ToString();
}

// At every bound of the table a number equal to the bound takes the next row. Around a bound
// inside a suffix the rows differ in their decimals; at a suffix's end, in the suffix.
TEST_F(NumberHandlerFixture, ANumberEqualToABoundTakesTheNextRow) {
  // Covers the powers from 10^4 to 10^33. Two of every three lie inside a suffix, where just the
  // number of decimals changes; the third begins a new suffix.
  for (unsigned n = 4; n <= 33; ++n) {
    SCOPED_TRACE(testing::Message() << "bound 10^" << n);
    const BigInteger bound = Pow10(n);
    if (n % 3 == 0) {
      // For n = 6 these are "K" and "M". For n = 33 the lower one is "No", and the upper one has
      // no entry in the array, hence the separate "Dc".
      const std::string below = kSuffixes[n / 3 - 2], at = n == 33 ? "Dc" : kSuffixes[n / 3 - 1];
      // One below the bound rounds up to 1000 of the old suffix instead of moving on, because the
      // row is chosen from the exact number before rounding: 999999 gives "1000K".
      EXPECT_EQ(NumberHandler::GetString(bound - 1), "1000" + below);
      EXPECT_EQ(NumberHandler::GetString(bound), "1" + at);
      continue;
    }
    const std::string s = kSuffixes[n / 3 - 1];
    // Chosen so that the decimals show which row was used. For n = 4 it is 5: 9995 keeps three
    // decimals as "9.995K", while 10005 has two and rounds from 10.005 to "10.01K".
    const BigInteger half = 5 * Pow10(n - 4);
    if (n % 3 == 1) {
      EXPECT_EQ(NumberHandler::GetString(bound - half), "9.995" + s);
      EXPECT_EQ(NumberHandler::GetString(bound + half), "10.01" + s);
    } else {
      // For n = 5 the half is 50: 99950 keeps two decimals as "99.95K", while 100050 has one and
      // rounds from 100.05 to "100.1K".
      EXPECT_EQ(NumberHandler::GetString(bound - half), "99.95" + s);
      EXPECT_EQ(NumberHandler::GetString(bound + half), "100.1" + s);
    }
  }
}

TEST_F(NumberHandlerFixture, EveryNegativeNumberIsWrittenInFull) {
  // Negative numbers get no suffix whatever their size, so even 36 digits come back unchanged.
  EXPECT_EQ(NumberHandler::GetString(BigInteger("-123456789012345678901234567890123456")),
            "-123456789012345678901234567890123456");
  EXPECT_EQ(NumberHandler::GetString(0), "0");
}

TEST_F(NumberHandlerFixture, TheOtherOperationsAtTheirEdges) {
  // The smallest int has no positive counterpart in 32 bits, so this would go wrong if the sign
  // were removed by negating the int.
  EXPECT_EQ(NumberHandler::FormatNumber(INT_MIN), "-2,147,483,648");
  EXPECT_EQ(NumberHandler::FormatNumber(-1), "-1");
  EXPECT_EQ(NumberHandler::FormatNumber(1234), "1,234");
  // 65536 * 65536 is 2^32, whose lower 32 bits are 0; on the next line INT_MAX * 2 is 4294967294,
  // which reads as -2 in 32 bits.
  EXPECT_EQ(NumberHandler::NewNumber(65536, 65536, true), 0) << "the product wraps like 32-bit arithmetic";
  EXPECT_EQ(NumberHandler::NewNumber(INT_MAX, 2, true), -2);
  // The power form is not limited to 32 bits: -3 * 10^20 comes back in full.
  EXPECT_EQ(NumberHandler::NewNumber(-3, 20, false), BigInteger("-300000000000000000000"));
  EXPECT_EQ(NumberHandler::GetString(std::string(""), 0), "");
  EXPECT_EQ(NumberHandler::GetString(std::string("1"), -1), "");
  // The space U+202F takes three bytes in UTF-8, so this text has 5 characters but 7 bytes, and a
  // limit on bytes would return an empty text.
  EXPECT_EQ(NumberHandler::GetString(std::string("1\u202F234"), 5), "1\u202F234") << "characters, not bytes";
}

TEST_F(NumberHandlerFixture, NewNumberLogsItsResultAndRefusesANegativePower) {
  eng::LogCapture log;
  EXPECT_EQ(NumberHandler::NewNumber(-7, 3, false), -7000);
  EXPECT_TRUE(log.Contains("-7000"));
  // A negative power gives 0 together with a log message, so a caller can't tell it from a real
  // zero by the result alone.
  EXPECT_EQ(NumberHandler::NewNumber(5, -1, false), 0);
  EXPECT_TRUE(log.ContainsSubstring("negative power"));
}

TEST_F(NumberHandlerFixture, TextsFollowTheCurrentNumberFormat) {
  NumberFormat format;
  format.decimalSeparator = ",";
  format.groupSeparator = ".";
  // U+2212 is the typographic minus sign, a different character from the ASCII hyphen, so a sign
  // written into the code by hand would show up here.
  format.minusSign = "\u2212";
  NumberFormat::SetCurrent(format);
  EXPECT_EQ(NumberHandler::GetString(1234), "1,234K");
  EXPECT_EQ(NumberHandler::GetString(-5000), "\u22125000");
  EXPECT_EQ(NumberHandler::FormatNumber(9999), "9.999");
  EXPECT_EQ(NumberHandler::FormatNumber(12345), "12,3K");
  EXPECT_EQ(NumberHandler::FormatNumber(-100000), "\u2212100.000");
  eng::LogCapture log;
  // The logged result goes through the current format as well, so -2 appears in the log with the
  // new minus sign.
  NumberHandler::NewNumber(-2, 1, true);
  EXPECT_TRUE(log.Contains("\u22122"));
}

TEST(NumberHandlerBounds, BeforeAnyHandlerEveryNumberFrom10To18IsInDecillions) {
  NumberFormat::SetCurrent(NumberFormat{});
  NumberHandler::ResetThresholds();
  // The rows below 10^18 work without a handler: this number is just under 1000Qa and rounds up to
  // it.
  EXPECT_EQ(NumberHandler::GetString(Pow10(18) - 1), "1000Qa");
  // The format's integer part is the optional digit "#": a zero integer part writes no digit.
  EXPECT_EQ(NumberHandler::GetString(Pow10(18)), "Dc");
  // 5 * 10^31 is 0.05 of 10^33, so the two decimals are written but no zero comes before the
  // separator. 10^18 above is far too small to leave any digit at all.
  EXPECT_EQ(NumberHandler::GetString(5 * Pow10(31)), ".05Dc");
  EXPECT_EQ(NumberHandler::GetString(Pow10(33)), "1Dc");
  EXPECT_EQ(NumberHandler::GetString(Pow10(36)), "1000Dc");
  NumberFormat::ResetCurrent();
}

// The bounds filled before the bad entry stay, and everything from that entry on keeps its reset
// value of 0.
TEST(NumberHandlerBounds, ABadEntryStopsTheFillingWhereItIs) {
  eng::Log::SetEcho(false);
  eng::Engine engine;
  engine.scenes().Register("S", [](eng::Scene&) {});
  engine.scenes().LoadScene("S");
  engine.Frame();
  struct Case {
    const char* name;
    std::function<void(NumberHandler&)> spoil;
    const char* error;
  };
  // Entries are read index by index across the groups: quintillion[1] is read before sextillion[1].
  const Case cases[] = {
      {"not a number", [](NumberHandler& h) { h.rngSextillion[1] = "12x"; }, "\"12x\" is not a whole number"},
      {"too short", [](NumberHandler& h) { h.rngSextillion.resize(1); }, "entry 1 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NumberHandler::ResetThresholds();
    eng::LogCapture log;
    // The build bracket holds back the handler's start until the entry is spoiled; otherwise the
    // table would already be filled from good values.
    engine.BeginBuild();
    NumberHandler& handler = eng::GameObject::Create("Numbers").AddComponent<NumberHandler>();
    c.spoil(handler);
    engine.EndBuild();
    // Index 0 is read for every group before index 1, so even the largest group shown here has its
    // first bound.
    EXPECT_EQ(NumberHandler::m_Nonillion[0], Pow10(31));
    EXPECT_EQ(NumberHandler::m_Quintillion[1], Pow10(20));
    // The bad entry itself stays 0, and so does quintillion[2], which would have been read in the
    // next round.
    EXPECT_EQ(NumberHandler::m_Sextillion[1], 0);
    EXPECT_EQ(NumberHandler::m_Quintillion[2], 0);
    EXPECT_TRUE(log.ContainsSubstring(c.error));
  }
  // The half-filled table is static and would otherwise be seen by later tests.
  NumberHandler::ResetThresholds();
  eng::Log::SetEcho(true);
}

// The device's format comes from the locale the environment names; only the C locales are sure
// to be installed, so a missing locale stands for any the system lacks.
struct EnvironmentFixture : ::testing::Test {
  // An optional keeps a variable that was not set apart from one that was set to an empty text, so
  // TearDown can restore either state.
  std::optional<std::string> saved[3];
  static constexpr const char* kVars[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  void SetUp() override {
    eng::Log::SetEcho(false);
    for (int i = 0; i < 3; ++i) {
      // The value is copied into a string before unsetenv, since the pointer from getenv may not
      // outlive a change to the environment.
      if (const char* v = std::getenv(kVars[i])) saved[i] = v;
      unsetenv(kVars[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved[i]) setenv(kVars[i], saved[i]->c_str(), 1);
      else unsetenv(kVars[i]);
    }
    NumberFormat::ResetCurrent();
    eng::Log::SetEcho(true);
  }
};

TEST_F(EnvironmentFixture, PlainOrMissingLocalesGiveTheDefaults) {
  // A format built without arguments holds the defaults, and the lambda below compares it field by
  // field with each result.
  const NumberFormat defaults;
  auto same = [&](const NumberFormat& f) {
    return f.decimalSeparator == defaults.decimalSeparator && f.groupSeparator == defaults.groupSeparator &&
           f.minusSign == defaults.minusSign;
  };
  EXPECT_TRUE(same(NumberFormat::FromEnvironment())) << "nothing set";
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_TRUE(same(NumberFormat::FromEnvironment())) << "the C locale has no group separator";
  eng::LogCapture log;
  // LANG still names a usable locale at this point, so a log line about the missing one shows that
  // LC_NUMERIC was tried first.
  setenv("LC_NUMERIC", "xx_NOWHERE.UTF-8", 1);
  EXPECT_TRUE(same(NumberFormat::FromEnvironment()));
  EXPECT_TRUE(log.ContainsSubstring("xx_NOWHERE.UTF-8")) << "LC_NUMERIC comes before LANG";
  log.Clear();
  // LC_NUMERIC still names the missing locale. An empty log therefore shows that LC_ALL was taken
  // and LC_NUMERIC was not tried.
  setenv("LC_ALL", "POSIX", 1);
  EXPECT_TRUE(same(NumberFormat::FromEnvironment()));
  EXPECT_TRUE(log.Records().empty()) << "LC_ALL comes before LC_NUMERIC";
}

TEST_F(EnvironmentFixture, AnInstalledLocaleIsReadThroughTheCLibrary) {
  // FromLocale reports what the locale itself says, with no defaults filled in; FromEnvironment
  // gave the default group separator for a C locale above.
  std::optional<NumberFormat> c = NumberFormat::FromLocale("C");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->decimalSeparator, ".");
  EXPECT_EQ(c->groupSeparator, "") << "the locale's own (empty) separator, unlike the defaults";
  EXPECT_EQ(c->minusSign, "-");
  // A locale that is not installed gives an empty optional, which leaves the choice of a fallback
  // to the caller.
  EXPECT_FALSE(NumberFormat::FromLocale("xx_NOWHERE.UTF-8").has_value());
}

}  // namespace
