#pragma once
// Opens web addresses in the desktop's browser. Only http and https addresses are opened; the
// opener runs without a shell, so an address can never become a command.
#include <functional>
#include <string>

namespace game {

struct WebLinks {
  // True when the address was handed to the opener.
  static bool Open(const std::string& url);
  static bool IsWebAddress(const std::string& url);
  // Replaces the opener (tests, headless runs). The default starts xdg-open.
  static void SetOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace game
