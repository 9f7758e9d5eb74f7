#pragma once
// The programs' version (the project's, set once in the top CMakeLists.txt) and the commit they
// were built from where the build knew it.
#include <string>

namespace app {

// "PROGRAM VERSION", then "commit HASH" on a line of its own where the commit is known.
std::string VersionText(const std::string& program);

}  // namespace app
