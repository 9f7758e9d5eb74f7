#include "game/services/WebLinks.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include <cctype>

#include "eng/core/Log.h"

namespace game {
namespace {

#if defined(__EMSCRIPTEN__)
// In a browser page a link opens in a new tab, without a way back into the game's page. The
// address is passed as data, never as script. Outside a page (under Node) there are no tabs.
bool OpenInNewTab(const std::string& url) {
  // clang-format off
  const int opened = EM_ASM_INT({
    if (typeof window === "undefined" || typeof window.open !== "function") return 0;
    window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
    return 1;
  }, url.c_str());
  // clang-format on
  if (!opened) eng::Log::Error("WebLinks: no browser window to open " + url + " in");
  // With noopener the browser hands back no window to tell whether the tab opened.
  return opened != 0;
}
#define BRACKWIN_DEFAULT_OPENER OpenInNewTab
#else
bool SpawnXdgOpen(const std::string& url) {
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    eng::Log::Error("WebLinks: could not start xdg-open for " + url);
    return false;
  }
  return true;
}
#define BRACKWIN_DEFAULT_OPENER SpawnXdgOpen
#endif

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener = BRACKWIN_DEFAULT_OPENER;
  return opener;
}

}  // namespace

bool WebLinks::IsWebAddress(const std::string& url) {
  auto starts = [&](const char* p) {
    size_t n = std::char_traits<char>::length(p);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // no blanks or control characters
  return true;
}

bool WebLinks::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    eng::Log::Warning("WebLinks: refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  eng::Log::Info("WebLinks: opening " + url);
  return Opener()(url);
}

void WebLinks::SetOpener(std::function<bool(const std::string&)> opener) {
  Opener() = opener ? std::move(opener) : std::function<bool(const std::string&)>(BRACKWIN_DEFAULT_OPENER);
}

}  // namespace game
