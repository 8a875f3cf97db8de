# PELLARNO_DEB_ARCH: the Debian architecture that the programs are built for (amd64, arm64, ...), told
# by the compiler's multiarch triplet, so that a cross build names its target and not this machine.
include_guard(GLOBAL)
find_program(DPKG_ARCHITECTURE dpkg-architecture)
if(NOT DPKG_ARCHITECTURE)
    message(FATAL_ERROR "dpkg-architecture, which Debian's dpkg-dev brings, is needed for Debian's build flags "
                        "and for a Debian package")
endif()
if(CMAKE_CXX_LIBRARY_ARCHITECTURE)
    set(target_type -t "${CMAKE_CXX_LIBRARY_ARCHITECTURE}")
else()
    set(target_type "")
endif()
# Quiet: it warns when the triplet is not this machine's, which is the point of a cross build.
execute_process(
    COMMAND "${DPKG_ARCHITECTURE}" ${target_type} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE PELLARNO_DEB_ARCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
