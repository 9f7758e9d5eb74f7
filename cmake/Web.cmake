# The WebAssembly build for a web page (emscripten): the libraries, built by
# scripts/web/build-libs into one prefix (BRACKWIN_WEB_PREFIX), under the same target names the
# desktop build finds on the system, and the compiler's settings for the page.
set(BRACKWIN_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web build's libraries")
set(_web "${BRACKWIN_WEB_PREFIX}")
if(NOT EXISTS "${_web}/stamps/sdl2")
  message(FATAL_ERROR "the web libraries are missing from ${_web}: run scripts/web/build-libs")
endif()

include_directories(SYSTEM "${_web}/include")
link_directories("${_web}/lib")
# GCC's warning switches that clang lacks are left out; routines use the Coroutines TS's header.
set(BRACKWIN_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-deprecated-experimental-coroutine)
# The level reader and the build settings catch the JSON library's exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

function(brackwin_web_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs "${_web}/lib/lib${l}.a")
  endforeach()
  set(incs "${_web}/include")
  foreach(i ${L_INCLUDES})
    list(APPEND incs "${_web}/include/${i}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${incs}")
endfunction()

brackwin_web_library(SQLite::SQLite3 LIBS sqlite3)
brackwin_web_library(nlohmann_json::nlohmann_json)
brackwin_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
brackwin_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
brackwin_web_library(PNG::PNG LIBS png z)
brackwin_web_library(JPEG::JPEG LIBS jpeg)
# GoogleTest is found by CMake's own module, in the prefix.
set(GTEST_INCLUDE_DIR "${_web}/include" CACHE PATH "")
set(GTEST_LIBRARY "${_web}/lib/libgtest.a" CACHE FILEPATH "")
set(GTEST_MAIN_LIBRARY "${_web}/lib/libgtest_main.a" CACHE FILEPATH "")
set(RECAST_INCLUDE_DIR "${_web}/include/recastnavigation")
set(RECAST_LIB "${_web}/lib/libRecast.a")
set(DETOUR_LIB "${_web}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${_web}/lib/libDetourCrowd.a")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # no threads in the page
