# Run by `cmake --install`: the example configuration with line 1 naming the installed
# encoder directory and line 9 /tmp as the work directory, in CR LF lines as on DOS.
# Needs PAKPOST_EXAMPLE_CONFIG, PAKPOST_HELPER_DIR and PAKPOST_GENERATED_DIR.
file(READ "${PAKPOST_EXAMPLE_CONFIG}" text)
string(REPLACE "\r" "" text "${text}")

function(replace_line example installed)
  string(FIND "${text}" "\n${example}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAKPOST_EXAMPLE_CONFIG} has no line ${example}")
  endif()
  string(REPLACE "\n${example}\n" "\n${installed}\n" replaced "${text}")
  set(text "${replaced}" PARENT_SCOPE)
endfunction()
replace_line("C:\\PACKET\\7PLUS" "${CMAKE_INSTALL_PREFIX}/${PAKPOST_HELPER_DIR}")
replace_line("C:\\PACKET\\TMP" "/tmp")

string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${PAKPOST_GENERATED_DIR}/PAKPOST.CFG" "${text}")
file(INSTALL "${PAKPOST_GENERATED_DIR}/PAKPOST.CFG"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/pakpost")
