# The engine's tests built as WebAssembly and run under Node (scripts/test-web), so that what
# differs there is tested too: 32-bit sizes, the other C++ library (libc++), emscripten's C library
# and file system. One ctest test, labelled "wasm". A test source whose opening comment has a line
# "// needs: window", "// needs: processes" or "// needs: sockets" is left out: Node runs no
# window, starts no process and opens no socket for the program; a test that starts processes in
# an otherwise portable file begins with BRACKWIN_NEEDS_PROCESSES() and is skipped.
#
# The game's tests are not run this way yet: under Node, booting the game in them does not come
# back (the page itself boots and plays), which is still to be found.
foreach(f ${ENGINE_TEST_SOURCES})
  file(STRINGS ${f} needs REGEX "^// needs: (window|processes|sockets)$")
  if(needs)
    list(REMOVE_ITEM ENGINE_TEST_SOURCES ${f})
  endif()
endforeach()

# Node with the machine's files (NODERAWFS): the tests' temporary folders and the fonts are the
# real ones.
add_executable(engine_tests ${ENGINE_TEST_SOURCES})
target_link_libraries(engine_tests PRIVATE test_support GTest::gtest_main)
target_include_directories(engine_tests PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)
target_compile_options(engine_tests PRIVATE ${BRACKWIN_WARNINGS})
target_link_options(engine_tests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sFETCH=1)
add_test(NAME engine_tests_wasm COMMAND node --no-experimental-fetch $<TARGET_FILE:engine_tests>)
set_tests_properties(engine_tests_wasm PROPERTIES LABELS wasm TIMEOUT 1200)
