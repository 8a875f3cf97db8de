# The .rpm's own settings, read by packaging.cmake before it includes CPack.
set(PELLARNO_RPM_RELEASE 1)
# Its %changelog, made from CHANGELOG.md, each entry dated by its release.
pellarno_write_changelog(rpm "${CMAKE_CURRENT_BINARY_DIR}/rpm/changelog")

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${PELLARNO_RPM_RELEASE})
# The processor of the programs, which in a cross build is not the machine's.
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_SUMMARY "Item register demonstration showing object lifetimes, and a slash printer")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_CHANGELOG_FILE "${CMAKE_CURRENT_BINARY_DIR}/rpm/changelog")
# CPack makes an .rpm relocatable unless both say no.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/pellarno/LICENSE")
# The macros of the .rpm's spec file, all of them here:
#   packager      the project's contact, as Packager
#   use_source_date_epoch_as_buildtime, _buildhost
#                 the build time (SOURCE_DATE_EPOCH, which cpack-environment.cmake sets) and the host
#                 name of every build the same
#   _build_id_links
#                 no links in /usr/lib/.build-id, a folder that the package would otherwise own
#   __spec_install_post
#                 what runs once the files are in place, instead of the host's scripts, which would
#                 strip a cross build's programs with the host's strip and compress the pages that
#                 come compressed: every file and folder dated by the build's date, as in the other
#                 packages, also those older than it, which rpm's clamping to SOURCE_DATE_EPOCH would
#                 leave as the checkout made them
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
       "%define packager ${PELLARNO_CONTACT}"
       "%define use_source_date_epoch_as_buildtime 1"
       "%define _buildhost reproducible"
       "%define _build_id_links none"
       "%define __spec_install_post find %{buildroot} -exec touch -h -d @${PELLARNO_SOURCE_DATE_EPOCH} {} +")
