# The Debian package (scripts/package.sh): CPack's DEB generator on the installed tree,
# its dependencies found by dpkg-shlibdeps, the copyright and changelog where Debian
# wants them (a native package: no Debian revision, so changelog.gz), the man pages
# compressed.
set(ORVANDEL_MAINTAINER "Orvandel developers <orvandel@example.org>" CACHE STRING
    "The package's maintainer, as Debian writes it: Name <address>")
set(doc ${CMAKE_INSTALL_DATADIR}/doc/orvandel)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc})
# gzip -n: no name or time stamp inside, so the package is the same from one build to the next.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(orvandel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORVANDEL_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvandel.org/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "software-defined radio transceiver on the PC's sound cards
Orvandel receives and transmits through the PC's sound cards. An I/Q receiver
feeds a sound-card input; Orvandel tunes, filters and demodulates USB, LSB, AM,
FM and broadcast FM, reduces noise, plays the audio and draws a waterfall of
the band. It transmits SSB, AM or FM as I/Q on a second card with push-to-talk
on a serial line, serves the decoding program Tessaryn over TCP, and lets
WSJT-X, fldigi and loggers follow and key it through Hamlib's NET rigctl
protocol.")
include(CPack)
