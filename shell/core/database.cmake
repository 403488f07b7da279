# The program is delivered with an empty base database next to it: bin/DRAVEX.FDB is made from base-schema.sql
# when there is none. An existing database is never touched (it may hold a user's records); the schema upgrade of
# every start brings it up to date.
#
# Included from shell/core/CMakeLists.txt; also run as a script (cmake -P) by the build step itself.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: -DISQL=... -DSCHEMA=... -DDATABASE=...
  if(EXISTS "${DATABASE}")
    return()
  endif()
  get_filename_component(dir "${DATABASE}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  # Built under a temporary name and renamed at the end, so a failure leaves no half-made database behind.
  set(partial "${DATABASE}.partial")
  file(REMOVE "${partial}")
  file(WRITE "${partial}.create.sql"
    "CREATE DATABASE '${partial}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;\n")
  execute_process(COMMAND "${ISQL}" -q -i "${partial}.create.sql"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE "${partial}.create.sql")
  if(rc EQUAL 0)
    execute_process(COMMAND "${ISQL}" -q -bail -user SYSDBA -i "${SCHEMA}" "${partial}"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    file(REMOVE "${partial}")
    message(FATAL_ERROR "Creating ${DATABASE} failed:\n${out}${err}")
  endif()
  file(RENAME "${partial}" "${DATABASE}")
  message(STATUS "Created ${DATABASE}")
  return()
endif()

find_program(DRAVEX_ISQL NAMES isql-fb isql)
if(NOT DRAVEX_ISQL)
  message(WARNING "isql-fb not found: bin/DRAVEX.FDB will not be created by the build")
  return()
endif()

# Runs at every build and does nothing when the database is there.
add_custom_target(dravex_database ALL
  COMMAND ${CMAKE_COMMAND}
    -DISQL=${DRAVEX_ISQL}
    -DSCHEMA=${CMAKE_CURRENT_LIST_DIR}/base-schema.sql
    -DDATABASE=${CMAKE_BINARY_DIR}/bin/DRAVEX.FDB
    -P ${CMAKE_CURRENT_LIST_DIR}/database.cmake
  COMMENT "Base database bin/DRAVEX.FDB (created only when missing)"
  VERBATIM)
