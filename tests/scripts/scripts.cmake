# The project's scripts, the same whatever the build and so tested in the native build alone:
# what install-deps.sh and test.sh report when an install group fails (made to fail, in a dry
# run that installs and builds nothing).
if(NOT TGLOT_PLATFORM STREQUAL "mac" OR CMAKE_CROSSCOMPILING OR TGLOT_SANITIZE)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME install_failure_test
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/install_failure_test.py)
set_tests_properties(install_failure_test PROPERTIES ENVIRONMENT "TGLOT_SOURCES=${PROJECT_SOURCE_DIR}")
