#pragma once
// The separators and minus sign the game's number texts are written with, taken from the
// device's number format.
#include <optional>
#include <string>

namespace game {

struct NumberFormat {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string minusSign = "-";

  // The user's number format: the locale named by LC_ALL, else LC_NUMERIC, else LANG (the first
  // one set), read through localeconv(). The defaults when none is set, when it names the C or
  // POSIX locale (which have no group separator), or when the system does not have that locale.
  static NumberFormat FromEnvironment();
  // The number format of one installed locale; nothing when the system does not have it.
  static std::optional<NumberFormat> FromLocale(const std::string& name);

  // The format every number text uses: FromEnvironment() on first use.
  static const NumberFormat& Current();
  static void SetCurrent(NumberFormat format);
  // Forgets the current format; the next use reads the environment again.
  static void ResetCurrent();
};

}  // namespace game
