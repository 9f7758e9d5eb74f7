# Writes OUTPUT, a header naming the key of the game's synthesised sounds: a hash of every source
# that shapes them (FILES, a list separated by "|") and of the compiler (COMPILER). A change to how
# any sound is made gives a new key, so sounds kept on disk by an older build are made again.
# The header is rewritten only when the key changed.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(text "${COMPILER}\n")
foreach(f IN LISTS files)
  file(SHA256 "${f}" hash)
  get_filename_component(name "${f}" NAME)
  string(APPEND text "${name} ${hash}\n")
endforeach()
string(SHA256 key "${text}")
string(SUBSTRING "${key}" 0 16 key)
set(header "#pragma once\n// Made at build time by cmake/HashSounds.cmake.\nnamespace content {\ninline constexpr const char* kSoundsKey = \"${key}\";\n}\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
