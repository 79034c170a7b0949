# Shared build rules for the project's own targets.

# Warnings are errors in our own code; third-party headers come in as system
# includes through their imported targets and stay quiet.
function(orvane_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations
    # g++ 12's optimiser reports false maybe-uninitialized warnings on
    # std::optional and std::pair members; keep them visible, not fatal.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=maybe-uninitialized>)
  if(ORVANE_SANITIZE AND ORVANE_TEST_CODE)
    # Test bodies and benchmarks are compiled far more than they run: without
    # the optimiser they build in half the time.
    target_compile_options(${target} PRIVATE -O0)
  elseif(ORVANE_SANITIZE)
    # Keep sanitised test runs fast enough without losing useful stacks.
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# Adds every immediate sub-folder of the current source folder that has its
# own CMakeLists.txt, so a new area only needs its own file.
function(orvane_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# orvane_add_gtest(NAME name SOURCES ... LIBS ... [GUI])
# One GoogleTest binary registered with CTest. GUI tests get a QGuiApplication,
# the others a QCoreApplication; both run headless.
function(orvane_add_gtest)
  cmake_parse_arguments(ARG "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  orvane_target_defaults(${ARG_NAME})
  if(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE orvane_test_main_gui)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE orvane_test_main_core)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT ${ARG_TIMEOUT}
      LABELS "${ARG_LABELS}")
endfunction()
