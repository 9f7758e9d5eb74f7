#include "apps/Version.h"

#include "Commit.h"  // written by the build: BRACKWIN_COMMIT

namespace app {

std::string VersionText(const std::string& program) {
  std::string text = program + " " + BRACKWIN_VERSION + "\n";
  if (*BRACKWIN_COMMIT) text += std::string("commit ") + BRACKWIN_COMMIT + "\n";
  return text;
}

}  // namespace app
