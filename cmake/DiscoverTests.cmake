# glimmerdust_discover_tests(TARGET [ENVIRONMENT VAR=value] [LABELS label] [TIMEOUT seconds]):
# each GoogleTest case of TARGET a test of its own, listed when ctest starts.
#
# Under Wine, where each process takes seconds to start, the test whole_run.TARGET runs the
# program once for all its cases, in their environment, and each case reads its outcome from
# that run (cmake/wine-gtest-once.sh); a case the run did not finish runs alone, within TIMEOUT.
include(GoogleTest)

function(glimmerdust_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ENVIRONMENT;LABELS;TIMEOUT" "")
  # An empty value is left out: it would not reach the tests as one.
  set(properties "")
  foreach(name ENVIRONMENT LABELS)
    if(NOT "${arg_${name}}" STREQUAL "")
      list(APPEND properties ${name} ${arg_${name}})
    endif()
  endforeach()
  set(case_properties ${properties})
  if(arg_TIMEOUT)
    list(APPEND case_properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${case_properties})
    return()
  endif()

  set(run_once ${PROJECT_SOURCE_DIR}/cmake/wine-gtest-once.sh)
  set(log ${CMAKE_CURRENT_BINARY_DIR}/${target}.whole-run.log)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${run_once} ${log})
  # The first listing may wait for the prefix to be created.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ${case_properties} FIXTURES_REQUIRED ${target}.whole_run)
  # A hang is cut off after 600 s, before ctest's timeout would fail this setup and so leave
  # every case unrun: the cases then run alone, the hanging one until its own TIMEOUT.
  add_test(NAME whole_run.${target} COMMAND ${run_once} ${log} --whole 600 $<TARGET_FILE:${target}>)
  set_tests_properties(whole_run.${target} PROPERTIES ${properties} TIMEOUT 660
                       FIXTURES_SETUP ${target}.whole_run)
endfunction()
