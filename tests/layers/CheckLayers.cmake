# The layers' include rules, checked over the sources under ROOT (cmake -DROOT=<dir> -P CheckLayers.cmake):
#   - nothing in engine/ includes game/, content/ or apps/; nothing in game/ includes content/ or apps/;
#     nothing in content/ includes apps/;
#   - the engine's public headers (engine/include) include no library header: no Bullet, Recast or
#     Detour, GL, SDL, SQLite or curl type reaches the game through them;
#   - no header of the game, the content or the programs includes GMP: large numbers are
#     game::BigInteger, whose source alone uses the library;
# Each offending line is listed as file:line; any makes the check fail.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: ROOT is not set")
endif()

set(LIBRARY_HEADER "^(SDL|epoxy/|GL/|GLES|EGL/|bt[A-Z]|Bullet|LinearMath/|Recast|Detour|DetourCrowd|DetourTileCache|sqlite3|curl/)")
set(GMP_HEADER "^gmp(xx)?\\.h$")
set(faults "")

function(check_layer layer forbidden_quoted forbidden_angled only_headers)
  set(patterns *.h *.cpp)
  if(only_headers)
    set(patterns *.h)
  endif()
  set(globs "")
  foreach(p IN LISTS patterns)
    list(APPEND globs "${ROOT}/${layer}/${p}")
  endforeach()
  file(GLOB_RECURSE files ${globs})
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      set(bad FALSE)
      if(forbidden_quoted AND line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        if(CMAKE_MATCH_1 MATCHES "${forbidden_quoted}")
          set(bad TRUE)
        endif()
      elseif(forbidden_angled AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        if(CMAKE_MATCH_1 MATCHES "${forbidden_angled}")
          set(bad TRUE)
        endif()
      endif()
      if(bad)
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        string(STRIP "${line}" line)
        list(APPEND faults "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

check_layer(engine "^(game|content|apps)/" "" FALSE)
check_layer(game "^(content|apps)/" "" FALSE)
check_layer(content "^apps/" "" FALSE)
check_layer(engine/include "" "${LIBRARY_HEADER}" TRUE)
check_layer(game "" "${GMP_HEADER}" TRUE)
check_layer(content "" "${GMP_HEADER}" TRUE)
check_layer(apps "" "${GMP_HEADER}" TRUE)

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that cross the layers (${count}):\n  ${text}")
endif()
message(STATUS "layers: every include stays inside its layer")
