#pragma once
// Short display texts for amounts of credits, with short-scale suffixes ("1.234K", "12.35M",
// "1Qi"), for amounts of any size. The operations are static; a handler in the scene only
// supplies the bounds of the quintillion to nonillion rows when it is created.
#include <array>
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "game/progress/BigInteger.h"

namespace game {

class NumberHandler : public eng::Component {
 public:
  ENG_COMPONENT(NumberHandler)

  void Awake() override;

  // The suffixed text: up to 999 in full, then at most four significant digits and a suffix.
  static std::string GetString(const BigInteger& num);
  // `_bigNum` itself when it has at most `length` characters, else the empty text.
  static std::string GetString(const std::string& _bigNum, int length);
  // Digits with group separators below 10000; above, thousands with one decimal and "K", and one
  // more "K" for each further factor of a thousand ("12.3KK").
  static std::string FormatNumber(int num);
  // `_doubleNum` × `base10` in 32-bit arithmetic when `isMul`, else `_doubleNum` × 10^`base10`.
  // A negative power gives 0 and an error.
  static BigInteger NewNumber(int _doubleNum, int base10, bool isMul);

  // Puts the shared bounds back to zero, as before any handler was created.
  static void ResetThresholds();

  // Upper bounds of the "###", "##" and "#" rows of each suffix, as decimal texts.
  std::vector<std::string> rngQuintillion = {"10000000000000000000", "100000000000000000000", "1000000000000000000000"};
  std::vector<std::string> rngSextillion = {"10000000000000000000000", "100000000000000000000000",
                                            "1000000000000000000000000"};
  std::vector<std::string> rngSeptillion = {"10000000000000000000000000", "100000000000000000000000000",
                                            "1000000000000000000000000000"};
  std::vector<std::string> rngOctillion = {"10000000000000000000000000000", "100000000000000000000000000000",
                                           "1000000000000000000000000000000"};
  std::vector<std::string> rngNonillion = {"10000000000000000000000000000000", "100000000000000000000000000000000",
                                           "1000000000000000000000000000000000"};
  // Decillion texts are kept with the others; the last row has no upper bound, so none is read.
  std::vector<std::string> rngDecillion;

  static std::array<BigInteger, 3> m_Quintillion;
  static std::array<BigInteger, 3> m_Sextillion;
  static std::array<BigInteger, 3> m_Septillion;
  static std::array<BigInteger, 3> m_Octillion;
  static std::array<BigInteger, 3> m_Nonillion;
};

}  // namespace game
