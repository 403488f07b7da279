# Fines, fine definitions and the inspection report.
dravex_test(test_inspections_fines
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fineStoreTest.cpp ${CMAKE_CURRENT_LIST_DIR}/fineReportTest.cpp
  LIBS inspections_core platform_xlsx test_database_support
)
add_dependencies(test_inspections_fines inspection_report_template)
target_compile_definitions(test_inspections_fines PRIVATE INSPECTION_TEMPLATE="${CMAKE_BINARY_DIR}/bin/INSPdef.xlsx")

dravex_test(test_inspections_fine_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fineWindowsTest.cpp
  LIBS test_program_support
  WIDGETS
)
target_compile_definitions(test_inspections_fine_windows PRIVATE INSPECTION_TEMPLATE="${CMAKE_BINARY_DIR}/bin/INSPdef.xlsx")
