# What `cmake --install` puts under the prefix, and the Debian package made of the same.
#   bin/pakpost (and pakpost-send where it is built)
#   libexec/pakpost/   the command processor and the encoder, found from bin/ as ../libexec/pakpost
#   share/man/man1/pakpost.1
#   share/doc/pakpost/ the README, an example file and a ready PAKPOST.CFG
set(PAKPOST_HELPER_DIR libexec/pakpost)

install(TARGETS pakpost RUNTIME DESTINATION bin)
if(TARGET pakpost-send)
  install(TARGETS pakpost-send RUNTIME DESTINATION bin)
endif()
install(TARGETS pakpost-command 7plus RUNTIME DESTINATION ${PAKPOST_HELPER_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/pakpost.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/examples/dipole.txt
        DESTINATION share/doc/pakpost)
# The example configuration names the installed encoder, so it is written at install
# time, when the prefix is known.
install(CODE "
  set(PAKPOST_EXAMPLE_CONFIG \"${CMAKE_SOURCE_DIR}/examples/PAKPOST.CFG\")
  set(PAKPOST_HELPER_DIR \"${PAKPOST_HELPER_DIR}\")
  set(PAKPOST_GENERATED_DIR \"${CMAKE_BINARY_DIR}/example-config\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallExampleConfig.cmake\")
")

# make package: a .deb whose dependencies dpkg-shlibdeps works out from the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pakpost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "PAKPOST maintainers <pakpost@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepares files for upload to a packet-radio BBS as 7PLUS messages")
set(CPACK_PACKAGE_DESCRIPTION "PAKPOST cuts a file into 7PLUS parts with its own encoder \
and writes them into one plain-text upload file, every part a complete BBS message.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
