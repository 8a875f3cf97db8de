# The packages, made by CPack from what `cmake --install` puts in place, one format a build: DEB, a
# Debian package; TGZ, a .tar.gz; RPM, an .rpm for the Red Hat family; ZIP, a .zip for Windows or
# the web. What each holds is what the install rules put in place, and BUILDING.md (Packages) says
# it. Their version is the project's. Two builds of one commit give the same bytes: everything is dated
# by the build's SOURCE_DATE_EPOCH, modes come from the install rules, and archive members are sorted.
set(PELLARNO_PACKAGE_FORMAT ${PELLARNO_DEFAULT_PACKAGE_FORMAT} CACHE STRING "The package that cpack makes: DEB, RPM, TGZ or ZIP")
set_property(CACHE PELLARNO_PACKAGE_FORMAT PROPERTY STRINGS DEB RPM TGZ ZIP)
if(NOT PELLARNO_PACKAGE_FORMAT MATCHES "^(DEB|RPM|TGZ|ZIP)$")
    message(FATAL_ERROR "PELLARNO_PACKAGE_FORMAT is '${PELLARNO_PACKAGE_FORMAT}': DEB, RPM, TGZ or ZIP")
endif()

# Whom the Debian package names as its maintainer and the .rpm as its packager. Whoever publishes the
# packages sets the address that reaches them.
set(PELLARNO_CONTACT "pellarno maintainers <pellarno@example.org>"
    CACHE STRING "The packages' contact, as \"name <address>\"")

# The licence, where each package's users look for it.
if(PELLARNO_PACKAGE_FORMAT STREQUAL DEB)
    include(${CMAKE_CURRENT_LIST_DIR}/debian/documents.cmake)
elseif(PELLARNO_PACKAGE_FORMAT STREQUAL RPM)
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATADIR}/licenses/pellarno")
elseif(PELLARNO_PACKAGE_FORMAT STREQUAL TGZ)
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
else()
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
endif()

# A stripped program also loses the sections that the platform names.
if(PELLARNO_STRIPPED_SECTIONS)
    list(TRANSFORM PELLARNO_STRIPPED_SECTIONS PREPEND --remove-section= OUTPUT_VARIABLE removed)
    list(JOIN removed " " removed)
    list(TRANSFORM PELLARNO_PROGRAMS REPLACE "^(.+)$" "$<TARGET_FILE_NAME:\\1>" OUTPUT_VARIABLE installed)
    list(JOIN installed " " installed)
    install(
        CODE "if(CMAKE_INSTALL_DO_STRIP)
                  foreach(program ${installed})
                      execute_process(
                          COMMAND \"${CMAKE_STRIP}\" ${removed}
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                          COMMAND_ERROR_IS_FATAL ANY)
                  endforeach()
              endif()")
endif()

set(CPACK_GENERATOR ${PELLARNO_PACKAGE_FORMAT})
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
# An archive's name, and that of the one folder that it holds, says what it is for.
if(PELLARNO_PACKAGE_SYSTEM AND PELLARNO_PACKAGE_FORMAT MATCHES "^(TGZ|ZIP)$")
    set(CPACK_PACKAGE_FILE_NAME "pellarno-${PROJECT_VERSION}-${PELLARNO_PACKAGE_SYSTEM}")
endif()

# What cpack itself reads: the build's date, and what makes the package the same in every build,
# before it packs the staged files and after.
set(CPACK_SOURCE_DATE_EPOCH "${PELLARNO_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-environment.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/normalize-staging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/normalize-package.cmake")

# pellarno_VERSION_ARCH.deb, with Depends worked out from the programs by dpkg-shlibdeps.
if(PELLARNO_PACKAGE_FORMAT STREQUAL DEB)
    include(${CMAKE_CURRENT_LIST_DIR}/debian-architecture.cmake)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PELLARNO_DEB_ARCH})
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
endif()

# pellarno-VERSION-RELEASE.ARCH.rpm, laid out as Fedora's guidelines ask: not relocatable, owning no
# folder of the system's, the licence marked %license, the manual pages (already compressed) as
# documentation, and Requires worked out by rpm's own dependency generator.
if(PELLARNO_PACKAGE_FORMAT STREQUAL RPM)
    include(${CMAKE_CURRENT_LIST_DIR}/rpm/rpm.cmake)
endif()

include(CPack)
