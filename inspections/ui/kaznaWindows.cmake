# The fine window, the fine-definition list and its editor.
target_sources(dravex_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/kaznaInspekcija.cpp ${CMAKE_CURRENT_LIST_DIR}/kaznaDefList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kaznaDef.cpp)
target_link_libraries(dravex_ui PUBLIC inspections_core)
add_dependencies(dravex_ui inspection_report_template)
