# Debian package of the installed files: cpack -G DEB in the build folder.

set(VELUMAT_PACKAGE_MAINTAINER "Velumat maintainers <maintainers@velumat.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velumat)
set(CPACK_PACKAGE_VENDOR "Velumat")
set(CPACK_PACKAGE_CONTACT "${VELUMAT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "switches eight loads on a PC parallel port")
set(CPACK_PACKAGE_DESCRIPTION
    "Velumat drives relays, lamps or other loads wired to the eight data lines of a PC\n\
parallel port: by hand, in automatic run and rest cycles, and by a date and time\n\
switch, with spoken cues. The user interface is German.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velumat)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELUMAT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links come from dpkg-shlibdeps; Qt loads its platform and
# multimedia plugins and the German Qt texts at run time, which shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6multimedia6, qt6-translations-l10n")

include(CPack)
