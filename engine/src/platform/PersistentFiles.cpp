/*
 * Saves the in-memory files of a web build to the browser's store; on other platforms Persist does
 * nothing.
 */
#include "platform/PersistentFiles.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace eng::PersistentFiles {

void Persist() {
#if defined(__EMSCRIPTEN__)
  // clang-format off
  EM_ASM({
    if (Module.brackwinPersisting) {
      // However many requests arrive during a push, this flag makes them a single further one,
      // started when the current push ends.
      Module.brackwinPersistAgain = true;
      return;
    }
    Module.brackwinPersisting = true;
    var push = function() {
      FS.syncfs(false, function(err) {
        if (err) console.warn('brackwin: the stored data could not be written (' + err + ')');
        if (Module.brackwinPersistAgain) {
          Module.brackwinPersistAgain = false;
          push();
        } else {
          Module.brackwinPersisting = false;
        }
      });
    };
    push();
  });
  // clang-format on
#endif
}

}  // namespace eng::PersistentFiles
