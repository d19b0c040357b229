# One static library per layer. Sources are picked up from the layer's folder so that adding a
# class pair needs no build-file edit; CONFIGURE_DEPENDS re-globs on every build.
function(mirelo_add_layer name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src/pch.h")
endfunction()

# The CTest time-out of every test entry (the areas, the sweep's shards, the compile rules, the fuzz
# replay), in seconds: one figure for all, so that what a hang costs is the same everywhere. It is
# sized for a machine whose every core is taken twice over, where an entry takes several times
# what it takes alone (docs/testing.md gives the figures); a wait in the tests gives up long
# before it (tests/support/WaitUntil.h), so it ends only what waits outside them, such as a
# deadlock. A test's own TIMEOUT wins over `ctest --timeout`, so the figure is set here only.
set(MIRELO_TEST_TIMEOUT 1800 CACHE STRING "CTest time-out of each test entry, in seconds")

# One test executable per area, run by CTest as a whole under the offscreen platform.
# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 takes a dynamic TLS block whose start
# happens to lie 16 bytes into a page for an old glibc layout and reads a bogus range from it, so
# the leak check at exit crashes now and then (a passing run that fails on the way out).
function(mirelo_add_test_area name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE mirelo_test_support ${ARGN})
  # The tests' own sources build without a warning: a new one fails the build.
  target_compile_options(${name} PRIVATE -Werror)
  target_precompile_headers(${name} REUSE_FROM mirelo_test_support)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${MIRELO_TEST_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=1:halt_on_error=1:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
endfunction()

# A sanitized build keeps up to 256 MB of freed memory in quarantine before it uses it again, so
# the resident size of a test that frees large blocks says little. For the tests that hold memory
# to a bound, a small quarantine keeps the figure close to what the code holds; a use after free
# is still caught in the 16 MB most recently freed.
function(mirelo_small_quarantine test)
  get_test_property(${test} ENVIRONMENT _environment)
  string(REPLACE "ASAN_OPTIONS=" "ASAN_OPTIONS=quarantine_size_mb=16:" _environment "${_environment}")
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${_environment}")
endfunction()
