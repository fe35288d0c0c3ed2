# The fuzz build (`make fuzz`, its own build folder): clang with AddressSanitizer and
# UndefinedBehaviorSanitizer on every object, and coverage for libFuzzer. Without it the fuzz targets
# are built as regression programs that run their seeds and reproducers under CTest.
option(KELVORA_FUZZ "Build the libFuzzer targets under the sanitizers (needs clang)" OFF)

if(KELVORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELVORA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
