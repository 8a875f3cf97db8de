# Run by cpack once it has installed a package's files in its staging folder and before it packs them
# (CPACK_PRE_BUILD_SCRIPTS), so that the package is the same under any umask: every folder there gets
# the modes that the installation asks for (CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS, from
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS). The installation makes each folder with mkdir, which
# takes the umask away from them: under umask 077 a package would hold folders that only their owner
# may enter. The files have their modes from the install rules already.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
