# Form templates: the filler of an existing workbook (libzip, pugixml) and the builder that makes a template
# from its text description at build time.
pkg_check_modules(XLSX_TEMPLATE REQUIRED IMPORTED_TARGET libzip pugixml)
dravex_core_library(platform_xlsx_template ${CMAKE_CURRENT_LIST_DIR}/xlsxTemplate.cpp)
target_link_libraries(platform_xlsx_template PUBLIC PkgConfig::XLSX_TEMPLATE)

add_executable(xlsx_template_builder ${CMAKE_CURRENT_LIST_DIR}/xlsxTemplateBuilder.cpp)
target_link_libraries(xlsx_template_builder PRIVATE dravex_options Qt6::Core PkgConfig::XLSXWRITER)
set_target_properties(xlsx_template_builder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# dravex_form_template(<target> <description> <output>): the template built into the program's folder.
function(dravex_form_template target description output)
  add_custom_command(OUTPUT ${output}
    COMMAND xlsx_template_builder ${description} ${output}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.part ${output}
    DEPENDS xlsx_template_builder ${description}
    COMMENT "Building the form template ${output}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
