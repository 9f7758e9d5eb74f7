#include "game/progress/NumberFormat.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>

#include "eng/core/Log.h"

namespace game {
namespace {

std::optional<NumberFormat> g_current;

const char* UserNumericLocale() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return value;
  }
  return nullptr;
}

bool IsPlainCLocale(const std::string& name) { return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0; }

}  // namespace

std::optional<NumberFormat> NumberFormat::FromLocale(const std::string& name) {
#if defined(__EMSCRIPTEN__)
  // The web build's C library takes every locale name and answers with the C locale's
  // conventions (no group separator): only the C locales are known there. A page's environment
  // names the browser's language ("en_US.UTF-8"), which thus gets the defaults.
  if (!IsPlainCLocale(name)) return std::nullopt;
#endif
  // The minus sign of the C library lives with the monetary conventions; it is the only one the
  // library knows, and it is the plain minus everywhere except in a few locales.
  locale_t loc = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!loc) return std::nullopt;
  // Switch this thread only, so nothing else (number parsing elsewhere) sees the user's locale.
  locale_t previous = uselocale(loc);
  const lconv* conv = localeconv();
  NumberFormat format;
  if (conv->decimal_point && *conv->decimal_point) format.decimalSeparator = conv->decimal_point;
  format.groupSeparator = conv->thousands_sep ? conv->thousands_sep : "";
  if (conv->negative_sign && *conv->negative_sign) format.minusSign = conv->negative_sign;
  uselocale(previous);
  freelocale(loc);
  return format;
}

NumberFormat NumberFormat::FromEnvironment() {
  const char* name = UserNumericLocale();
  if (!name || IsPlainCLocale(name)) return NumberFormat{};
  if (std::optional<NumberFormat> format = FromLocale(name)) return *format;
  eng::Log::Warning(std::string("NumberFormat: locale \"") + name + "\" is not installed; numbers use \".\" and \",\"");
  return NumberFormat{};
}

const NumberFormat& NumberFormat::Current() {
  if (!g_current) g_current = FromEnvironment();
  return *g_current;
}

void NumberFormat::SetCurrent(NumberFormat format) { g_current = std::move(format); }

void NumberFormat::ResetCurrent() { g_current.reset(); }

}  // namespace game
