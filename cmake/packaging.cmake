# The packages, made by CPack from what `cmake --install` puts in place:
#   Linux    a Debian package and a .tar.gz: the programs in bin/, the manual pages in share/man/man1/
#   Windows  a .zip with the two programs, which need nothing installed
# Their version is the project's.

# Whom the Debian package names as its maintainer. Whoever publishes the packages sets the address
# that reaches them.
set(PELLARNO_CONTACT "pellarno maintainers <pellarno@example.org>"
    CACHE STRING "The packages' contact, as \"name <address>\"")

set(CPACK_PACKAGE_NAME pellarno)
set(CPACK_PACKAGE_VENDOR pellarno)
set(CPACK_PACKAGE_CONTACT "${PELLARNO_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "item register demonstration showing object lifetimes, and a slash printer")
# The paragraph keeps its line ends: the Debian package's description shows it as written here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "pellarno builds a small register of stationery stock items in memory,"
       "prints an overview of it with Danish labels, looks one item up and tears"
       "everything down. Its items announce their copy, assignment and destruction"
       "on the console, so the output shows object lifetimes. Before it exits it"
       "waits for a word to be typed, so that a console window opened for it stays"
       "open. Its companion slashprint writes 5/6/92 with no line end and exits.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB TGZ)
endif()

# pellarno_VERSION_amd64.deb, with Depends worked out from the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

include(CPack)
