# The engine's and the game's tests built as WebAssembly and run under Node (scripts/test-web), so
# that what differs there is tested too: 32-bit sizes, the other C++ library (libc++), emscripten's
# C library and file system. Two ctest tests, labelled "wasm". A test source whose opening comment
# has a line "// needs: window", "// needs: processes" or "// needs: sockets" is left out: Node runs
# no window, starts no process and opens no socket for the program; a test that starts processes
# in an otherwise portable file begins with BRACKWIN_NEEDS_PROCESSES() and is skipped.
#
# Node with the machine's files (NODERAWFS): the tests' temporary folders, the fonts and the
# content are the real ones. Function names stay in the wasm (--profiling-funcs) so that a trap
# under Node prints a readable stack.
function(brackwin_node_tests target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(sources)
  foreach(f ${T_SOURCES})
    file(STRINGS ${f} needs REGEX "^// needs: (window|processes|sockets)$")
    if(NOT needs)
      list(APPEND sources ${f})
    endif()
  endforeach()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${T_LIBS} test_support GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${BRACKWIN_WARNINGS})
  target_link_options(${target} PRIVATE --profiling-funcs -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                                        -sFETCH=1)
  # A WebAssembly program looks for the game's content in its working folder ("content").
  set(run ${CMAKE_CURRENT_BINARY_DIR}/${target}_run)
  file(MAKE_DIRECTORY ${run})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${run}/content SYMBOLIC)
  add_test(NAME ${target}_wasm COMMAND node --no-experimental-fetch $<TARGET_FILE:${target}> WORKING_DIRECTORY ${run})
  set_tests_properties(${target}_wasm PROPERTIES LABELS wasm TIMEOUT 1200)
endfunction()

brackwin_node_tests(engine_tests SOURCES ${ENGINE_TEST_SOURCES})
target_include_directories(engine_tests PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)

# The game's, the content's and the level tool's tests (they boot the game headless); the
# screenshot and session tests run the program in its window and stay on the desktop.
brackwin_node_tests(game_tests SOURCES ${GAME_TEST_SOURCES}
                    LIBS gamestart leveltool nlohmann_json::nlohmann_json PNG::PNG)
target_compile_definitions(game_tests PRIVATE BRACKWIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
