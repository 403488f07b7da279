# The inspection report form "INSPdef.xlsx", built from its description into the program's folder.
target_link_libraries(inspections_core PUBLIC platform_xlsx_template)
dravex_form_template(inspection_report_template ${CMAKE_CURRENT_LIST_DIR}/inspectionReportTemplate.txt
  ${CMAKE_BINARY_DIR}/bin/INSPdef.xlsx)
