# One interface target carries the language level, the warnings and the sanitizers.
add_library(tolvin_options INTERFACE)
target_compile_features(tolvin_options INTERFACE cxx_std_20)
target_compile_options(tolvin_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(tolvin_options INTERFACE ${PROJECT_SOURCE_DIR})
if(TOLVIN_SANITIZE)
  target_compile_options(tolvin_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tolvin_options INTERFACE -fsanitize=address,undefined)
endif()
if(TOLVIN_FUZZ)
  # Source paths end up in the sanitizers' tables: without the clone's place
  # in them, a fixed-seed run goes the same way wherever the clone is.
  target_compile_options(tolvin_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  target_link_options(tolvin_options INTERFACE -fsanitize=address,undefined)
endif()

# tolvin_add_test(NAME <name> SOURCES ... LIBS ... [LABELS ...] [ENVIRONMENT ...]):
# one gtest executable registered with ctest under its name.
function(tolvin_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE tolvin_options ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "TOLVIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};TOLVIN_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENVIRONMENT}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
