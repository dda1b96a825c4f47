# What `cmake --install` puts under the prefix, and the Debian package made of the same.
#   bin/pakpost, bin/pakpost-send
#   libexec/pakpost/   the command processor and the encoder, found from bin/ as ../libexec/pakpost
#   share/man/man1/    every page of doc/, compressed, naming the prefix's own doc directory
#   share/doc/pakpost/ the README, the copyright and changelog, an example file and a ready
#                      PAKPOST.CFG
# The programs are installed stripped; `make install` builds them alone (target programs).
set(PAKPOST_HELPER_DIR libexec/pakpost)
set(PAKPOST_DOC_DIR share/doc/pakpost)

# Who answers for the package, written once: the Maintainer field of the .deb, the contact
# in its copyright file and the signature of its changelog.
set(PAKPOST_MAINTAINER "PAKPOST developers <pakpost@pakpost.example>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

set(PAKPOST_PROGRAMS pakpost pakpost-send)
set(PAKPOST_HELPERS pakpost-command 7plus)
add_custom_target(programs DEPENDS ${PAKPOST_PROGRAMS} ${PAKPOST_HELPERS})

# Stripped unless the caller says otherwise (cmake --install sets it with --strip).
install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP TRUE)\nendif()")
install(TARGETS ${PAKPOST_PROGRAMS} RUNTIME DESTINATION bin)
install(TARGETS ${PAKPOST_HELPERS} RUNTIME DESTINATION ${PAKPOST_HELPER_DIR})

# The package's own texts, with the maintainer filled in.
set(PAKPOST_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/copyright.in ${PAKPOST_PACKAGE_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/changelog.in ${PAKPOST_PACKAGE_DIR}/changelog.Debian @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/examples/dipole.txt
              ${PAKPOST_PACKAGE_DIR}/copyright
        DESTINATION ${PAKPOST_DOC_DIR})

# The manual pages, the changelog and the example configuration name places under the
# prefix, so they are written at install time, when the prefix is known. Every doc/NAME.N
# is installed as share/man/manN/NAME.N.gz.
file(GLOB PAKPOST_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/*.[1-8])
find_program(PAKPOST_GZIP gzip REQUIRED)
install(CODE "
  set(PAKPOST_EXAMPLE_CONFIG \"${CMAKE_SOURCE_DIR}/examples/linux/PAKPOST.CFG\")
  set(PAKPOST_MAN_PAGES \"${PAKPOST_MAN_PAGES}\")
  set(PAKPOST_CHANGELOG \"${PAKPOST_PACKAGE_DIR}/changelog.Debian\")
  set(PAKPOST_LINTIAN_OVERRIDES \"${CMAKE_SOURCE_DIR}/cmake/package/lintian-overrides\")
  set(PAKPOST_HELPER_DIR \"${PAKPOST_HELPER_DIR}\")
  set(PAKPOST_DOC_DIR \"${PAKPOST_DOC_DIR}\")
  set(PAKPOST_GZIP \"${PAKPOST_GZIP}\")
  set(PAKPOST_GENERATED_DIR \"${CMAKE_BINARY_DIR}/installed\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallForPrefix.cmake\")
")

# make package: a .deb whose dependencies dpkg-shlibdeps works out from the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pakpost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "${PAKPOST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PAKPOST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare files for upload to a packet-radio BBS as 7PLUS messages")
set(CPACK_PACKAGE_DESCRIPTION "PAKPOST cuts a file into 7PLUS parts with its own encoder and
writes them into one plain-text upload file, every part a complete BBS message
with its send line, subject and signature. pakpost-send delivers the upload
file to a BBS over telnet.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
