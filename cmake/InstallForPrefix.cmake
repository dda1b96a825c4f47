# Run by `cmake --install`, when the prefix is known. Needs the variables that
# cmake/Install.cmake sets before it includes this file.

# Installs TEXT as DESTINATION/NAME, compressed as Debian wants it (gzip -9n: no name or
# time stamp inside, so the same text gives the same bytes).
function(install_compressed text destination name)
  set(plain "${PAKPOST_GENERATED_DIR}/${name}")
  file(WRITE "${plain}" "${text}")
  execute_process(COMMAND "${PAKPOST_GZIP}" -9nf "${plain}" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL "${plain}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}")
endfunction()

# The manual pages, their examples naming this prefix's doc directory.
foreach(page ${PAKPOST_MAN_PAGES})
  get_filename_component(name "${page}" NAME)
  string(REGEX REPLACE ".*\\.([1-8])$" "\\1" section "${name}")
  file(READ "${page}" text)
  string(REPLACE "/usr/share/doc/pakpost" "${CMAKE_INSTALL_PREFIX}/${PAKPOST_DOC_DIR}" text "${text}")
  install_compressed("${text}" "share/man/man${section}" "${name}")
endforeach()

file(READ "${PAKPOST_CHANGELOG}" text)
install_compressed("${text}" "${PAKPOST_DOC_DIR}" changelog.Debian)

# The example configuration with line 1 naming the installed encoder directory, in CR LF
# lines as on DOS.
file(READ "${PAKPOST_EXAMPLE_CONFIG}" text)
string(REPLACE "\r" "" text "${text}")
string(FIND "${text}" "\n/usr/libexec/pakpost\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAKPOST_EXAMPLE_CONFIG} has no line /usr/libexec/pakpost")
endif()
string(REPLACE "\n/usr/libexec/pakpost\n" "\n${CMAKE_INSTALL_PREFIX}/${PAKPOST_HELPER_DIR}\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${PAKPOST_GENERATED_DIR}/PAKPOST.CFG" "${text}")
file(INSTALL "${PAKPOST_GENERATED_DIR}/PAKPOST.CFG" DESTINATION "${CMAKE_INSTALL_PREFIX}/${PAKPOST_DOC_DIR}")

# Installed as a Debian package (prefix /usr): what lintian is told on purpose.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(INSTALL "${PAKPOST_LINTIAN_OVERRIDES}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/lintian/overrides"
       RENAME pakpost)
endif()
