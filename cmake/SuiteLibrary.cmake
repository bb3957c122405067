# Each folder of the layout builds two static libraries at most:
#   <name>      standard C++ only (formats, models, computations); links no Qt at all,
#               so a stray Qt include fails to compile;
#   <name>_ui   the Qt window code of that folder, kept in its ui/ subfolder.
# Sources are picked up by glob so that new files need no edit here.

# Build time. Every target of one kind (core or Qt, library or test) parses
# the same system headers: the first target of a kind precompiles them and
# the others reuse its header (REUSE_FROM), as they share its compile flags.
# A header here is one most sources of the kind include anyway.
set(SUITE_PCH_CORE_LIB "<algorithm>" "<array>" "<cmath>" "<cstdint>" "<functional>"
                       "<optional>" "<span>" "<string>" "<string_view>" "<vector>")
set(SUITE_PCH_QT_LIB ${SUITE_PCH_CORE_LIB} "<QApplication>" "<QCheckBox>" "<QComboBox>"
                     "<QDialog>" "<QGroupBox>" "<QLabel>" "<QLineEdit>" "<QPainter>" "<QPrinter>"
                     "<QPushButton>" "<QRadioButton>" "<QWidget>")
set(SUITE_PCH_CORE_TEST ${SUITE_PCH_CORE_LIB} "<filesystem>" "<gtest/gtest.h>")
set(SUITE_PCH_QT_TEST ${SUITE_PCH_QT_LIB} "<filesystem>" "<gtest/gtest.h>")

function(suite_precompile_headers target kind)
  if(NOT SUITE_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(donor GLOBAL PROPERTY SUITE_PCH_DONOR_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${SUITE_PCH_${kind}})
    set_property(GLOBAL PROPERTY SUITE_PCH_DONOR_${kind} ${target})
  endif()
endfunction()

# Test code is compiled with light optimisation and line tables only
# (-O1 -g1, enough for a failure's backtrace) in the build the test run
# makes: it is run, not stepped through, and its long test bodies cost more
# to optimise and describe than all the libraries. The libraries and the
# programs keep the build type's flags.
function(suite_test_code target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
endfunction()

function(suite_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  suite_precompile_headers(${name} CORE_LIB)
endfunction()

function(suite_ui_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${hdrs})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Widgets Qt6::PrintSupport)
  suite_precompile_headers(${name} QT_LIB)
endfunction()

# A GoogleTest executable from the *.cpp of one tests/ folder. It links only
# the libraries it tests (DEPS). Its tests carry a label: "window" for the Qt
# window tests (QT), which run on the offscreen platform; "programs" for those
# that run the built programs (PROGRAMS), found in SUITE_PROGRAM_DIR; "core"
# for the rest (target core_tests). The sanitizer build runs all three.
# SCREEN: Qt window tests that need a real display with a window manager; the
# whole executable runs once per screen size under tools/xvfb-screen.sh, as
# ctest tests <name>_<width>x<height> labelled "screen" (skipped when Xvfb or
# openbox is missing); its suites named "...HighDpi" run apart, on a
# 1024 x 768 screen at Qt's scale factor 2 (<name>_1024x768_HighDpi).
# ctest names are GoogleTest's own: a parametrised case is named by its
# instantiation's name generator, never by the bytes of its parameter.
# A window test whose suite's name ends in "HighDpi" runs on a screen of
# twice the pixels (Qt's scale factor 2), apart from the others.
function(suite_test name)
  cmake_parse_arguments(ARG "QT;PROGRAMS;SCREEN" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  # Sources are read from SUITE_SOURCE_DIR; anything a test keeps goes to
  # SUITE_ARTEFACT_DIR in the build folder (tests/support/Artefacts.h).
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             SUITE_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  suite_test_code(${name})
  if(ARG_SCREEN OR ARG_QT)
    suite_precompile_headers(${name} QT_TEST)
  else()
    suite_precompile_headers(${name} CORE_TEST)
  endif()
  if(NOT ARG_SCREEN)
    set_property(GLOBAL APPEND PROPERTY SUITE_HEADLESS_TESTS ${name})
  endif()
  if(ARG_SCREEN)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    foreach(size 1024x768 640x480)
      add_test(NAME ${name}_${size}
               COMMAND ${CMAKE_SOURCE_DIR}/tools/xvfb-screen.sh ${size} $<TARGET_FILE:${name}>
                       --gtest_filter=-*HighDpi.*)
      # xvfb-run -a picks its display number by looking for a free one: two
      # at once can pick the same.
      set_tests_properties(${name}_${size} PROPERTIES LABELS screen TIMEOUT 300
                           SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb_display)
    endforeach()
    # Its suites whose names end in "HighDpi" on a screen of twice the
    # pixels (Qt's scale factor 2), 1024 x 768 pixels.
    add_test(NAME ${name}_1024x768_HighDpi
             COMMAND ${CMAKE_SOURCE_DIR}/tools/xvfb-screen.sh 1024x768 $<TARGET_FILE:${name}>
                     --gtest_filter=*HighDpi.*)
    set_tests_properties(${name}_1024x768_HighDpi PROPERTIES LABELS screen TIMEOUT 300
                         SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb_display
                         ENVIRONMENT QT_SCALE_FACTOR=2)
    return()
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      TEST_FILTER "-*HighDpi.*"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS window)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      TEST_FILTER "*HighDpi.*"
      PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2" LABELS window)
    return()
  endif()
  target_link_libraries(${name} PRIVATE suite_test_main)
  if(ARG_PROGRAMS)
    target_compile_definitions(${name} PRIVATE SUITE_PROGRAM_DIR="${SUITE_PROGRAM_DIR}")
    add_dependencies(${name} Quelvor32 Dandrix32 Tembrak32)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES LABELS programs)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES LABELS core)
    set_property(GLOBAL APPEND PROPERTY SUITE_CORE_TESTS ${name})
  endif()
endfunction()
