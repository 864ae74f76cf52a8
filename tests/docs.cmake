# The documentation against the build: every example of docs/ run through fmxhost (under Wine in
# the Windows builds) and compared with the result it shows, and fmxhost's manual and manual page
# checked against its --help.
if(NOT TARGET fmxhost)
  return()
endif()
if(WIN32)
  set(TGLOT_DOCS_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostsim/subprocess_win.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/hostsim/plugin_layout_win.cpp)
else()
  set(TGLOT_DOCS_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostsim/subprocess_posix.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/hostsim/plugin_layout_posix.cpp)
endif()
tglot_add_test(docs_test
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/docs_test.cpp
                       ${CMAKE_CURRENT_LIST_DIR}/docs_examples.cpp
                       ${TGLOT_DOCS_PLATFORM_SOURCES})
target_include_directories(docs_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hostsim)
if(WIN32)
  target_link_libraries(docs_test PRIVATE shell32)
endif()
add_dependencies(docs_test fmxhost Transglot probe)
target_compile_definitions(docs_test PRIVATE
  FMXHOST_PATH="$<TARGET_FILE:fmxhost>"
  TGLOT_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs"
  TGLOT_CHANGES_FILE="${PROJECT_SOURCE_DIR}/CHANGES.md"
  TGLOT_PROJECT_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

# What is the same for every build, checked in the builds of the Mac OS X code path alone: the
# guide's table of platform differences against the probes committed for every build, the guide
# rendered as the archives' Guide.html (where the release group's renderer is installed; the
# release step renders it in any case), and the manual page read by mandoc.
if(TGLOT_PLATFORM STREQUAL "mac" AND NOT CMAKE_CROSSCOMPILING)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME platform_differences_table
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/platform-probes.py check)
  find_program(TGLOT_CMARK_GFM cmark-gfm)
  if(TGLOT_CMARK_GFM)
    add_test(NAME guide_html
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/render-guide.py check
                     ${PROJECT_SOURCE_DIR}/docs/guide.md)
  else()
    message(STATUS "cmark-gfm not found: the guide_html test needs the release group "
                   "(bash scripts/install-deps.sh release)")
  endif()
  # The manual page read by the tool the docs name for it, which must find nothing to warn of
  # (a malformed date in .TH is only a warning).
  find_program(TGLOT_MANDOC mandoc)
  if(TGLOT_MANDOC)
    add_test(NAME manual_page
             COMMAND ${TGLOT_MANDOC} -T lint -W warning ${PROJECT_SOURCE_DIR}/docs/fmxhost.1)
  else()
    message(STATUS "mandoc not found: the manual_page test needs the native group "
                   "(bash scripts/install-deps.sh native)")
  endif()
endif()
