# Shared build settings for the C libraries, the programs and the tests.

set(HMX_C_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-sign-compare
    -Werror=implicit-function-declaration -Werror=return-type)
set(HMX_CXX_WARNINGS -Wall -Wextra -Wno-unused-parameter -Werror=return-type)

if(HMX_SANITIZE)
  set(HMX_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${HMX_SAN_FLAGS})
  add_link_options(${HMX_SAN_FLAGS})
endif()
if(HMX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# hmx_c_library(name SOURCES ... [LIBS ...])
# Every library exports only what carries HMX_API; the rest stays hidden.
function(hmx_c_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${HMX_C_WARNINGS})
  set_target_properties(${name} PROPERTIES C_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name} PRIVATE HMX_BUILDING_LIBRARY)
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# hmx_gtest(name SOURCES ... [LIBS ...] [ENV ...] [LABELS ...] [PROCESSORS n] [NO_MAIN])
# One executable per suite; CTest sees each test case and runs them in parallel.
# NO_MAIN: the suite brings its own main (the viewer's Qt test main).
# PROCESSORS: cores a case keeps busy, so that ctest -j does not overload them.
function(hmx_gtest name)
  cmake_parse_arguments(A "NO_MAIN" "TIMEOUT;PROCESSORS" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${HMX_CXX_WARNINGS})
  if(A_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set(env "HMX_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp" ${A_ENV})
  if(HMX_TSAN)
    list(APPEND env "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
  endif()
  if(HMX_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  # gtest_discover_tests flattens list-valued PROPERTIES, so the environment
  # goes in front of the command instead: env VAR=... [emulator] test ...
  # An emulator already on the target (the X11 runner) comes after env.
  get_target_property(emulator ${name} CROSSCOMPILING_EMULATOR)
  set(launcher env ${env})
  if(emulator)
    list(APPEND launcher ${emulator})
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  # One label: several would be split the same way. ctest -L matches by
  # regular expression, so "viewer-x11" is found by -L viewer and -L x11.
  list(JOIN A_LABELS "-" label)
  if(label)
    set(labelProperty LABELS ${label})
  endif()
  if(NOT A_PROCESSORS)
    set(A_PROCESSORS 1)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${A_TIMEOUT} PROCESSORS ${A_PROCESSORS} ${labelProperty})
endfunction()
