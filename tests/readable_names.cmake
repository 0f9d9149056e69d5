# Fails when a test program names a parameterised case by its raw bytes ("GetParam() = 64-byte
# object <...>"): every table of cases prints a readable label (tests/common/Cases.h).
# Run as: cmake -DPROGRAMS="a;b;..." -P readable_names.cmake
set(bad "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND "${program}" --gtest_list_tests
                  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${status})")
  endif()
  string(REGEX MATCHALL "[^\n]*-byte object[^\n]*" found "${listed}")
  foreach(line IN LISTS found)
    string(STRIP "${line}" line)
    string(APPEND bad "\n  ${program}: ${line}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "cases printed as raw bytes; give their struct a PrintTo (tests/common/Cases.h):${bad}")
endif()
