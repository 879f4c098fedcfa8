# libFuzzer targets over the whole build, compiled by clang with AddressSanitizer
# and UndefinedBehaviorSanitizer: configure a separate build folder with
# CC=clang CXX=clang++ -DRQ5_FUZZ=ON -DRQ5_WITH_GUI=OFF. Every library is built
# with coverage for the fuzzer; only the targets link its driver.
set(RQ5_FUZZ_SECONDS 20 CACHE STRING "How long ctest runs each fuzz target, in seconds")

if(RQ5_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RQ5_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  if(RQ5_SANITIZE)
    message(FATAL_ERROR "RQ5_FUZZ brings its own sanitizers: leave RQ5_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(rq5_fuzz)
endif()

# One target: tests/fuzz/<source> linked with the libraries after it, run by
# ctest (label fuzz) for RQ5_FUZZ_SECONDS over its committed corpus
# tests/fuzz/corpus/<name>/. What it finds new goes to the build folder's
# fuzz-corpus/<name>/, a failing input to fuzz-artifacts/.
function(rq5_fuzz_target name source)
  set(target fuzz_${name})
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  rq5_warnings(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(rq5_fuzz ${target})

  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(found ${PROJECT_BINARY_DIR}/fuzz-corpus/${name})
  set(artifacts ${PROJECT_BINARY_DIR}/fuzz-artifacts)
  file(MAKE_DIRECTORY ${found} ${artifacts})
  add_test(NAME ${target}
           COMMAND ${target} -max_total_time=${RQ5_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix=${artifacts}/${name}- ${found} ${seeds})
  set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 600
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
