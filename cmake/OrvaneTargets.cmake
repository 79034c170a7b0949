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
  if(ARG_GUI)
    orvane_use_pch(${ARG_NAME} orvane_pch_tests_gui)
  else()
    orvane_use_pch(${ARG_NAME} orvane_pch_tests_core)
  endif()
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

# Precompiled headers for the test programs. The sanitizer build, which CI
# compiles from nothing, otherwise reads the same Qt, GoogleTest and standard
# headers once per test file; without the optimiser reading them is a good
# part of such a file's time. The program's own libraries take none: built
# with the optimiser, their files spend nearly all their time generating code,
# and loading a precompiled header cost about what it saved. Other builds keep
# compiling every file on its own includes, which keeps a missing include
# visible.
option(ORVANE_PRECOMPILE_HEADERS "Precompile the common headers (on by default in the sanitizer build)" ${ORVANE_SANITIZE})
set(ORVANE_PCH_COMMON
  <algorithm> <array> <chrono> <cmath> <cstdint> <functional> <map> <memory>
  <optional> <set> <string> <utility> <variant> <vector>
  <QObject> <QString> <QStringList> <QList> <QHash> <QSet> <QVariant>
  <QVariantMap> <QVariantList> <QDate> <QDateTime> <QTime> <QPointer> <QUrl>
  <QTimer> <QDebug> <QJsonArray> <QJsonDocument> <QJsonObject>
  <qcoro/qcorotask.h>)

# orvane_pch_owner(name HEADERS ... LIBS ... [INCLUDES_OF ...])
# A tiny program that only compiles the given headers once; others take its
# result with orvane_use_pch. The compiler takes a precompiled header only for
# files compiled alike: the same position-independent code (a program's, not a
# library's), optimiser level and sanitizers, and every macro the owner had
# defined also defined for them. So each kind of target has its own owner,
# built with the same rules as its users; LIBS are only what all of its users
# link (their macros, such as QT_CORE_LIB, are then common to all), and the
# further headers come from the folders of INCLUDES_OF, without their macros.
function(orvane_pch_owner name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;INCLUDES_OF" ${ARGN})
  if(NOT ORVANE_PRECOMPILE_HEADERS)
    return()
  endif()
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "int main() { return 0; }\n")
  add_executable(${name} "${source}")
  orvane_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  foreach(other IN LISTS ARG_INCLUDES_OF)
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:${other},INTERFACE_INCLUDE_DIRECTORIES>)
    # Unoptimised, the headers' inline functions are kept and need their
    # libraries.
    target_link_libraries(${name} PRIVATE $<LINK_ONLY:${other}>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# orvane_use_pch(target owner)
function(orvane_use_pch target owner)
  if(NOT ORVANE_PRECOMPILE_HEADERS OR NOT TARGET ${owner})
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
  # A program whose headers moc reads none of (none listed, none beside a
  # source of the same name) has a nearly empty file of moc output, which
  # compiles faster than the precompiled header loads.
  get_target_property(sources ${target} SOURCES)
  set(moc_headers FALSE)
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
    if(path MATCHES "\\.h$" OR EXISTS "${header}")
      set(moc_headers TRUE)
    endif()
  endforeach()
  if(NOT moc_headers)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # The compiler cache can only keep files built on a precompiled header when
  # the preprocessed text names it.
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()
