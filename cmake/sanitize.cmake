# The sanitizer build (./test sanitize): every target of the project with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report ends the program. Built with clang, the same objects
# also carry libFuzzer's coverage, so the fuzz targets of fuzz/ (./test fuzz) build beside the
# tests from the same tree.
option(DUGBY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(DUGBY_FUZZ OFF)
if(DUGBY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(DUGBY_FUZZ ON)
  endif()
endif()
