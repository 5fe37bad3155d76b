# Extra wiring for core_UnicodeTablesTest. Include it from
# tests/foundation/core/CMakeLists.txt after the loop that creates the test executables:
#   include(${CMAKE_CURRENT_SOURCE_DIR}/UnicodeTablesTest.cmake)
#
# - links ICU's common library into the test and turns on its differential test against ICU;
# - adds core_UnicodeTablesData_generated, which fails when foundation/core/UnicodeTablesData.inc
#   is not the output of scripts/gen-unicode-tables.py for the checked-in UnicodeData-4.0.0.txt.

if(TARGET core_UnicodeTablesTest)
  find_package(ICU REQUIRED COMPONENTS uc)
  if(ICU_FOUND)
    target_link_libraries(core_UnicodeTablesTest PRIVATE ICU::uc)
    target_compile_definitions(core_UnicodeTablesTest PRIVATE VELLUMOR_HAVE_ICU=1)
  else()
    message(STATUS "ICU not found: core_UnicodeTablesTest skips its comparison with ICU")
  endif()
endif()

find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME core_UnicodeTablesData_generated
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/gen-unicode-tables.py --check)
  set_tests_properties(core_UnicodeTablesData_generated PROPERTIES LABELS unit)
endif()
