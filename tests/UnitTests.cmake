# Read by CTest as it starts (see CMakeLists.txt here): makes the unit tests
# from the tests kwel_tests holds, listed by kwel_tests itself whenever it
# has been built anew. The tests of each source file run in one process, one
# CTest test named after the file and its suites; those in kwel_alone_tests
# and kwel_long_tests run each in a process of its own, under its own name.
#
# A CTest test that runs no test fails: that is how a name in those lists
# that kwel_tests no longer holds shows.

cmake_policy(VERSION 3.22)

if(NOT EXISTS "${kwel_program}")
    add_test(kwel_tests_NOT_BUILT kwel_tests_NOT_BUILT)
    return()
endif()

if(NOT EXISTS "${kwel_list}" OR "${kwel_program}" IS_NEWER_THAN "${kwel_list}")
    execute_process(
        COMMAND ${kwel_launcher} "${kwel_program}" --gtest_list_tests "--gtest_output=xml:${kwel_list}"
        OUTPUT_VARIABLE kwel_output ERROR_VARIABLE kwel_output RESULT_VARIABLE kwel_status TIMEOUT 60)
    if(NOT kwel_status EQUAL 0)
        file(REMOVE "${kwel_list}")
        message(FATAL_ERROR "${kwel_program} could not list its tests (${kwel_status}):\n${kwel_output}")
    endif()
endif()

function(kwel_add_unit_test name)
    list(JOIN ARGN ":" filter)
    add_test("${name}" ${kwel_launcher} "${kwel_program}" "--gtest_filter=${filter}")
    set_tests_properties("${name}" PROPERTIES
        LABELS unit ENVIRONMENT "ALSOFT_DRIVERS=null;KWEL_DISPLAY_FILE=${kwel_display_file}"
        FIXTURES_REQUIRED unit_display FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from")
    # The long ones start first, with nothing measured yet.
    if(name IN_LIST kwel_long_tests)
        set_tests_properties("${name}" PROPERTIES LABELS "unit;long" COST 500)
    endif()
endfunction()

set(kwel_alone ${kwel_alone_tests} ${kwel_long_tests})
# A test alone in its process that could not check anything here (a disk of
# its own needs root) says so as a skip, never as a pass.
foreach(kwel_test IN LISTS kwel_alone)
    kwel_add_unit_test(${kwel_test} ${kwel_test})
    set_tests_properties(${kwel_test} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()

# The list reads <testsuite name="Suite"> then a <testcase name="Case" ...
# file="/path/to/file_test.cpp" ...> for each of its tests.
file(STRINGS "${kwel_list}" kwel_lines REGEX "<testsuite name=|<testcase name=")
set(kwel_files "")
foreach(kwel_line IN LISTS kwel_lines)
    if(kwel_line MATCHES "<testsuite name=\"([^\"]+)\"")
        set(kwel_suite "${CMAKE_MATCH_1}")
    elseif(kwel_line MATCHES "<testcase name=\"([^\"]+)\".* file=\"([^\"]+)\"")
        set(kwel_test "${kwel_suite}.${CMAKE_MATCH_1}")
        get_filename_component(kwel_file "${CMAKE_MATCH_2}" NAME_WE)
        if(NOT kwel_test IN_LIST kwel_alone)
            list(APPEND kwel_files ${kwel_file})
            list(APPEND kwel_tests_of_${kwel_file} ${kwel_test})
            list(APPEND kwel_suites_of_${kwel_file} ${kwel_suite})
        endif()
    endif()
endforeach()

list(REMOVE_DUPLICATES kwel_files)
foreach(kwel_file IN LISTS kwel_files)
    list(REMOVE_DUPLICATES kwel_suites_of_${kwel_file})
    list(JOIN kwel_suites_of_${kwel_file} "," kwel_suites)
    kwel_add_unit_test("${kwel_file}:${kwel_suites}" ${kwel_tests_of_${kwel_file}})
    # A skip among a file's tests would pass as the file's pass: a test that
    # can skip runs alone (kwel_alone_tests), where it shows as skipped.
    set_tests_properties("${kwel_file}:${kwel_suites}" PROPERTIES
        FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from;\\[  SKIPPED \\]")
endforeach()
