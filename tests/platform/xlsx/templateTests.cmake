# The form-template filler and builder.
dravex_test(test_platform_xlsx_template
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/templateWorkbookTest.cpp
  LIBS platform_xlsx_template)
add_dependencies(test_platform_xlsx_template xlsx_template_builder)
target_compile_definitions(test_platform_xlsx_template PRIVATE
  XLSX_TEMPLATE_BUILDER="$<TARGET_FILE:xlsx_template_builder>")
